// The XML archive: a TinyXML document that is either being saved or loaded, and node handles
// through which one call per value writes it (save) or reads it back with a default (load).
//
//     int count = 3;
//     node.Attribute("count", count, 0).Attribute("name", name, "");
//
// writes both attributes when the archive saves, and fills both variables when it loads.
#pragma once
#include <tinyxml.h>

#include "tarko/containers/lstring.h"

namespace Tarko_lib {

class lXMLNode;

enum class XMLArchiveMode { save = 0, load = 1 };

class lXMLArchive {
public:
    explicit lXMLArchive(XMLArchiveMode mode);
    lXMLArchive(const lXMLArchive&) = delete;
    lXMLArchive& operator=(const lXMLArchive&) = delete;

    XMLArchiveMode GetMode() const { return m_mode; }
    bool IsLoading() const { return m_mode == XMLArchiveMode::load; }
    TiXmlDocument& GetDocument() { return m_doc; }

    // Replaces the document with the parsed text; false (and an empty document) when the text
    // is no well-formed XML.
    bool Parse(const char* text);
    // The document as text.
    lString Print() const;

    // The document's top element of that name: created when saving (once; a second call
    // finds the first), found when loading (a node without an element when absent).
    lXMLNode Root(const char* name);

    TiXmlDocument m_doc;
    XMLArchiveMode m_mode;
};

class lXMLNode {
public:
    lXMLNode(lXMLArchive* archive, TiXmlElement* element) : m_ar(archive), m_element(element) {}

    // Save: writes the attribute. Load: reads it, taking the default when the attribute is
    // missing or not of the type. A node without an element reads and writes nothing and
    // sets the value to the type's empty value (0, 0.0 or the empty string).
    lXMLNode& Attribute(const char* name, int& value, int defaultValue);
    lXMLNode& Attribute(const char* name, float& value, float defaultValue);
    // A null default loads as the empty string.
    lXMLNode& Attribute(const char* name, lString& value, const char* defaultValue);

    // The child element of that name: appended when saving, the first one found when loading
    // (a node without an element when there is none or this node has none).
    lXMLNode Child(const char* name);

    lXMLArchive* GetArchive() const { return m_ar; }
    TiXmlElement* GetElement() const { return m_element; }
    bool IsLoading() const { return m_ar && m_ar->IsLoading(); }

    lXMLArchive* m_ar;
    TiXmlElement* m_element;
};

} // namespace Tarko_lib
