// Property reflection: each property type (the UI rectangle and point among them) through an XML
// archive and back, the enumeration's name matching, pointers through the object map, and the
// family's class records.
#include <gtest/gtest.h>
#include <string.h>

#include "framework/lproperty.h"
#include "property_fixture.h"

using namespace Tarko_lib;

namespace {

using propertyfixture::Settings;

L_REGISTER_CLASS(Settings);

class PropertyTest : public ::testing::Test, public propertyfixture::SettingsProperties {
protected:
    void Load(const char* text, Settings& object) { ASSERT_TRUE(SettingsProperties::Load(text, object)) << text; }
};

} // namespace

TEST_F(PropertyTest, EveryTypeRoundTripsThroughXml) {
    Settings source;
    source.m_count = -42;
    source.m_speed = 2.75f;
    source.m_visible = true;
    source.m_flags = 0x4 | 0x1;
    source.m_mode = 5;
    source.m_target = &m_second;
    source.m_area = lUIRect(10.5f, -20.0f, 320.0f, 0.25f);
    source.m_hotSpot = lUIPoint(-3.0f, 1.5f);
    lString text = Save(source);

    // The attributes as written: the enumeration by name, the pointer by the map's id.
    for (const char* expected : {"<count value=\"-42\"", "<visible value=\"1\"", "<locked value=\"1\"",
                                 "<mode value=\"Expert\"", "<target id=\"101\"",
                                 "<area x=\"10.5", "y=\"-20", "w=\"320", "h=\"0.25", "<hotspot x=\"-3"})
        EXPECT_NE(strstr(text.CStr(), expected), nullptr) << expected << " in " << text.CStr();

    Settings loaded;
    loaded.m_flags = 0x1 | 0x8;
    Load(text.CStr(), loaded);
    EXPECT_EQ(loaded.m_count, -42);
    EXPECT_EQ(loaded.m_speed, 2.75f);
    EXPECT_TRUE(loaded.m_visible);
    EXPECT_EQ(loaded.m_flags, 0x1u | 0x4u | 0x8u);  // only the property's bit changes
    EXPECT_EQ(loaded.m_mode, 5);
    EXPECT_EQ(loaded.m_target, &m_second);
    EXPECT_EQ(loaded.m_area.x, 10.5f);
    EXPECT_EQ(loaded.m_area.y, -20.0f);
    EXPECT_EQ(loaded.m_area.w, 320.0f);
    EXPECT_EQ(loaded.m_area.h, 0.25f);
    EXPECT_EQ(loaded.m_hotSpot.x, -3.0f);
    EXPECT_EQ(loaded.m_hotSpot.y, 1.5f);

    // False, zero and null come back as such too.
    Settings cleared;
    cleared.m_flags = 0x4;
    Settings reloaded;
    reloaded.m_visible = true;
    reloaded.m_flags = 0x4;
    reloaded.m_target = &m_first;
    Load(Save(cleared).CStr(), reloaded);
    EXPECT_FALSE(reloaded.m_visible);
    EXPECT_EQ(reloaded.m_target, nullptr);
    EXPECT_EQ(reloaded.m_mode, 0);
}

TEST_F(PropertyTest, LoadingReadsLooseInputAndDefaultsToZero) {
    Settings object;
    object.m_count = 9;
    object.m_speed = 9.0f;
    object.m_visible = false;
    object.m_mode = 2;
    object.m_target = &m_first;
    object.m_area = lUIRect(1, 2, 3, 4);
    object.m_hotSpot = lUIPoint(5, 6);
    // Bool from 7, a flag from -1, an enumeration name in other letter case; the count and
    // speed are missing, the target's id is unknown; the rectangle has only w and a y that is
    // no number, the point no element at all.
    Load("<settings><visible value=\"7\"/><locked value=\"-1\"/><mode value=\"hARD\"/>"
         "<target id=\"55\"/><area w=\"64\" y=\"tall\"/></settings>",
         object);
    EXPECT_TRUE(object.m_visible);
    EXPECT_EQ(object.m_flags, 0x4u);
    EXPECT_EQ(object.m_mode, 2);
    EXPECT_EQ(object.m_count, 0);
    EXPECT_EQ(object.m_speed, 0.0f);
    EXPECT_EQ(object.m_target, nullptr);
    EXPECT_EQ(object.m_area.x, 0.0f);
    EXPECT_EQ(object.m_area.y, 0.0f);
    EXPECT_EQ(object.m_area.w, 64.0f);
    EXPECT_EQ(object.m_area.h, 0.0f);
    EXPECT_EQ(object.m_hotSpot.x, 0.0f);
    EXPECT_EQ(object.m_hotSpot.y, 0.0f);

    // An empty or unknown enumeration name loads as 0; no attribute at all, likewise.
    lProperty* mode = m_properties[4];
    for (const char* text : {"<settings><mode value=\"\"/></settings>", "<settings><mode value=\"Hardest\"/></settings>",
                             "<settings><mode/></settings>"}) {
        object.m_mode = 2;
        lXMLArchive archive(XMLArchiveMode::load);
        ASSERT_TRUE(archive.Parse(text));
        lXMLNode node = archive.Root("settings").Child("mode");
        mode->XMLSerialize(&object, m_map, node);
        EXPECT_EQ(object.m_mode, 0) << text;
    }
}

TEST_F(PropertyTest, EnumerationWithoutMatchingEntrySavesAnEmptyName) {
    Settings object;
    object.m_mode = 3;
    lString text = Save(object);
    EXPECT_NE(strstr(text.CStr(), "<mode value=\"\""), nullptr) << text.CStr();
}

TEST(PropertyClassTest, FamilyIsRegisteredAndBuiltByFactories) {
    struct Case {
        lClass* record;
        const char* name;
    };
    const Case cases[] = {
        {lPropertyEnum::StaticClass(), "Tarko_lib::lPropertyEnum"},
        {lPropertyFlag::StaticClass(), "Tarko_lib::lPropertyFlag"},
        {lPropertyFloat::StaticClass(), "Tarko_lib::lPropertyFloat"},
        {lPropertyInt::StaticClass(), "Tarko_lib::lPropertyInt"},
        {lPropertyBool::StaticClass(), "Tarko_lib::lPropertyBool"},
        {lPropertyObject::StaticClass(), "Tarko_lib::lPropertyObject"},
        {lPropertyUIRect::StaticClass(), "Tarko_lib::lPropertyUIRect"},
        {lPropertyUIPoint::StaticClass(), "Tarko_lib::lPropertyUIPoint"},
    };
    lClass* base = lProperty::StaticClass();
    EXPECT_STREQ(base->m_className, "Tarko_lib::lProperty");
    EXPECT_EQ(base->m_classConstructor, nullptr);
    EXPECT_EQ(base->m_superClass, lObject::StaticClass());
    for (const Case& c : cases) {
        EXPECT_STREQ(c.record->m_className, c.name);
        EXPECT_EQ(c.record->m_superClass, base) << c.name;
        EXPECT_EQ(c.record->m_guid, lGUID::Null) << c.name;
        ASSERT_NE(c.record->m_classConstructor, nullptr) << c.name;

        // Built by the factory in a block from the record: no accessor, no name.
        lObject* object = c.record->m_classConstructor(lObject::Allocate(c.record, nullptr, nullptr));
        lProperty* property = static_cast<lProperty*>(object);
        EXPECT_EQ(property->Class(), c.record);
        EXPECT_EQ(property->GetName().Size(), 0u) << c.name;
        delete property;
    }
    lPropertyEnum* entries = static_cast<lPropertyEnum*>(lPropertyEnum::classFactory(
        lObject::Allocate(lPropertyEnum::StaticClass(), nullptr, nullptr)));
    EXPECT_EQ(entries->m_enumList.Size(), 0);
    EXPECT_EQ(entries->m_propAccess, nullptr);
    delete entries;
}
