// Property reflection: a property describes one named value of a class (an int, a float, a
// bool, one bit of a flags word, an enumeration, a pointer to another object), reads and writes
// it on any object of the class through an accessor, and exchanges it with an XML element as
// an attribute. Properties are classes of the object model themselves.
//
//     struct HealthAccess : lPropertyValueAccessor<int> {
//         int Get(lObject* o) override { return static_cast<Monster*>(o)->m_health; }
//         void Set(lObject* o, int v) override { static_cast<Monster*>(o)->m_health = v; }
//     };
//     lPropertyInt* health = new lPropertyInt;
//     health->m_propAccess = &s_healthAccess;   // not owned
//     health->m_name = "health";
//     health->XMLSerialize(monster, objectMap, node);
#pragma once
#include "tarko/containers/larray.h"
#include "tarko/containers/lstring.h"
#include "tarko/object/lobject.h"
#include "tarko/xml/lxml.h"

namespace Tarko_lib {

class lPropertyAccessorBase {
public:
    virtual ~lPropertyAccessorBase() {}
};

// Reads and writes one member of an object; the user of the facility derives one per member.
template <class V>
class lPropertyValueAccessor : public lPropertyAccessorBase {
public:
    virtual V Get(lObject* object) = 0;
    virtual void Set(lObject* object, V value) = 0;
};

// Numbers objects so that pointers can be saved as ids.
class lPropertyObjectMap {
public:
    virtual int GetId(lObject* object) = 0;
    virtual lObject* GetObject(int id) = 0;

protected:
    ~lPropertyObjectMap() {}
};

class lProperty : public lAbstractRTTI<lProperty, lObject, lCLSID<0, 0, 0, 0>, 0> {
public:
    // Saves the object's value to the node when the node's archive saves, loads it when the
    // archive loads. The property must have an accessor.
    virtual void XMLSerialize(lObject* object, lPropertyObjectMap& map, lXMLNode& node) = 0;
    virtual const lString& GetName() const = 0;
    virtual unsigned int GetFlags() const = 0;
};

// A property of value type V, class P. Get and Set go straight to the accessor, which must be
// set.
template <class P, class V>
class lValuePropertyRTTI : public lRTTI<P, lProperty, lCLSID<0, 0, 0, 0>, 0> {
public:
    typedef V ValueType;

    lValuePropertyRTTI() : m_propAccess(nullptr), m_name(), m_propFlags(0) {}

    const lString& GetName() const override { return m_name; }
    unsigned int GetFlags() const override { return m_propFlags; }
    virtual V Get(lObject* object) { return m_propAccess->Get(object); }
    virtual void Set(lObject* object, V value) { m_propAccess->Set(object, value); }

    lPropertyValueAccessor<V>* m_propAccess;  // not owned
    lString m_name;
    unsigned int m_propFlags;  // for the property's users; not interpreted here
};

// A pointer to another object, saved as the id the object map gives it ("id").
class lPropertyObject : public lValuePropertyRTTI<lPropertyObject, lObject*> {
public:
    void XMLSerialize(lObject* object, lPropertyObjectMap& map, lXMLNode& node) override;
};

// Saved as "value" 0 or 1; any non-zero number loads as true.
class lPropertyBool : public lValuePropertyRTTI<lPropertyBool, bool> {
public:
    void XMLSerialize(lObject* object, lPropertyObjectMap& map, lXMLNode& node) override;
};

class lPropertyInt : public lValuePropertyRTTI<lPropertyInt, int> {
public:
    void XMLSerialize(lObject* object, lPropertyObjectMap& map, lXMLNode& node) override;
};

class lPropertyFloat : public lValuePropertyRTTI<lPropertyFloat, float> {
public:
    void XMLSerialize(lObject* object, lPropertyObjectMap& map, lXMLNode& node) override;
};

// An int saved by the name of its entry ("value"); names load ignoring case, and a name that
// matches no entry loads as 0.
class lPropertyEnum : public lValuePropertyRTTI<lPropertyEnum, int> {
public:
    struct Entry {
        lString name;
        int value;
    };

    void XMLSerialize(lObject* object, lPropertyObjectMap& map, lXMLNode& node) override;

    lArray<Entry> m_enumList;
};

// One bit of a flags word: the accessor reads and writes the bit. Saved like a bool.
class lPropertyFlag : public lRTTI<lPropertyFlag, lProperty, lCLSID<0, 0, 0, 0>, 0> {
public:
    lPropertyFlag() : m_propAccess(nullptr), m_name(), m_propFlags(0) {}

    void XMLSerialize(lObject* object, lPropertyObjectMap& map, lXMLNode& node) override;
    const lString& GetName() const override { return m_name; }
    unsigned int GetFlags() const override { return m_propFlags; }
    virtual bool Get(lObject* object) { return m_propAccess->Get(object); }
    virtual void Set(lObject* object, bool value) { m_propAccess->Set(object, value); }

    lPropertyValueAccessor<bool>* m_propAccess;  // not owned
    lString m_name;
    unsigned int m_propFlags;
};

} // namespace Tarko_lib
