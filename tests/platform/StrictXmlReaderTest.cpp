/*
 * Gives literal and generated documents to the strict parser and checks that good input yields a
 * juce::XmlElement tree and bad input a null pointer. The tests make sure that the root is not
 * null before they read from it, since the checks that follow go straight through the pointer.
 * Documents near a limit are built from the reader's own constants, so they grow and shrink with
 * the limits.
 */
#include "platform/folders/StrictXmlReader.h"

#include <gtest/gtest.h>

using platform::StrictXmlReader;

TEST (StrictXmlReaderTest, ElementsAttributesAndReferencesAreRead)
{
    const char* document =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a comment -->\n"
        "<Root a=\"1\" b='two &amp; &lt;three&gt; &quot;4&quot; &#233;&#x41;'>\n"
        "  text is skipped <Child id=\"7\"/><!-- inside --><Child id=\"8\"><Deep/></Child><![CDATA[ <x> ]]>\n"
        "</Root>\n";
    const auto root = StrictXmlReader::Parse (document, std::strlen (document));
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "Root");
    EXPECT_EQ (root->getIntAttribute ("a"), 1);
    // The literal is split before A because a hexadecimal escape takes as many digits as follow:
    // \xa9A would be read as one escape, not as a byte and a letter.
    EXPECT_EQ (root->getStringAttribute ("b"), juce::String::fromUTF8 ("two & <three> \"4\" \xc3\xa9" "A"));
    // JUCE can hold text as child elements too, so a count of 2 shows that the loose text, the
    // comment and the CDATA section left nothing in the tree.
    ASSERT_EQ (root->getNumChildElements(), 2);
    EXPECT_EQ (root->getChildElement (1)->getIntAttribute ("id"), 8);
    EXPECT_NE (root->getChildElement (1)->getChildByName ("Deep"), nullptr);
}

TEST (StrictXmlReaderTest, AnythingMalformedIsRefused)
{
    // Each opened element is closed again, so the nesting depth, one past maxDepth, is the only
    // ground for refusal.
    std::string deep;
    for (int i = 0; i < StrictXmlReader::maxDepth + 1; ++i)
        deep += "<a>";
    for (int i = 0; i < StrictXmlReader::maxDepth + 1; ++i)
        deep += "</a>";

    // &#0; and &#xD800; are references to code points that XML does not allow, and the DOCTYPE
    // case is well-formed XML that the reader turns down anyway.
    const char* cases[] = {
        "", "   ", "plain text", "<Root>", "<Root></Other>", "<Root a=\"1\" a=\"2\"/>", "<Root a=\"&bogus;\"/>",
        "<Root a=\"&#0;\"/>", "<Root a=\"&#xD800;\"/>", "<Root a=\"x<y\"/>", "<Root a=1/>", "<Root/>trailing",
        "<Root/><Second/>", "<Root a=\"1\"b=\"2\"/>", "<!DOCTYPE r [<!ENTITY e \"x\">]><r/>", "<Root><!-- unclosed </Root>",
        "<1Root/>", "<Root a=\"unterminated/>", "<\xff\xfe/>",
    };
    for (const char* c : cases)
        EXPECT_EQ (StrictXmlReader::Parse (c, std::strlen (c)), nullptr) << c;
    EXPECT_EQ (StrictXmlReader::Parse (deep.data(), deep.size()), nullptr) << "too deep";
    EXPECT_EQ (StrictXmlReader::Parse ("<Root/>", 7, 6), nullptr) << "larger than the limit";
}

TEST (StrictXmlReaderTest, ManyChildrenKeepTheirOrderUpToTheElementLimit)
{
    // The document element and `children` children; a nested element counts too.
    auto document = [] (int children, bool nested) {
        std::string text = "<List>";
        for (int i = 0; i < children; ++i)
            text += "<Item n=\"" + std::to_string (i) + "\"/>";
        if (nested)
            text += "<Group><Item n=\"-1\"/></Group>";
        return text + "</List>";
    };
    struct Case
    {
        const char* what;
        int children;
        bool nested;
        int limit;
        bool read;
    };
    // The List element takes one place, so defaultMaxElements - 1 items fill the default limit
    // exactly. By the same count 98 items with a group make 1 + 98 + 2 = 101, one past 100, and 97
    // make 100.
    const int many = StrictXmlReader::defaultMaxElements - 1;
    for (const Case& c : { Case { "at the default limit", many, false, StrictXmlReader::defaultMaxElements, true },
                           Case { "one past the default limit", many + 1, false, StrictXmlReader::defaultMaxElements, false },
                           Case { "at a limit of its own", 99, false, 100, true },
                           Case { "past it by a nested element", 98, true, 100, false },
                           Case { "a nested element within it", 97, true, 100, true } })
    {
        SCOPED_TRACE (c.what);
        const std::string text = document (c.children, c.nested);
        const auto root = StrictXmlReader::Parse (text.data(), text.size(), StrictXmlReader::defaultMaxBytes, c.limit);
        ASSERT_EQ (root != nullptr, c.read);
        if (root == nullptr)
            continue;
        int expected = 0;
        for (auto* child : root->getChildIterator())
        {
            if (child->getTagName() == "Group")
            {
                EXPECT_EQ (child->getChildElement (0)->getIntAttribute ("n"), -1);
                continue;
            }
            // The fallback -2 can match no expected number, so an item that lost its attribute
            // fails instead of passing for item 0.
            ASSERT_EQ (child->getIntAttribute ("n", -2), expected) << "in document order";
            ++expected;
        }
        EXPECT_EQ (expected, c.children);
    }
}

TEST (StrictXmlReaderTest, AnElementWithTooManyAttributesIsRefused)
{
    auto element = [] (int attributes) {
        std::string text = "<Root";
        for (int i = 0; i < attributes; ++i)
            text += " a" + std::to_string (i) + "=\"" + std::to_string (i) + "\"";
        return text + "/>";
    };
    const std::string most = element (StrictXmlReader::maxAttributes);
    const auto root = StrictXmlReader::Parse (most.data(), most.size());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getNumAttributes(), StrictXmlReader::maxAttributes);
    // Holds only while maxAttributes is at least 1024, as the names count from 0; a missing
    // attribute would read as 0.
    EXPECT_EQ (root->getIntAttribute ("a1023"), 1023);
    const std::string tooMany = element (StrictXmlReader::maxAttributes + 1);
    EXPECT_EQ (StrictXmlReader::Parse (tooMany.data(), tooMany.size()), nullptr);
}

TEST (StrictXmlReaderTest, NumberedElementNamesAreTakenOnlyWhereAsked)
{
    const std::string text = "<Root><0 name=\"a\"/><12><3 name=\"b\"/></12></Root>";
    EXPECT_EQ (StrictXmlReader::Parse (text.data(), text.size()), nullptr);
    const auto root = StrictXmlReader::ParseWithNumberedElements (text.data(), text.size());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getChildElement (0)->getTagName(), "0");
    EXPECT_EQ (root->getChildByName ("12")->getChildElement (0)->getStringAttribute ("name"), "b");
    // Numbered mode stays strict: 0b starts with a digit but is no number, 0 closed by 1 does not
    // match, and -1 has a sign.
    for (const std::string bad : { "<Root a0=\"1\" 0b=\"2\"/>", "<Root><0></1></Root>", "<Root><-1/></Root>" })
        EXPECT_EQ (StrictXmlReader::ParseWithNumberedElements (bad.data(), bad.size()), nullptr) << bad;
    // The favourites are attributes named by number.
    const std::string favourites = "<Fav_Directories 0=\"/a\" 1=\"/b\"/>";
    EXPECT_EQ (StrictXmlReader::Parse (favourites.data(), favourites.size()), nullptr);
    const auto numbered = StrictXmlReader::ParseWithNumberedElements (favourites.data(), favourites.size());
    ASSERT_NE (numbered, nullptr);
    EXPECT_EQ (numbered->getStringAttribute ("1"), "/b");
}
