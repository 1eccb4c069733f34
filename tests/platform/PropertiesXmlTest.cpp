/*
 * Checks how key and value pairs are read from and written to a PROPERTIES document, along with
 * the strict UTF-8 and XML rules this rests on. Text goes through ParseText into a pair array,
 * which ExpectPairs compares with one built by Pairs. Two tests exchange documents with the
 * toolkit's own XML classes, one in each direction, and two tables list accepted and refused
 * forms. The last test reads from a real file and checks the size limit.
 */
#include "platform/folders/PropertiesXml.h"
#include "platform/folders/StrictUtf8.h"
#include "platform/folders/StrictXmlReader.h"

#include "platform/folders/SystemFolders.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace
{
bool ParseText (const std::string& text, juce::StringPairArray& pairs)
{
    // The length is passed along, so bytes after an embedded NUL reach the parser too.
    return PropertiesXml::Parse (text.data(), text.size(), pairs);
}

juce::StringPairArray Pairs (std::initializer_list<std::pair<const char*, const char*>> list)
{
    // False makes keys differ by case. Setting a key again replaces its value and does not add a
    // second entry.
    juce::StringPairArray pairs (false);
    // Decoded explicitly, because the plain juce::String constructor expects ASCII, and some pairs
    // hold other characters.
    for (const auto& [key, value] : list)
        pairs.set (juce::String::fromUTF8 (key), juce::String::fromUTF8 (value));
    return pairs;
}

void ExpectPairs (const juce::StringPairArray& actual, const juce::StringPairArray& expected, const std::string& what)
{
    // Guards the loop below, which would otherwise index past a shorter result. It leaves only
    // this helper, not the calling test.
    ASSERT_EQ (actual.size(), expected.size()) << what;
    for (int i = 0; i < expected.size(); ++i)
    {
        // Compared by position, so the order of the pairs is part of what is expected.
        EXPECT_EQ (actual.getAllKeys()[i], expected.getAllKeys()[i]) << what;
        EXPECT_EQ (actual.getAllValues()[i], expected.getAllValues()[i]) << what;
    }
}
} // namespace

TEST (PropertiesXml, StrictUtf8)
{
    struct Case { std::string bytes; bool valid; };
    // The limits are tried from both sides: f4 8f bf bf is the last valid code point, and f4 90 80
    // 80 is one past it. The overlong c0 af would decode to 2f, a plain slash, which has to be
    // written as one byte. An e8 opens a sequence of three bytes, so another e8 cannot follow it.
    const Case cases[] = {
        { "", true }, { "plain ascii <a/>", true }, { "caf\xc3\xa9", true }, { "\xe2\x82\xac", true },
        { "\xf0\x9f\x8e\xb9", true }, { "\xf4\x8f\xbf\xbf", true } /* U+10FFFF */,
        { std::string ("a\0b", 3), false } /* NUL */, { "\xc3", false } /* truncated */, { "\xe2\x82", false },
        { "\xf0\x9f\x8e", false }, { "\x80", false } /* lone continuation */, { "\xc0\xaf", false } /* overlong */,
        { "\xe0\x80\xaf", false }, { "\xf0\x80\x80\xaf", false }, { "\xed\xa0\x80", false } /* surrogate */,
        { "\xf4\x90\x80\x80", false } /* above U+10FFFF */, { "\xf8\x88\x80\x80\x80", false }, { "\xff", false },
        { "\xc3(", false }, { "ok\xe8\xe8\xe8", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (StrictUtf8::IsValid (c.bytes.data(), c.bytes.size()), c.valid) << c.bytes;
    // A null pointer is valid only as an empty text; with a length it is refused, not read.
    EXPECT_TRUE (StrictUtf8::IsValid (nullptr, 0));
    EXPECT_FALSE (StrictUtf8::IsValid (nullptr, 3));
}

TEST (PropertiesXml, ReadsWhatTheToolkitWrites)
{
    juce::XmlElement root ("PROPERTIES");
    // The values hold the five characters that XML escapes by name, line breaks, a tab, text
    // outside ASCII and an empty string. The toolkit writes them, and Parse has to bring each back
    // unchanged.
    const auto expected = Pairs ({ { "0", "0.5" }, { "filterState", "a & b <c> \"d\" 'e'" }, { "caf\xc3\xa9", "\xe2\x82\xac 1" },
                                   { "lines", "one\ntwo\tthree\r" }, { "empty", "" } });
    for (int i = 0; i < expected.size(); ++i)
    {
        auto* e = root.createNewChildElement ("VALUE");
        e->setAttribute ("name", expected.getAllKeys()[i]);
        e->setAttribute ("val", expected.getAllValues()[i]);
    }
    const auto text = root.toString().toStdString();

    juce::StringPairArray pairs;
    ASSERT_TRUE (ParseText (text, pairs)) << text;
    ExpectPairs (pairs, expected, text);
}

TEST (PropertiesXml, WritesWhatTheToolkitReadsAndReadsItBack)
{
    // Quotes, angle brackets and an ampersand appear in a key as well as in a value. The pair
    // "ctl" holds control characters, which XML 1.0 does not allow as plain text, yet they have to
    // survive the round trip.
    const auto pairs = Pairs ({ { "0", "1" }, { "53", "2" }, { "k\"ey", "<v&al>'" }, { "ctl", "\x01\x1f" }, { "u", "\xf0\x9f\x8e\xb9" } });
    const auto text = PropertiesXml::Write (pairs);

    auto xml = juce::XmlDocument::parse (text);
    ASSERT_NE (xml, nullptr);
    ASSERT_TRUE (xml->hasTagName ("PROPERTIES"));
    int i = 0;
    for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
    {
        EXPECT_EQ (e->getStringAttribute ("name"), pairs.getAllKeys()[i]);
        EXPECT_EQ (e->getStringAttribute ("val"), pairs.getAllValues()[i]);
        ++i;
    }
    // Elements missing at the end would go unnoticed in the loop, which only walks those that are
    // there.
    EXPECT_EQ (i, pairs.size());

    juce::StringPairArray back;
    const auto utf8 = text.toStdString();
    ASSERT_TRUE (ParseText (utf8, back));
    ExpectPairs (back, pairs, utf8);

    juce::StringPairArray withEmptyKey (false);
    withEmptyKey.set ("", "dropped");
    withEmptyKey.set ("kept", "1");
    // The array still holds the five pairs read above, so finding only "kept" also shows that
    // Parse drops earlier content.
    ASSERT_TRUE (ParseText (PropertiesXml::Write (withEmptyKey).toStdString(), back));
    ExpectPairs (back, Pairs ({ { "kept", "1" } }), "empty keys are not written");
}

TEST (PropertiesXml, AcceptedForms)
{
    struct Case { const char* what; std::string text; juce::StringPairArray pairs; };
    // Only a VALUE with a non-empty name and no element content gives a pair. A missing val counts
    // as an empty value, and the last of two equal keys wins. In the entity case &#65; is A in
    // decimal, &#x42; is B in hexadecimal and &#10; is a line break. The byte order mark, comments
    // and other elements are passed over.
    const Case cases[] = {
        { "empty root", "<PROPERTIES/>", Pairs ({}) },
        { "empty root with header and comments", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- c -->\n<PROPERTIES></PROPERTIES>\n<!-- end -->\n", Pairs ({}) },
        { "single quotes and spaces", "<PROPERTIES >\n <VALUE  name = '1'\tval='x' />\n</PROPERTIES >", Pairs ({ { "1", "x" } }) },
        { "entities", "<PROPERTIES><VALUE name=\"a\" val=\"&#65;&#x42;&lt;&gt;&amp;&quot;&apos;&#10;\"/></PROPERTIES>", Pairs ({ { "a", "AB<>&\"'\n" } }) },
        { "white space inside a value", "<PROPERTIES><VALUE name=\"a\" val=\"1\">\n  </VALUE></PROPERTIES>", Pairs ({ { "a", "1" } }) },
        { "value with element content is skipped", "<PROPERTIES><VALUE name=\"x\"><MAP a=\"1\"><B/></MAP></VALUE><VALUE name=\"y\" val=\"2\"/></PROPERTIES>", Pairs ({ { "y", "2" } }) },
        { "text, foreign elements, CDATA and instructions", "<PROPERTIES a=\"b\">text &amp; more<OTHER name=\"z\" val=\"9\"/><![CDATA[<x>]]><?pi x?><VALUE name=\"q\" val=\"3\"/></PROPERTIES>", Pairs ({ { "q", "3" } }) },
        { "a repeated key keeps its last value", "<PROPERTIES><VALUE name=\"k\" val=\"1\"/><VALUE name=\"k\" val=\"2\"/></PROPERTIES>", Pairs ({ { "k", "2" } }) },
        { "values without a name are ignored", "<PROPERTIES><VALUE val=\"1\"/><VALUE name=\"\" val=\"2\"/><VALUE name=\"n\"/></PROPERTIES>", Pairs ({ { "n", "" } }) },
    };
    for (const auto& c : cases)
    {
        juce::StringPairArray pairs;
        EXPECT_TRUE (ParseText (c.text, pairs)) << c.what;
        ExpectPairs (pairs, c.pairs, c.what);
    }
}

TEST (PropertiesXml, RefusedForms)
{
    std::string deep = "<PROPERTIES>";
    // Together with the root this makes maxDepth + 2 levels, which is over the limit whether or
    // not the root is counted.
    for (int i = 0; i < platform::StrictXmlReader::maxDepth + 1; ++i)
        deep += "<A>";
    // Every element is closed again, so the depth is the only reason to refuse this text.
    for (int i = 0; i < platform::StrictXmlReader::maxDepth + 1; ++i)
        deep += "</A>";
    deep += "</PROPERTIES>";

    struct Case { const char* what; std::string text; };
    // Several cases are one step away from an accepted form. &#x110000; lies just past the last
    // code point, and &#xD800; is the first surrogate. The embedded NUL case has length 14:
    // thirteen characters for the element and one zero byte, which a plain C string would hide.
    const Case cases[] = {
        { "nothing", "" }, { "only white space", "  \n" }, { "not xml", "garbage" }, { "another root", "<OTHER/>" },
        { "unclosed root", "<PROPERTIES><VALUE name=\"0\" val=\"1\"/>" }, { "mismatched close", "<PROPERTIES></PROPERTY>" },
        { "trailing text", "<PROPERTIES/>x" }, { "two roots", "<PROPERTIES/><PROPERTIES/>" },
        { "less-than in a value", "<PROPERTIES><VALUE name=\"a\" val=\"<\"/></PROPERTIES>" },
        { "unknown entity", "<PROPERTIES><VALUE name=\"a\" val=\"&nbsp;\"/></PROPERTIES>" },
        { "bare ampersand", "<PROPERTIES><VALUE name=\"a\" val=\"a & b\"/></PROPERTIES>" },
        { "entity NUL", "<PROPERTIES><VALUE name=\"a\" val=\"&#0;\"/></PROPERTIES>" },
        { "entity surrogate", "<PROPERTIES><VALUE name=\"a\" val=\"&#xD800;\"/></PROPERTIES>" },
        { "entity too large", "<PROPERTIES><VALUE name=\"a\" val=\"&#x110000;\"/></PROPERTIES>" },
        { "entity without digits", "<PROPERTIES><VALUE name=\"a\" val=\"&#x;\"/></PROPERTIES>" },
        { "missing equals", "<PROPERTIES><VALUE name \"a\"/></PROPERTIES>" },
        { "unquoted", "<PROPERTIES><VALUE name=a/></PROPERTIES>" },
        { "unterminated quote", "<PROPERTIES><VALUE name=\"a/></PROPERTIES>" },
        { "attributes run together", "<PROPERTIES><VALUE name=\"a\"val=\"1\"/></PROPERTIES>" },
        { "unterminated comment", "<!-- <PROPERTIES/>" }, { "unterminated instruction", "<?xml <PROPERTIES/>" },
        { "unterminated CDATA", "<PROPERTIES><![CDATA[ x</PROPERTIES>" },
        { "nesting too deep", deep },
        { "malformed UTF-8 at the end", "<?xml version=\"1.0\"?>\r\n<PROPERTIES>\r\n  <VALUE name=\"4\" val=\"1\"/>\r\n  <VAL\xe8\xe8\xe8" },
        { "stray continuation bytes", "<PROPERTIES><VALUE name\x9a\x9a=\"4\" val=\"1\"/></PROPERTIES>" },
        { "embedded NUL", std::string ("<PROPERTIES/>\0", 14) },
        // A shape that once kept the toolkit's parser busy for ever.
        { "broken nested elements", "<?xml version=\"1.0\"?>\r\n<PROPERTIES>\r\n <?xml version=\"1\"1.0\"?>\r\n<PROPERTIES>\r\n  <VAL <VALUE name=\"2\" v3\"/>\r\nal=\"15.6\"/=  " },
    };
    for (const auto& c : cases)
    {
        juce::StringPairArray pairs;
        // A refused text has to leave the array empty, with neither old pairs nor half-read ones.
        // The unclosed root, for instance, holds a complete VALUE before its end turns out to be
        // missing.
        pairs.set ("stale", "1");
        EXPECT_FALSE (ParseText (c.text, pairs)) << c.what;
        EXPECT_EQ (pairs.size(), 0) << c.what;
    }
}

TEST (PropertiesXml, ReadsFilesWithinTheSizeLimit)
{
    platform::PrivateTemporaryFolder folder ("vexel-properties-test");
    const auto file = folder.GetFolder().getChildFile ("a.prefs");
    juce::StringPairArray pairs;
    EXPECT_FALSE (PropertiesXml::ReadFile (file, pairs)) << "missing";

    const juce::String text = "<PROPERTIES><VALUE name=\"0\" val=\"1\"/></PROPERTIES>";
    ASSERT_TRUE (file.replaceWithText (text));
    EXPECT_TRUE (PropertiesXml::ReadFile (file, pairs));
    EXPECT_EQ (pairs["0"], "1");
    // The text is plain ASCII, so its 50 characters are 50 bytes, and a limit of 49 is one too
    // few.
    EXPECT_FALSE (PropertiesXml::ReadFile (file, pairs, (size_t) text.length() - 1)) << "larger than allowed";
    // The pair from the successful read before has to be gone, so a caller cannot take it for the
    // content of the refused file.
    EXPECT_EQ (pairs.size(), 0);
    EXPECT_FALSE (PropertiesXml::ReadFile (folder.GetFolder(), pairs)) << "a folder";
}
