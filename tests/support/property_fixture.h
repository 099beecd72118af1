// An object with a member for every property type, the properties that reach those members, and
// an object map over a fixed table: what the property tests and the property fuzz target (and
// its seeds) exchange through XML.
#pragma once
#include <utility>

#include "framework/lproperty.h"
#include "ui/luiproperty.h"

namespace propertyfixture {

using namespace Tarko_lib;

class Settings : public lRTTI<Settings, lObject, lCLSID<0, 0, 0, 0>, 0> {
public:
    int m_count = 0;
    float m_speed = 0.0f;
    bool m_visible = false;
    unsigned int m_flags = 0;
    int m_mode = 0;
    lObject* m_target = nullptr;
    lUIRect m_area;
    lUIPoint m_hotSpot;
};

inline Settings* AsSettings(lObject* object) { return static_cast<Settings*>(object); }

struct CountAccess : lPropertyValueAccessor<int> {
    int Get(lObject* o) override { return AsSettings(o)->m_count; }
    void Set(lObject* o, int v) override { AsSettings(o)->m_count = v; }
};
struct SpeedAccess : lPropertyValueAccessor<float> {
    float Get(lObject* o) override { return AsSettings(o)->m_speed; }
    void Set(lObject* o, float v) override { AsSettings(o)->m_speed = v; }
};
struct VisibleAccess : lPropertyValueAccessor<bool> {
    bool Get(lObject* o) override { return AsSettings(o)->m_visible; }
    void Set(lObject* o, bool v) override { AsSettings(o)->m_visible = v; }
};
// Bit 0x4 of the flags word.
struct LockedAccess : lPropertyValueAccessor<bool> {
    bool Get(lObject* o) override { return (AsSettings(o)->m_flags & 0x4) != 0; }
    void Set(lObject* o, bool v) override {
        unsigned int& flags = AsSettings(o)->m_flags;
        flags = v ? (flags | 0x4) : (flags & ~0x4u);
    }
};
struct ModeAccess : lPropertyValueAccessor<int> {
    int Get(lObject* o) override { return AsSettings(o)->m_mode; }
    void Set(lObject* o, int v) override { AsSettings(o)->m_mode = v; }
};
struct TargetAccess : lPropertyValueAccessor<lObject*> {
    lObject* Get(lObject* o) override { return AsSettings(o)->m_target; }
    void Set(lObject* o, lObject* v) override { AsSettings(o)->m_target = v; }
};

struct AreaAccess : lPropertyValueAccessor<lUIRect> {
    lUIRect Get(lObject* o) override { return AsSettings(o)->m_area; }
    void Set(lObject* o, lUIRect v) override { AsSettings(o)->m_area = v; }
};
struct HotSpotAccess : lPropertyValueAccessor<lUIPoint> {
    lUIPoint Get(lObject* o) override { return AsSettings(o)->m_hotSpot; }
    void Set(lObject* o, lUIPoint v) override { AsSettings(o)->m_hotSpot = v; }
};

// Ids are 100 plus the index in a fixed table; 0 for an unknown object.
class TableMap : public lPropertyObjectMap {
public:
    TableMap(lObject** objects, int count) : m_objects(objects), m_count(count) {}
    int GetId(lObject* object) override {
        for (int i = 0; i < m_count; ++i)
            if (m_objects[i] == object) return 100 + i;
        return 0;
    }
    lObject* GetObject(int id) override { return id >= 100 && id < 100 + m_count ? m_objects[id - 100] : nullptr; }

    lObject** m_objects;
    int m_count;
};

template <class P, class A>
P* MakeProperty(const char* name, A* access) {
    P* property = new P;
    property->m_name = name;
    property->m_propAccess = access;
    return property;
}

// The eight properties of Settings: count (int), speed (float), visible (bool), locked (a flag),
// mode (an enumeration: Easy 0, Hard 2, Expert 5), target (an object), area (a UI rectangle) and
// hotspot (a UI point), and two objects the map numbers 100 and 101.
class SettingsProperties {
public:
    static constexpr int kCount = 8;

    SettingsProperties() : m_map(m_objects, 2) {
        m_objects[0] = &m_first;
        m_objects[1] = &m_second;
        m_properties[0] = MakeProperty<lPropertyInt>("count", &m_countAccess);
        m_properties[1] = MakeProperty<lPropertyFloat>("speed", &m_speedAccess);
        m_properties[2] = MakeProperty<lPropertyBool>("visible", &m_visibleAccess);
        m_properties[3] = MakeProperty<lPropertyFlag>("locked", &m_lockedAccess);
        lPropertyEnum* mode = MakeProperty<lPropertyEnum>("mode", &m_modeAccess);
        for (auto [name, value] : {std::pair{"Easy", 0}, std::pair{"Hard", 2}, std::pair{"Expert", 5}}) {
            int i = mode->m_enumList.Add(1);
            mode->m_enumList(i).name = name;
            mode->m_enumList(i).value = value;
        }
        m_properties[4] = mode;
        m_properties[5] = MakeProperty<lPropertyObject>("target", &m_targetAccess);
        m_properties[6] = MakeProperty<lPropertyUIRect>("area", &m_areaAccess);
        m_properties[7] = MakeProperty<lPropertyUIPoint>("hotspot", &m_hotSpotAccess);
    }
    ~SettingsProperties() {
        for (lProperty* property : m_properties) delete property;
    }
    SettingsProperties(const SettingsProperties&) = delete;
    SettingsProperties& operator=(const SettingsProperties&) = delete;

    // Saves every property of the object into its own child of the root "settings" and answers
    // the text.
    lString Save(Settings& object) {
        lXMLArchive archive(XMLArchiveMode::save);
        Exchange(archive, object);
        return archive.Print();
    }

    // Loads every property from the text saved that way; false when the text is no XML.
    bool Load(const char* text, Settings& object) {
        lXMLArchive archive(XMLArchiveMode::load);
        if (!archive.Parse(text)) return false;
        Exchange(archive, object);
        return true;
    }

    CountAccess m_countAccess;
    SpeedAccess m_speedAccess;
    VisibleAccess m_visibleAccess;
    LockedAccess m_lockedAccess;
    ModeAccess m_modeAccess;
    TargetAccess m_targetAccess;
    AreaAccess m_areaAccess;
    HotSpotAccess m_hotSpotAccess;
    Settings m_first, m_second;
    lObject* m_objects[2];
    TableMap m_map;
    lProperty* m_properties[kCount];

private:
    void Exchange(lXMLArchive& archive, Settings& object) {
        lXMLNode root = archive.Root("settings");
        for (lProperty* property : m_properties) {
            lXMLNode node = root.Child(property->GetName().CStr());
            property->XMLSerialize(&object, m_map, node);
        }
    }
};

} // namespace propertyfixture
