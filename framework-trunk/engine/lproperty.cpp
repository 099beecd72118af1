// Property reflection: XML exchange of each property type and the records of the family.
#include "framework/lproperty.h"

#include <strings.h>

namespace Tarko_lib {

namespace {

// One value as one attribute. Attribute writes it when the archive saves and reads it back,
// with the empty value as default, when it loads.
template <class V, class Read, class Write>
void Exchange(lXMLNode& node, const char* name, V empty, Read read, Write write) {
    V value = node.IsLoading() ? empty : read();
    node.Attribute(name, value, empty);
    if (node.IsLoading()) write(value);
}

// A bool or one bit, as the int attribute "value".
template <class P>
void SerializeBool(P& property, lObject* object, lXMLNode& node) {
    Exchange(node, "value", 0, [&] { return property.Get(object) ? 1 : 0; },
             [&](int value) { property.Set(object, value != 0); });
}

} // namespace

void lPropertyObject::XMLSerialize(lObject* object, lPropertyObjectMap& map, lXMLNode& node) {
    Exchange(node, "id", 0, [&] { return map.GetId(Get(object)); },
             [&](int id) { Set(object, map.GetObject(id)); });
}

void lPropertyBool::XMLSerialize(lObject* object, lPropertyObjectMap&, lXMLNode& node) {
    SerializeBool(*this, object, node);
}

void lPropertyFlag::XMLSerialize(lObject* object, lPropertyObjectMap&, lXMLNode& node) {
    SerializeBool(*this, object, node);
}

void lPropertyInt::XMLSerialize(lObject* object, lPropertyObjectMap&, lXMLNode& node) {
    Exchange(node, "value", 0, [&] { return Get(object); }, [&](int value) { Set(object, value); });
}

void lPropertyFloat::XMLSerialize(lObject* object, lPropertyObjectMap&, lXMLNode& node) {
    Exchange(node, "value", 0.0f, [&] { return Get(object); }, [&](float value) { Set(object, value); });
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
            if (strcasecmp(m_enumList(i).name.CStr(), name.CStr()) == 0) {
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
