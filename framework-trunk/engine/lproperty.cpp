// Property reflection: XML exchange of each property type and the records of the family.
#include "framework/lproperty.h"

namespace Tarko_lib {

namespace {

bool EqualIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char ca = *a, cb = *b;
        if (ca >= 'A' && ca <= 'Z') ca = (char)(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = (char)(cb - 'A' + 'a');
        if (ca != cb) return false;
        if (!ca) return true;
    }
}

// A bool or one bit, as the int attribute "value".
template <class P>
void SerializeBool(P& property, lObject* object, lXMLNode& node) {
    int value = 0;
    if (!node.IsLoading()) {
        value = property.Get(object) ? 1 : 0;
        node.Attribute("value", value, 0);
    } else {
        node.Attribute("value", value, 0);
        property.Set(object, value != 0);
    }
}

} // namespace

void lPropertyObject::XMLSerialize(lObject* object, lPropertyObjectMap& map, lXMLNode& node) {
    int id = 0;
    if (!node.IsLoading()) {
        id = map.GetId(Get(object));
        node.Attribute("id", id, 0);
    } else {
        node.Attribute("id", id, 0);
        Set(object, map.GetObject(id));
    }
}

void lPropertyBool::XMLSerialize(lObject* object, lPropertyObjectMap&, lXMLNode& node) {
    SerializeBool(*this, object, node);
}

void lPropertyFlag::XMLSerialize(lObject* object, lPropertyObjectMap&, lXMLNode& node) {
    SerializeBool(*this, object, node);
}

void lPropertyInt::XMLSerialize(lObject* object, lPropertyObjectMap&, lXMLNode& node) {
    int value = 0;
    if (!node.IsLoading()) {
        value = Get(object);
        node.Attribute("value", value, 0);
    } else {
        node.Attribute("value", value, 0);
        Set(object, value);
    }
}

void lPropertyFloat::XMLSerialize(lObject* object, lPropertyObjectMap&, lXMLNode& node) {
    float value = 0.0f;
    if (!node.IsLoading()) {
        value = Get(object);
        node.Attribute("value", value, 0.0f);
    } else {
        node.Attribute("value", value, 0.0f);
        Set(object, value);
    }
}

void lPropertyEnum::XMLSerialize(lObject* object, lPropertyObjectMap&, lXMLNode& node) {
    lString name;
    if (!node.IsLoading()) {
        int value = Get(object);
        for (int i = 0; i < m_enumList.Size(); ++i) {
            if (m_enumList(i).value == value) {
                name = m_enumList(i).name;
                break;
            }
        }
        node.Attribute("value", name, "");
    } else {
        node.Attribute("value", name, "");
        int value = 0;
        for (int i = 0; i < m_enumList.Size(); ++i) {
            if (EqualIgnoringCase(m_enumList(i).name.CStr(), name.CStr())) {
                value = m_enumList(i).value;
                break;
            }
        }
        Set(object, value);
    }
}

L_REGISTER_CLASS(lPropertyEnum);
L_REGISTER_CLASS(lPropertyFlag);
L_REGISTER_CLASS(lPropertyFloat);
L_REGISTER_CLASS(lPropertyInt);
L_REGISTER_CLASS(lPropertyBool);
L_REGISTER_CLASS(lPropertyObject);
L_REGISTER_CLASS(lProperty);

} // namespace Tarko_lib
