// Seeds of xml_property_fuzz: objects saved through every property type (the UI rectangle and
// point among them) by the XML archive, and a root with a string attribute.
#include <math.h>

#include <string>

#include "property_fixture.h"
#include "seed_writer.h"

// Turns a table of plain values into saved archives, then adds one document written by hand. Each
// row fills a fresh object, which is saved as settings0 to settings3. A failed write does not stop
// the rest but makes the exit code 1.
int main(int argc, char** argv) {
    if (argc != 2) return 2;
    propertyfixture::SettingsProperties properties;
    struct Values {
        int count;
        float speed;
        bool visible;
        unsigned flags;
        int mode;
        int target;
        Tarko_lib::lUIRect area;
        Tarko_lib::lUIPoint hotSpot;
    };
    // Target is an index into the map's objects, with -1 for null. Mode 3 in the last row is none
    // of the values 0, 2 and 5 the fuzz target accepts after a load.
    const Values values[] = {
        {0, 0.0f, false, 0, 0, -1, {}, {}},
        {-42, 2.75f, true, 0x4, 5, 1, {10.0f, 20.0f, 320.0f, 240.0f}, {0.5f, 0.5f}},
        {2147483647, -1.0e-7f, true, 0x4, 2, 0, {-1.5f, 1.0e-7f, 1.0e30f, -0.0f}, {640.0f, 496.0f}},
        {-7, INFINITY, false, 0, 3, 0, {NAN, 0.0f, -INFINITY, 3.25f}, {-2.0f, INFINITY}},
    };
    bool ok = true;
    int n = 0;
    for (const Values& v : values) {
        propertyfixture::Settings object;
        object.m_count = v.count;
        object.m_speed = v.speed;
        object.m_visible = v.visible;
        object.m_flags = v.flags;
        object.m_mode = v.mode;
        object.m_target = v.target < 0 ? nullptr : properties.m_objects[v.target];
        object.m_area = v.area;
        object.m_hotSpot = v.hotSpot;
        ok &= quorlinfuzz::writeSeed(argv[1], "settings" + std::to_string(n++), std::string(properties.Save(object).CStr()));
    }
    // Written by hand to give the parser escaped markup in an attribute, an entry name in mixed
    // case and only two of the properties.
    ok &= quorlinfuzz::writeSeed(argv[1], "named",
                                 std::string("<?xml version=\"1.0\"?>\n<settings name=\"a &lt;b&gt; &amp; &quot;c&quot;\">"
                                             "<count value=\"12\"/><mode value=\"hARD\"/></settings>\n"));
    return ok ? 0 : 1;
}
