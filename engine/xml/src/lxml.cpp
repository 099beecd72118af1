// The XML archive over TinyXML.
#include "tarko/xml/lxml.h"

#include <string.h>

#include "tarko/containers/larray.h"

namespace Tarko_lib {

lXMLArchive::lXMLArchive(XMLArchiveMode mode) : m_doc(), m_mode(mode) {}

bool lXMLArchive::Parse(const char* text) {
    m_doc.Clear();
    m_doc.ClearError();
    // TinyXML steps over as many bytes as a UTF-8 lead byte announces (up to four) without
    // looking for the end of the text, so a lead byte at the end would take it past the
    // terminator. It parses a copy followed by enough zero bytes to stop it there.
    constexpr int kSpare = 8;
    const int length = text ? (int)strlen(text) : 0;
    lArray<char> copy;
    copy.SetSize(length + kSpare);
    if (length) memcpy(copy.Data(), text, (size_t)length);
    memset(copy.Data() + length, 0, kSpare);
    m_doc.Parse(copy.Data());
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
