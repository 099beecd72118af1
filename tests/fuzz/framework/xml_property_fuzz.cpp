// The XML archive and property reflection on any text. The text is parsed (a text that is no XML
// is refused and leaves nothing), loaded into an object through every property type, and a
// string attribute of the root is read. What was loaded must save and load back to the same
// values (a float, and each field of a rectangle or point, to within the six significant
// digits it is written with), an enumeration must load as one of its entries' values or 0, a
// pointer as one of the map's objects or null, and nothing may stay allocated.
#include <math.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "fuzz_support.h"
#include "property_fixture.h"

namespace {

using namespace Tarko_lib;
using propertyfixture::Settings;
using quorlinfuzz::expect;

propertyfixture::SettingsProperties* g_properties;

bool sameFloat(float a, float b) {
    if (isnan(a) || isnan(b)) return isnan(a) && isnan(b);
    // Six significant digits are good to half a unit of the sixth: 5e-6 of the value.
    return a == b || fabsf(a - b) <= 1e-5f * fmaxf(1.0f, fabsf(a));
}

bool printable(const char* text) {
    for (const char* p = text; *p; ++p)
        if (*p < 0x20 || *p > 0x7E) return false;
    return true;
}

void checkProperties(const char* text) {
    propertyfixture::SettingsProperties& properties = *g_properties;
    Settings loaded;
    if (!properties.Load(text, loaded)) return;
    expect(loaded.m_mode == 0 || loaded.m_mode == 2 || loaded.m_mode == 5, "an enumeration loaded as no entry's value");
    expect(loaded.m_flags == 0 || loaded.m_flags == 0x4, "a flag touched another bit");
    expect(!loaded.m_target || loaded.m_target == &properties.m_first || loaded.m_target == &properties.m_second,
           "a pointer to no object of the map");

    lString saved = properties.Save(loaded);
    Settings again;
    expect(properties.Load(saved.CStr(), again), "a saved archive does not parse");
    expect(again.m_count == loaded.m_count, "an int did not come back");
    expect(sameFloat(again.m_speed, loaded.m_speed), "a float did not come back");
    expect(again.m_visible == loaded.m_visible, "a bool did not come back");
    expect(again.m_flags == loaded.m_flags, "a flag did not come back");
    expect(again.m_mode == loaded.m_mode, "an enumeration did not come back");
    expect(again.m_target == loaded.m_target, "a pointer did not come back");
    expect(sameFloat(again.m_area.x, loaded.m_area.x) && sameFloat(again.m_area.y, loaded.m_area.y) &&
               sameFloat(again.m_area.w, loaded.m_area.w) && sameFloat(again.m_area.h, loaded.m_area.h),
           "a rectangle did not come back");
    expect(sameFloat(again.m_hotSpot.x, loaded.m_hotSpot.x) && sameFloat(again.m_hotSpot.y, loaded.m_hotSpot.y),
           "a point did not come back");
}

void checkString(const char* text) {
    lString name;
    {
        lXMLArchive in(XMLArchiveMode::load);
        if (!in.Parse(text)) return;
        lXMLNode root = in.Root("settings");
        root.Attribute("name", name, nullptr);
        if (!root.GetElement()) expect(name.Size() == 0, "a node without an element read a string");
    }
    lXMLArchive out(XMLArchiveMode::save);
    out.Root("settings").Attribute("name", name, "");
    lString printed = out.Print();
    lXMLArchive back(XMLArchiveMode::load);
    expect(back.Parse(printed.CStr()), "a saved archive does not parse");
    lString again;
    back.Root("settings").Attribute("name", again, "missing");
    if (printable(name.CStr())) expect(strcmp(again.CStr(), name.CStr()) == 0, "a string did not come back");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_properties = new propertyfixture::SettingsProperties;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quorlinfuzz::ArenaLeakCheck leaks;
    {
        std::string text((const char*)data, size);
        checkProperties(text.c_str());
        checkString(text.c_str());
    }
    return 0;
}
