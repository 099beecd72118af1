// The XML archive: one call per value writes it when saving and reads it back when loading.
#include <gtest/gtest.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "tarko/xml/lxml.h"

using namespace Tarko_lib;

namespace {

// Loads the text into a loading archive and answers the node of its root element "r".
struct Loaded {
    explicit Loaded(const char* text) : archive(XMLArchiveMode::load) { parsed = archive.Parse(text); }
    lXMLNode Root() { return archive.Root("r"); }
    lXMLArchive archive;
    bool parsed;
};

} // namespace

TEST(XmlArchiveTest, SavedAttributesLoadBackThroughText) {
    lXMLArchive out(XMLArchiveMode::save);
    lXMLNode root = out.Root("r");
    int count = -17;
    float ratio = 0.5f;
    float third = 1.0f / 3.0f;
    lString name("a <b> & \"c\"");
    lXMLNode child = root.Child("item");
    int childValue = 9;
    // Each call answers the node itself.
    EXPECT_EQ(&root.Attribute("count", count, 0).Attribute("ratio", ratio, 0.0f), &root);
    root.Attribute("third", third, 0.0f).Attribute("name", name, nullptr);
    child.Attribute("value", childValue, 0);
    // Saving leaves the values as they were.
    EXPECT_EQ(count, -17);
    EXPECT_EQ(ratio, 0.5f);
    lString text = out.Print();

    Loaded in(text.CStr());
    ASSERT_TRUE(in.parsed) << text.CStr();
    lXMLNode loaded = in.Root();
    ASSERT_NE(loaded.GetElement(), nullptr);
    int count2 = 0;
    float ratio2 = 0.0f, third2 = 0.0f;
    lString name2;
    int childValue2 = 0;
    loaded.Attribute("count", count2, 0).Attribute("ratio", ratio2, 1.0f).Attribute("third", third2, 0.0f);
    loaded.Attribute("name", name2, "x");
    loaded.Child("item").Attribute("value", childValue2, 0);
    EXPECT_EQ(count2, -17);
    EXPECT_EQ(ratio2, 0.5f);
    EXPECT_NEAR(third2, third, 1e-6);  // TinyXML writes six decimals
    EXPECT_STREQ(name2.CStr(), "a <b> & \"c\"");
    EXPECT_EQ(childValue2, 9);
}

TEST(XmlArchiveTest, LoadingTakesTheDefaultForMissingOrMistypedAttributes) {
    Loaded in("<r twelve=\"12\" word=\"none\" half=\"0.5\" empty=\"\"/>");
    ASSERT_TRUE(in.parsed);
    lXMLNode node = in.Root();

    struct IntCase {
        const char* attribute;
        int expected;
    };
    for (const IntCase& c : {IntCase{"twelve", 12}, IntCase{"absent", 5}, IntCase{"word", 5}, IntCase{"empty", 5}}) {
        int value = -1;
        node.Attribute(c.attribute, value, 5);
        EXPECT_EQ(value, c.expected) << c.attribute;
    }

    struct FloatCase {
        const char* attribute;
        float expected;
    };
    for (const FloatCase& c : {FloatCase{"half", 0.5f}, FloatCase{"twelve", 12.0f}, FloatCase{"absent", 2.5f},
                               FloatCase{"word", 2.5f}}) {
        float value = -1.0f;
        node.Attribute(c.attribute, value, 2.5f);
        EXPECT_EQ(value, c.expected) << c.attribute;
    }

    lString text("old");
    node.Attribute("absent", text, nullptr);
    EXPECT_STREQ(text.CStr(), "");
    EXPECT_EQ(text.Size(), 0u);
    node.Attribute("absent", text, "fallback");
    EXPECT_STREQ(text.CStr(), "fallback");
    node.Attribute("empty", text, "fallback");
    EXPECT_STREQ(text.CStr(), "");
    node.Attribute("word", text, "fallback");
    EXPECT_STREQ(text.CStr(), "none");
}

TEST(XmlArchiveTest, NodeWithoutElementGivesEmptyValuesInEitherMode) {
    for (XMLArchiveMode mode : {XMLArchiveMode::save, XMLArchiveMode::load}) {
        lXMLArchive archive(mode);
        lXMLNode node(&archive, nullptr);
        int i = 3;
        float f = 3.0f;
        lString s("three");
        node.Attribute("value", i, 7).Attribute("value", f, 7.0f).Attribute("value", s, "seven");
        EXPECT_EQ(i, 0);
        EXPECT_EQ(f, 0.0f);
        EXPECT_STREQ(s.CStr(), "");
        EXPECT_EQ(node.Child("x").GetElement(), nullptr);
    }

    // Loading finds no missing element and no missing child; a bad document is refused.
    Loaded in("<r><a/></r>");
    EXPECT_EQ(in.archive.Root("other").GetElement(), nullptr);
    EXPECT_EQ(in.Root().Child("b").GetElement(), nullptr);
    EXPECT_NE(in.Root().Child("a").GetElement(), nullptr);
    Loaded bad("<r><unclosed></r>");
    EXPECT_FALSE(bad.parsed);
    EXPECT_EQ(bad.Root().GetElement(), nullptr);
}

// TinyXML steps over as many bytes as a multi-byte lead byte announces without looking for the
// end of the text. Each text here ends right before a page no one may read: parsing reads none
// of it, whatever the last bytes announce.
TEST(XmlArchiveTest, ParsingStopsAtTheEndOfTheText) {
    const size_t page = (size_t)sysconf(_SC_PAGESIZE);
    char* block = (char*)mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    ASSERT_EQ(mprotect(block + page, page, PROT_NONE), 0);
    const char* texts[] = {"<r a=\"\xF2", "<r a=\"x\xC1\xF2", "<r>\xF4", "<r a=\"1\"/>\xEF", "<!-- \xF2"};
    for (const char* body : texts) {
        // Declared as XML, the text is read as UTF-8.
        const std::string declared = std::string("<?xml version=\"1.0\"?>") + body;
        const char* text = declared.c_str();
        const size_t size = strlen(text) + 1;
        char* at = block + page - size;
        memcpy(at, text, size);
        lXMLArchive archive(XMLArchiveMode::load);
        archive.Parse(at);
        EXPECT_EQ(archive.Root("r").GetElement() != nullptr, strcmp(body, "<r a=\"1\"/>\xEF") == 0) << body;
    }
    munmap(block, 2 * page);
}
