/*
 * Tests how the 54 global settings travel between a properties XML file and an array of floats.
 * Load fills the array, takes the default where a key is missing or bad, returns how many keys it
 * accepted and leaves the object open. Save then writes the array or reports it unchanged or
 * failed; after a saved or unchanged result the object is closed and needs a new Load. The fixture
 * gives each test its own temporary folder and reads files back with the XML parser, so most
 * checks do not rely on the class reading its own output.
 */
#include "VXD/storage/VXDGlobalSettings.h"

#include "platform/folders/SystemFolders.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include <bit>
#include <csignal>
#include <limits>
#include <sys/resource.h>

using namespace NORVELL_VEXEL;

namespace
{
// The folder is declared before the file because the file's initializer asks it for the path.
class GlobalSettingsTest : public ::testing::Test
{
protected:
    platform::PrivateTemporaryFolder folder { "vexel-settings-test" };
    juce::File file = folder.GetFolder().getChildFile ("plugin.prefs");

    /** A properties file written by hand: every pair becomes one VALUE element. */
    void WriteProperties (std::initializer_list<std::pair<const char*, const char*>> pairs)
    {
        // Names and values go in unescaped, so callers must avoid characters such as & and <.
        // Nothing is checked here, which lets a test store bad values such as 0.5x.
        juce::String xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n";
        for (const auto& [name, value] : pairs)
            xml << "  <VALUE name=\"" << name << "\" val=\"" << value << "\"/>\n";
        xml << "</PROPERTIES>\n";
        // A failed ASSERT leaves this helper but not the calling test, which goes on.
        ASSERT_TRUE (file.replaceWithText (xml));
    }

    /** The keys and values of the file as it is on disk. */
    juce::StringPairArray ReadBack() const
    {
        // A file that does not parse gives an empty array. A repeated key replaces the earlier
        // one, so the size counts distinct keys.
        juce::StringPairArray pairs;
        if (auto xml = juce::XmlDocument::parse (file))
            for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
                pairs.set (e->getStringAttribute ("name"), e->getStringAttribute ("val"));
        return pairs;
    }

    static void ExpectSame (const VXDGlobalSettings::Values& a, const VXDGlobalSettings::Values& b)
    {
        // Compares bit patterns, so -0 and 0 count as different, which a plain float comparison
        // would miss.
        for (int n = 0; n < VXDGlobalSettings::count; ++n)
            EXPECT_EQ (std::bit_cast<uint32_t> (a[(size_t) n]), std::bit_cast<uint32_t> (b[(size_t) n])) << "setting " << n;
    }
};
} // namespace

TEST_F (GlobalSettingsTest, MissingFileGivesDefaultsAndIsWrittenWithAll54Keys)
{
    VXDGlobalSettings settings;
    VXDGlobalSettings::Values values {};
    EXPECT_EQ (settings.Load (file, values), 0);
    ExpectSame (values, VXDGlobalSettings::GetDefaults());
    EXPECT_TRUE (settings.IsOpen());
    EXPECT_FALSE (file.exists()) << "loading writes nothing";

    EXPECT_EQ (settings.Save (values), VXDGlobalSettings::SaveResult::saved);
    EXPECT_FALSE (settings.IsOpen());

    const auto pairs = ReadBack();
    EXPECT_EQ (pairs.size(), 54);
    for (int n = 0; n < 54; ++n)
    {
        float value = -99.0f;
        ASSERT_TRUE (VXDGlobalSettings::ParseValue (pairs[juce::String (n)], value)) << n;
        EXPECT_EQ (value, VXDGlobalSettings::GetDefault (n)) << n;
    }
}

TEST_F (GlobalSettingsTest, DefaultsTable)
{
    struct Case { int n; float value; };
    // The last two rows, -1 and 54, lie just outside the settings 0 to 53 and must give 0.
    const Case cases[] = {
        { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 2 }, { 4, 0 }, { 5, 1 }, { 8, 0 }, { 10, 0 }, { 11, 1 }, { 25, 15 },
        { 26, 0 }, { 27, 0.5f }, { 31, 0 }, { 32, 1 }, { 35, 1 }, { 36, 0 }, { 39, 2 }, { 42, 0.5f }, { 48, 1 },
        { 50, 1 }, { 51, 1 }, { 52, 0 }, { 53, 2 }, { -1, 0 }, { 54, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (VXDGlobalSettings::GetDefault (c.n), c.value) << c.n;
    EXPECT_EQ (VXDGlobalSettings::GetDefaultFile().getFileName(), "plugin.prefs");
    EXPECT_TRUE (VXDGlobalSettings::GetDefaultFile().getFullPathName().endsWith ("Norvell/Vexel/plugin.prefs"));
}

TEST_F (GlobalSettingsTest, BadAndMissingKeysReadTheirDefaults)
{
    // 1e39 is refused because it exceeds the largest float, about 3.4028e38, while 3.4e38 just
    // fits. The blanks around 0.25 are allowed.
    WriteProperties ({
        { "0", "1" }, { "2", "abc" }, { "3", "nan" }, { "4", "inf" }, { "5", "1e999" }, { "6", " 0.25 " },
        { "7", "" }, { "8", "0.5x" }, { "9", "-2.5" }, { "11", "1e39" }, { "12", "0x10" }, { "13", "3.4e38" },
        { "39", "7" }, { "53", "1.5" }, { "54", "9" }, { "foo", "bar" }, { "-1", "4" },
    });

    VXDGlobalSettings settings;
    VXDGlobalSettings::Values values {};
    // Keys 0, 6, 9, 13, 39 and 53 are accepted, which makes 6. Refused values and the foreign keys
    // 54, foo and -1 are not counted.
    EXPECT_EQ (settings.Load (file, values), 6);

    auto expected = VXDGlobalSettings::GetDefaults();
    expected[0] = 1.0f;
    expected[6] = 0.25f;
    expected[9] = -2.5f;
    expected[13] = 3.4e38f;
    // Load does not clamp: 7 for key 39 comes through as it is, like -2.5 for key 9.
    expected[39] = 7.0f;
    expected[53] = 1.5f;
    ExpectSame (values, expected);

    // Saving repairs the bad keys and keeps keys that are not ours.
    EXPECT_EQ (settings.Save (values), VXDGlobalSettings::SaveResult::saved);
    const auto pairs = ReadBack();
    EXPECT_EQ (pairs["2"], "1");
    EXPECT_EQ (pairs["3"], "2");
    EXPECT_EQ (pairs["6"], "0.25");
    EXPECT_EQ (pairs["foo"], "bar");
    EXPECT_EQ (pairs["54"], "9");
}

TEST_F (GlobalSettingsTest, FilesOfTheToolkitsPropertiesFormReadAndWriteBothWays)
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = -1;
    {
        // The inner scope ends this toolkit object before the class under test opens the same
        // file.
        juce::PropertiesFile toolkit (file, options);
        toolkit.setValue ("3", 1.5);
        toolkit.setValue ("53", "0.25");
        toolkit.setValue ("other", "x & <y>");
        ASSERT_TRUE (toolkit.save());
    }

    VXDGlobalSettings settings;
    VXDGlobalSettings::Values values {};
    EXPECT_EQ (settings.Load (file, values), 2);
    EXPECT_EQ (values[3], 1.5f);
    EXPECT_EQ (values[53], 0.25f);
    values[10] = 0.75f;
    ASSERT_EQ (settings.Save (values), VXDGlobalSettings::SaveResult::saved);

    juce::PropertiesFile toolkit (file, options);
    // The 54 settings and the foreign key "other" make 55, so Save also added the 52 settings the
    // file lacked.
    EXPECT_EQ (toolkit.getAllProperties().size(), 55);
    EXPECT_EQ (toolkit.getDoubleValue ("3"), 1.5);
    EXPECT_EQ (toolkit.getDoubleValue ("10"), 0.75);
    EXPECT_EQ (toolkit.getValue ("other"), "x & <y>");
}

TEST_F (GlobalSettingsTest, UnreadableFilesGiveEveryDefault)
{
    const char* contents[] = {
        "garbage", "", "<PROPERTIES><VALUE name=\"0\" val=\"1\"", "<OTHER><VALUE name=\"2\" val=\"9\"/></OTHER>",
        "PROP\xff\xff\xff\x7f", "CROP\x01\x02\x03\x04\x05", "<?xml version=\"1.0\"?><PROPERTIES><VALUE/></PROPERTIES>",
        // Malformed UTF-8 once made the toolkit's parser read past its input.
        "<?xml version=\"1.0\"?>\r\n<PROPERTIES>\r\n  <VALUE name=\"4\" val=\"1\"/>\r\n  <VAL\xe8\xe8\xe8",
        "<PROPERTIES><VALUE name\x9a\x9a\x9a\x9a=\"4\" val=\"1\"/></PROPERTIES>",
        "<PROPERTIES><VALUE name=\"4\" val=\"\xc0\xaf\"/></PROPERTIES>",
    };
    for (const char* content : contents)
    {
        // Writes raw bytes, because some of the contents are not valid UTF-8 and might not survive
        // a trip through a String.
        ASSERT_TRUE (file.replaceWithData (content, std::strlen (content)));
        VXDGlobalSettings settings;
        VXDGlobalSettings::Values values {};
        EXPECT_EQ (settings.Load (file, values), 0) << content;
        ExpectSame (values, VXDGlobalSettings::GetDefaults());

        // A file that could not be read must not block the next Save, which replaces it.
        values[4] = 3.0f;
        EXPECT_EQ (settings.Save (values), VXDGlobalSettings::SaveResult::saved) << content;
        EXPECT_EQ (ReadBack()["4"], "3") << content;
    }

    // Binary junk of every byte value.
    juce::MemoryBlock junk;
    // 4096 bytes run through 0 to 255 sixteen times. append takes the first byte of i in memory,
    // the low one on a little-endian machine.
    for (int i = 0; i < 4096; ++i)
        junk.append (&i, 1);
    ASSERT_TRUE (file.replaceWithData (junk.getData(), junk.getSize()));
    VXDGlobalSettings settings;
    VXDGlobalSettings::Values values {};
    settings.Load (file, values);
    ExpectSame (values, VXDGlobalSettings::GetDefaults());
}

TEST_F (GlobalSettingsTest, ValuesRoundTripExactly)
{
    VXDGlobalSettings::Values values {};
    // Tenths have no exact binary form, so text with too few digits would change their bits.
    // Entries 0 to 5 are then replaced by harder cases, among them the smallest and largest
    // positive float and a negative zero.
    for (int n = 0; n < VXDGlobalSettings::count; ++n)
        values[(size_t) n] = (float) n * 0.1f - 1.7f;
    values[0] = 1.0e-7f;
    values[1] = 123456.789f;
    values[2] = std::numeric_limits<float>::denorm_min();
    values[3] = std::numeric_limits<float>::max();
    values[4] = -0.0f;
    values[5] = 0.78947f;

    {
        VXDGlobalSettings settings;
        VXDGlobalSettings::Values ignored {};
        // Load comes first although its values are dropped, because Save on an object that was not
        // loaded answers notOpen.
        settings.Load (file, ignored);
        ASSERT_EQ (settings.Save (values), VXDGlobalSettings::SaveResult::saved);
    }
    VXDGlobalSettings settings;
    VXDGlobalSettings::Values read {};
    EXPECT_EQ (settings.Load (file, read), 54);
    ExpectSame (read, values);
    EXPECT_EQ (ReadBack()["5"], "0.78947");
}

TEST_F (GlobalSettingsTest, UnchangedSettingsAreNotWrittenAgain)
{
    auto values = VXDGlobalSettings::GetDefaults();
    {
        VXDGlobalSettings settings;
        settings.Load (file, values);
        ASSERT_EQ (settings.Save (values), VXDGlobalSettings::SaveResult::saved);
    }
    const auto written = file.loadFileAsString();
    // Months count from 0, so this is 1 January 2001. With the old time set, a rewrite would show
    // even if it produced the same text.
    ASSERT_TRUE (file.setLastModificationTime (juce::Time (2001, 0, 1, 0, 0)));

    VXDGlobalSettings settings;
    settings.Load (file, values);
    EXPECT_EQ (settings.Save (values), VXDGlobalSettings::SaveResult::unchanged);
    EXPECT_EQ (file.getLastModificationTime(), juce::Time (2001, 0, 1, 0, 0));
    EXPECT_EQ (file.loadFileAsString(), written);

    EXPECT_EQ (settings.Save (values), VXDGlobalSettings::SaveResult::notOpen) << "released after the first save";
    VXDGlobalSettings never;
    EXPECT_EQ (never.Save (values), VXDGlobalSettings::SaveResult::notOpen);
}

TEST_F (GlobalSettingsTest, AWriteThatCannotStartIsReportedAsFailed)
{
    struct Case { const char* what; juce::File target; };
    const auto blocker = folder.GetFolder().getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("a plain file"));
    // Creates a folder, along with its parent "taken", at the very path where the settings file
    // should go.
    ASSERT_TRUE (folder.GetFolder().getChildFile ("taken/plugin.prefs").createDirectory());
    const Case cases[] = {
        { "the settings path is a folder", folder.GetFolder().getChildFile ("taken/plugin.prefs") },
        { "the parent is a plain file", blocker.getChildFile ("plugin.prefs") },
    };
    for (const auto& c : cases)
    {
        VXDGlobalSettings settings;
        VXDGlobalSettings::Values values {};
        settings.Load (c.target, values);
        ExpectSame (values, VXDGlobalSettings::GetDefaults());
        EXPECT_EQ (settings.Save (values), VXDGlobalSettings::SaveResult::failed) << c.what;
    }
    EXPECT_EQ (blocker.loadFileAsString(), "a plain file");
}

TEST_F (GlobalSettingsTest, AWriteThatFailsHalfwayKeepsTheOldFile)
{
    auto values = VXDGlobalSettings::GetDefaults();
    values[7] = 0.5f;
    {
        VXDGlobalSettings settings;
        VXDGlobalSettings::Values ignored {};
        settings.Load (file, ignored);
        ASSERT_EQ (settings.Save (values), VXDGlobalSettings::SaveResult::saved);
    }
    const auto before = file.loadFileAsString();

    VXDGlobalSettings settings;
    settings.Load (file, values);
    values[7] = 0.75f;

    // A file-size limit makes the new file's write fail part of the way (also for root).
    struct rlimit old {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &old), 0);
    // The default action of SIGXFSZ ends the process. Ignoring it before the limit is set turns
    // the oversized write into an ordinary error that Save can report.
    const auto oldHandler = std::signal (SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Lowers just the soft limit, which can be raised again up to the unchanged hard limit. The 54
    // VALUE elements need far more than 200 bytes.
    small.rlim_cur = 200;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &small), 0);
    const auto result = settings.Save (values);
    // The limit goes back before the checks, so that files and messages written from here on are
    // not cut short. The result is kept in a variable for this reason.
    setrlimit (RLIMIT_FSIZE, &old);
    std::signal (SIGXFSZ, oldHandler);

    EXPECT_EQ (result, VXDGlobalSettings::SaveResult::failed);
    EXPECT_EQ (file.loadFileAsString(), before) << "the old settings are still there";
    EXPECT_EQ (folder.GetFolder().getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file left behind";

    VXDGlobalSettings reread;
    VXDGlobalSettings::Values read {};
    reread.Load (file, read);
    EXPECT_EQ (read[7], 0.5f);
}

TEST (GlobalSettingsText, FormatAndParse)
{
    struct Format { float value; const char* text; };
    const Format formats[] = { { 0.0f, "0" }, { 1.0f, "1" }, { 0.5f, "0.5" }, { 0.78947f, "0.78947" }, { -2.25f, "-2.25" }, { 15.0f, "15" } };
    for (const auto& f : formats)
        EXPECT_EQ (VXDGlobalSettings::FormatValue (f.value), f.text);

    struct Parse { const char* text; bool ok; float value; };
    // 1e400 is too large even for a double, 4e38 just for a float. Blanks and tabs around a number
    // are skipped, but a leading plus, a comma or a second number makes the text bad.
    const Parse parses[] = {
        { "0", true, 0.0f }, { "1.0", true, 1.0f }, { "  2.5\t", true, 2.5f }, { "-1e-3", true, -0.001f },
        { "", false, 0 }, { " ", false, 0 }, { "+1", false, 0 }, { "1,5", false, 0 }, { "1 2", false, 0 },
        { "nan", false, 0 }, { "-inf", false, 0 }, { "1e400", false, 0 }, { "4e38", false, 0 },
    };
    for (const auto& p : parses)
    {
        float value = -7.0f;
        EXPECT_EQ (VXDGlobalSettings::ParseValue (p.text, value), p.ok) << p.text;
        if (p.ok)
            EXPECT_FLOAT_EQ (value, p.value) << p.text;
        else
            EXPECT_EQ (value, -7.0f) << "a refused text leaves the value: " << p.text;
    }
}
