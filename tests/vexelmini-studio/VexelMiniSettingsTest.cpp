/*
 * Checks the item table, the settings model and the settings file without a controller. Files come
 * from literal text or from the link's own writer, are read through a link into its model, and are
 * compared there value by value or as a whole copy from GetContents. The reader is lenient about
 * what is absent or unknown, such as missing attributes, foreign ids and missing sections. It is
 * strict about broken XML and unusable values, which refuse the whole file and leave the model as
 * it was.
 */
#include "vexelmini-studio/VexelMiniItems.h"
#include "vexelmini-studio/VexelMiniLnkManager.h"
#include "vexelmini-studio/VexelMiniSettingsFile.h"

#include "platform/midi/LoopbackMidiBus.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

using namespace NORVELL_MINI;
using Settings = VexelMiniSettings;

namespace
{
juce::File FileIn (const std::string& name)
{
    return juce::File (juce::String (vexel_test::TestFolder().string())).getChildFile (name);
}

juce::File WriteText (const std::string& name, const juce::String& text)
{
    const juce::File file = FileIn (name);
    EXPECT_TRUE (file.replaceWithText (text));
    return file;
}

/** A link on an empty bus: the model and the file without a controller. */
class SettingsFileTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI toolkit;
    // Declared before the link that is built on it, so the link is destroyed first.
    NORVELL_VEXEL::LoopbackMidiBus bus;
    VexelMiniLnkManager link { bus };
};
} // namespace

TEST (VexelMiniItemsTest, ConfigurableItemsAndDefaultsFollowTheTable)
{
    int configurable = 0, withDefaults = 0;
    // The loop goes past both ends of the table, so ids outside it have to answer false. The 76
    // named ids from 0 to 75, less 55 and 56, make the 74 with defaults.
    for (int id = -2; id < 80; ++id)
    {
        configurable += VexelMiniItems::IsConfigurableItem (id) ? 1 : 0;
        withDefaults += VexelMiniItems::HasDefaults (id) ? 1 : 0;
    }
    EXPECT_EQ (configurable, VexelMiniItems::configurableCount);
    EXPECT_EQ (withDefaults, 74);
    for (const int id : { 41, 46, 68, 75, 76, -1 })
        EXPECT_FALSE (VexelMiniItems::IsConfigurableItem (id)) << id;
    EXPECT_FALSE (VexelMiniItems::HasDefaults (55));
    EXPECT_FALSE (VexelMiniItems::HasDefaults (56));

    // The samples sit at the ends of the numbered runs, where a shifted table would show first. An
    // id outside the table gives an empty name.
    const std::pair<int, const char*> names[] = { { 0, "Seq1" },       { 15, "Seq16" },         { 16, "Bank" },  { 21, "1-8 9-16" },
                                                  { 45, "Vexel  Mode" }, { 59, "TouchPadX" },   { 60, "Pad1" },  { 67, "Pad8" },
                                                  { 68, "Instru1" },   { 75, "Instru8" },       { 76, "" },      { -1, "" } };
    for (const auto& [id, name] : names)
        EXPECT_EQ (VexelMiniItems::GetName (id), juce::String (name)) << id;
}

TEST_F (SettingsFileTest, AFreshModelWritesItsSeventyFourItemsAndBothCurves)
{
    const juce::File file = FileIn ("fresh.vxmini");
    ASSERT_TRUE (link.WriteSettingsFile (file).wasOk());
    const auto xml = juce::XmlDocument::parse (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE (xml->hasTagName ("Settings"));
    const auto* items = xml->getChildElement (0);
    ASSERT_NE (items, nullptr);
    EXPECT_TRUE (items->hasTagName ("Items"));
    ASSERT_EQ (items->getNumChildElements(), 74);
    // Starting at -1 lets id 0 pass. A strict rise also rules out duplicates, so the count of 74
    // means 74 different items.
    int previous = -1;
    for (const auto* item : items->getChildIterator())
    {
        const int id = item->getIntAttribute ("ID");
        EXPECT_GT (id, previous);
        EXPECT_TRUE (VexelMiniItems::HasDefaults (id)) << id;
        previous = id;
        // Both the order and the number of attributes are fixed, so an added or moved attribute
        // fails here.
        const juce::StringArray expectedOrder { "ID", "Mode", "Chan", "Num", "MinLSB", "MaxMSB", "ModeOption" };
        ASSERT_EQ (item->getNumAttributes(), expectedOrder.size());
        for (int i = 0; i < expectedOrder.size(); ++i)
            EXPECT_EQ (item->getAttributeName (i), expectedOrder[i]);
        EXPECT_EQ (item->getIntAttribute ("Mode"), 1);
        EXPECT_EQ (item->getIntAttribute ("Chan"), 0);
        // An item's default number is its own id: item 17 is written with Num 17.
        EXPECT_EQ (item->getIntAttribute ("Num"), id);
        EXPECT_EQ (item->getIntAttribute ("MinLSB"), 0);
        EXPECT_EQ (item->getIntAttribute ("MaxMSB"), 127);
        EXPECT_EQ (item->getIntAttribute ("ModeOption"), 0);
    }
    const auto* globals = xml->getChildElement (1);
    ASSERT_NE (globals, nullptr);
    EXPECT_TRUE (globals->hasTagName ("Globals"));
    EXPECT_EQ (globals->getStringAttribute ("CurvePadVelocity"), "0");
    EXPECT_EQ (globals->getStringAttribute ("CurveKnobAccel"), "0");
    // Item 55 starts without a number, which is why it is not among the 74 written items.
    EXPECT_EQ (link.GetItemValue (Settings::num, 55), Settings::noValue);
}

TEST_F (SettingsFileTest, PartialItemsForeignIdsAndMissingSectionsReadWithTheirDefaults)
{
    struct Case
    {
        const char* name;
        const char* text;
        int item, mode, chan, num, minLsb, maxMsb, option;
        int padCurve, knobCurve;
    };
    // The reader's defaults are not the model's. A fresh item 17 has mode 1 and number 17, but a
    // row holding only its id leaves both at 0, with MaxMSB at 127. Curves go by section: without
    // a Globals tag they stay at 2 and 1, while a tag that names only the pad curve sets it to 3
    // and puts the knob curve at 0.
    const Case cases[] = {
        // An item with only its id takes the reader's defaults; the globals stay.
        { "partial", "<Settings><Items><Item ID=\"17\"/></Items></Settings>", 17, 0, 0, 0, 0, 127, 0, 2, 1 },
        // Any tag, any order of attributes, an id the controller has not.
        { "foreign", "<Other><Items><Row MaxMSB=\"90\" ID=\"200\" Num=\"7\" Mode=\"9\"/></Items>"
                     "<Globals CurvePadVelocity=\"3\"/></Other>",
          200, 9, 0, 7, 0, 90, 0, 3, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Both cases share one link, so each starts again from the defaults. The curves and the
        // channel are then set to values other than the defaults, so that a kept value can be told
        // from a reset one.
        link.SetDefaults();
        link.GetSettings().SetGlobal (Settings::padVelocityCurve, 2);
        link.GetSettings().SetGlobal (Settings::knobAccelerationCurve, 1);
        link.GetSettings().SetItemValue (Settings::chan, 3, 5);
        ASSERT_TRUE (link.ReadSettingsFile (WriteText (std::string (c.name) + ".vxmini", c.text)).wasOk());
        // Listed by parameter number from 1 to 6, so that index p matches `firstParameter + p`.
        const int expected[] = { c.mode, c.chan, c.num, c.minLsb, c.maxMsb, c.option };
        for (int p = 0; p < Settings::parameterCount; ++p)
            EXPECT_EQ (link.GetItemValue (Settings::firstParameter + p, c.item), expected[p]) << "parameter " << p + 1;
        EXPECT_EQ (link.GetGlobal (Settings::padVelocityCurve), c.padCurve);
        EXPECT_EQ (link.GetGlobal (Settings::knobAccelerationCurve), c.knobCurve);
        EXPECT_EQ (link.GetItemValue (Settings::chan, 3), 5) << "items the file does not name keep their values";
    }

    // Item 200 goes back into the next file, but never to the controller.
    const juce::File again = FileIn ("again.vxmini");
    ASSERT_TRUE (link.WriteSettingsFile (again).wasOk());
    EXPECT_TRUE (again.loadFileAsString().contains ("ID=\"200\""));
    EXPECT_FALSE (VexelMiniItems::IsConfigurableItem (200));
}

TEST_F (SettingsFileTest, ItemsWithoutAUsableIdAreSkippedAndTheOthersRead)
{
    // A row without a usable id is passed over and does not refuse the file, unlike a bad value in
    // another attribute. A plain integer conversion would turn "x" into 0, so the check below that
    // item 0 keeps mode 1 shows that such a row is skipped and not stored under 0.
    const juce::File file = WriteText ("ids.vxmini", "<Settings><Items><Item Mode=\"4\"/><Item ID=\"-1\" Mode=\"4\"/>"
                                                     "<Item ID=\"x\" Mode=\"4\"/><Item ID=\"5\" Mode=\"4\"/></Items></Settings>");
    ASSERT_TRUE (link.ReadSettingsFile (file).wasOk());
    EXPECT_EQ (link.GetItemValue (Settings::mode, 5), 4);
    EXPECT_EQ (link.GetItemValue (Settings::mode, 0), 1);
    EXPECT_EQ (link.GetItemValue (Settings::mode, -1), Settings::noValue);
}

TEST_F (SettingsFileTest, WritingThenReadingGivesTheSameModel)
{
    auto& settings = link.GetSettings();
    settings.SetItemValue (Settings::num, 55, 12); // item 55 now has a number and is written
    settings.SetItemValue (Settings::mode, 55, 9);
    settings.SetItemValue (Settings::modeOption, 60, 64);
    settings.SetItemValue (Settings::chan, 17, 19);
    settings.SetGlobal (Settings::padVelocityCurve, 3);
    settings.SetGlobal (Settings::knobAccelerationCurve, 2);
    const auto before = settings.GetContents();

    const juce::File file = FileIn ("round.vxmini");
    ASSERT_TRUE (link.WriteSettingsFile (file).wasOk());
    NORVELL_VEXEL::LoopbackMidiBus otherBus;
    // The second link starts from the defaults on its own bus, so the changed values can only have
    // come through the file.
    VexelMiniLnkManager other { otherBus };
    ASSERT_TRUE (other.ReadSettingsFile (file).wasOk());
    const auto after = other.GetSettings().GetContents();
    for (const auto& [id, values] : before.items)
    {
        // Parameters count from 1 and the array from 0, hence the minus one. An item without a
        // number is not written, so there is nothing to compare.
        if (values[Settings::num - 1] == Settings::noValue)
            continue;
        // A value still unset is expected back as 0, so the round trip is exact only for values
        // that were set. `at` throws if the item is missing, so a lost item fails the test as
        // well.
        for (int p = 0; p < Settings::parameterCount; ++p)
            EXPECT_EQ (after.items.at (id)[(size_t) p], values[(size_t) p] == Settings::noValue ? 0 : values[(size_t) p])
                << "item " << id << " parameter " << p + 1;
    }
    EXPECT_EQ (after.globals, before.globals);
}

TEST_F (SettingsFileTest, ADamagedFileIsRefusedWithAReasonAndTheModelKept)
{
    // Most cases put a valid row for item 3 with mode 9 ahead of the fault. A fresh item has mode
    // 1, so a reader that stored rows as it went would leave the 9 behind. In "global" the fault
    // comes after the items, so the globals must be checked too before anything is stored. For a
    // bad value the reason names the attribute; for broken XML it says so.
    const struct
    {
        const char* name;
        juce::String text;
        const char* reason;
    } cases[] = {
        { "not-xml", "this is no settings file", "not well-formed" },
        { "cut", "<Settings><Items><Item ID=\"3\" Mode=\"9\"/><Item ID=\"4\"", "not well-formed" },
        { "word", "<Settings><Items><Item ID=\"3\" Mode=\"9\"/><Item ID=\"4\" Chan=\"abc\"/></Items></Settings>", "Chan" },
        { "wide", "<Settings><Items><Item ID=\"3\" Mode=\"9\"/><Item ID=\"4\" MaxMSB=\"300\"/></Items></Settings>", "MaxMSB" },
        { "negative", "<Settings><Items><Item ID=\"4\" Num=\"-3\"/></Items></Settings>", "Num" },
        { "global", "<Settings><Items><Item ID=\"3\" Mode=\"9\"/></Items><Globals CurveKnobAccel=\"1e9\"/></Settings>", "CurveKnobAccel" },
        { "empty", "", "not well-formed" },
    };
    // The default is 0, so a 2 that survives shows that a refused file does not reset the curves
    // either.
    link.GetSettings().SetGlobal (Settings::knobAccelerationCurve, 2);
    // One copy serves all the cases, as none of them may change the model.
    const auto before = link.GetSettings().GetContents();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const juce::Result read = link.ReadSettingsFile (WriteText (std::string (c.name) + ".vxmini", c.text));
        ASSERT_TRUE (read.failed());
        EXPECT_TRUE (read.getErrorMessage().contains (c.reason)) << read.getErrorMessage();
        const auto after = link.GetSettings().GetContents();
        EXPECT_EQ (after.items, before.items);
        EXPECT_EQ (after.globals, before.globals);
    }
}

TEST_F (SettingsFileTest, MissingFilesFoldersAndHugeFilesAreRefused)
{
    const auto before = link.GetSettings().GetContents();
    EXPECT_TRUE (link.ReadSettingsFile (FileIn ("missing.vxmini")).failed());
    // A folder does exist at its path, so a check for existence alone would let it through to the
    // reader.
    const juce::File folder = FileIn ("folder.vxmini");
    ASSERT_TRUE (folder.createDirectory());
    EXPECT_TRUE (link.ReadSettingsFile (folder).failed());
    // The text is well-formed XML and 36 characters over the limit, 17 before the blanks and 19
    // after them, so its size is the only reason to refuse it.
    const juce::String huge = "<Settings><Items>" + juce::String::repeatedString (" ", (int) VexelMiniSettingsFile::maximumFileSize) + "</Items></Settings>";
    EXPECT_TRUE (link.ReadSettingsFile (WriteText ("huge.vxmini", huge)).failed());
    EXPECT_EQ (link.GetSettings().GetContents().items, before.items);

    // Writing over a folder fails, says so, and leaves the folder.
    EXPECT_TRUE (link.WriteSettingsFile (folder).failed());
    EXPECT_TRUE (folder.isDirectory());
}
