// The XML archive over TinyXML.
#include "tarko/xml/lxml.h"

#include <string.h>

namespace Tarko_lib {

lXMLArchive::lXMLArchive(XMLArchiveMode mode) : m_doc(), m_mode(mode) {}

bool lXMLArchive::Parse(const char* text) {
    m_doc.Clear();
    m_doc.ClearError();
    // The XML library looks a few bytes ahead of where it stands (an entity's name, the rest of a
    // multi-byte character) even when the text ends there, so it parses a copy with room to spare
    // after the terminator.
    constexpr size_t kLookahead = 16;
    const size_t length = text ? strlen(text) : 0;
    char* copy = new char[length + kLookahead];
    if (length) memcpy(copy, text, length);
    memset(copy + length, 0, kLookahead);
    m_doc.Parse(copy);
    delete[] copy;
    if (m_doc.Error()) {
        m_doc.Clear();
        return false;
    }
    return true;
}

lString lXMLArchive::Print() const {
    TiXmlPrinter printer;
    m_doc.Accept(&printer);
    return lString(printer.CStr());
}

lXMLNode lXMLArchive::Root(const char* name) {
    TiXmlElement* element = m_doc.FirstChildElement(name);
    if (!element && !IsLoading()) element = m_doc.LinkEndChild(new TiXmlElement(name))->ToElement();
    return lXMLNode(this, element);
}

lXMLNode& lXMLNode::Attribute(const char* name, int& value, int defaultValue) {
    if (!m_element) {
        value = 0;
    } else if (!IsLoading()) {
        m_element->SetAttribute(name, value);
    } else {
        int read = 0;
        value = m_element->QueryIntAttribute(name, &read) == TIXML_SUCCESS ? read : defaultValue;
    }
    return *this;
}

lXMLNode& lXMLNode::Attribute(const char* name, float& value, float defaultValue) {
    if (!m_element) {
        value = 0.0f;
    } else if (!IsLoading()) {
        m_element->SetDoubleAttribute(name, (double)value);
    } else {
        double read = 0.0;
        value = m_element->QueryDoubleAttribute(name, &read) == TIXML_SUCCESS ? (float)read : defaultValue;
    }
    return *this;
}

lXMLNode& lXMLNode::Attribute(const char* name, lString& value, const char* defaultValue) {
    if (!m_element) {
        value = "";
    } else if (!IsLoading()) {
        m_element->SetAttribute(name, value.CStr());
    } else {
        const char* text = m_element->Attribute(name);
        value = text ? text : (defaultValue ? defaultValue : "");
    }
    return *this;
}

lXMLNode lXMLNode::Child(const char* name) {
    if (!m_element) return lXMLNode(m_ar, nullptr);
    if (IsLoading()) return lXMLNode(m_ar, m_element->FirstChildElement(name));
    return lXMLNode(m_ar, m_element->LinkEndChild(new TiXmlElement(name))->ToElement());
}

} // namespace Tarko_lib
