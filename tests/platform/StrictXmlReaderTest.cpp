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
    EXPECT_EQ (root->getStringAttribute ("b"), juce::String::fromUTF8 ("two & <three> \"4\" \xc3\xa9" "A"));
    ASSERT_EQ (root->getNumChildElements(), 2);
    EXPECT_EQ (root->getChildElement (1)->getIntAttribute ("id"), 8);
    EXPECT_NE (root->getChildElement (1)->getChildByName ("Deep"), nullptr);
}

TEST (StrictXmlReaderTest, AnythingMalformedIsRefused)
{
    std::string deep;
    for (int i = 0; i < StrictXmlReader::maxDepth + 1; ++i)
        deep += "<a>";
    for (int i = 0; i < StrictXmlReader::maxDepth + 1; ++i)
        deep += "</a>";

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
