// The browser's settings file and its pages' filter state: what is written
// for the tags and "(all)" buttons that are on, what a restore clicks, and a
// settings file read back after a damaged one.

#include "VXD/gui/browser/BrowserFilterState.h"
#include "VXD/gui/browser/BrowserSettingsFile.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using Kind = BrowserFilterState::Kind;
using Entry = BrowserFilterState::Entry;

namespace
{
/** The element's children as "tag(name)" texts, nested in brackets. */
juce::String Shape (const juce::XmlElement& element)
{
    // Recursion keeps the children in document order, so one string comparison checks tags, names,
    // nesting and order at once.
    juce::String text = element.getTagName();
    if (element.hasAttribute ("name"))
        text << "(" << element.getStringAttribute ("name") << ")";
    if (element.getNumChildElements() > 0)
    {
        juce::StringArray children;
        for (const auto* child : element.getChildIterator())
            children.add (Shape (*child));
        text << "[" << children.joinIntoString (" ") << "]";
    }
    return text;
}

/** The project page's entries: two tags on in column 0, none in column 1, "Factory (all)" on, one tag in column 6. */
std::vector<Entry> ProjectPage()
{
    // An entry holds its number, kind, whether it is saved, and its rows; a row holds its text,
    // whether it has a button, and whether it is on. Number 5 is left out, so the entry numbered 6
    // sits at index 5 of the vector.
    return {
        { 0, Kind::column, true, { { "Acid", true, true }, { "Dub", true, false }, { "Electro", true, true } } },
        { 1, Kind::column, true, { { "A", true, false }, { "B", true, false } } },
        { 2, Kind::allButton, true, { { "Factory (all)", true, true } } },
        { 3, Kind::allButton, true, { { "User (all)", true, false } } },
        { 4, Kind::clearButton, true, { { "Clear (all)", true, false } } },
        { 6, Kind::column, true, { { "Hard", true, true } } },
    };
}

class BrowserSettingsFileTest : public ::testing::Test
{
protected:
    // Declared before the file, whose path is built from it. A fresh folder means each test starts
    // with no settings file.
    juce::File folder { vexel_test::FreshTestFolder().string() };
    juce::File file = folder.getChildFile (BrowserSettingsFile::fileName);
};
} // namespace

TEST (BrowserFilterStateTest, TheCounterNamesRunAcrossEntriesAndClearAllIsNeverWritten)
{
    // Acid is 0, Electro 1, Factory 2 and Hard 3: the counter does not start again at each entry.
    // Entries 1 and 3 have nothing on and still get an empty element, while the clear button gets
    // none.
    const auto state = BrowserFilterState::Build (ProjectPage());
    EXPECT_EQ (Shape (*state), "active_buttons[0[0(Acid) 1(Electro)] 1 2[2(Factory (all))] 3 6[3(Hard)]]");
}

TEST (BrowserFilterStateTest, UnsavedEntriesAndRowsWithoutAButtonWriteNothing)
{
    std::vector<Entry> instrumentPage = ProjectPage();
    // Index 5 is the entry numbered 6. This has to come before the insertion below, which moves
    // that entry to index 6.
    instrumentPage[5].saved = false;                 // the "Drum" column
    instrumentPage[0].rows[0].exists = false;        // scrolled out of view
    // Inserted ahead of the unsaved column, so the entries stay in number order.
    instrumentPage.insert (instrumentPage.begin() + 5, { 5, Kind::column, true, { { "Sample", true, true } } });
    const auto state = BrowserFilterState::Build (instrumentPage);
    // Rows that are skipped use up no counter: with Acid gone, Electro becomes 0, Factory 1 and
    // Sample 2.
    EXPECT_EQ (Shape (*state), "active_buttons[0[0(Electro)] 1 2[1(Factory (all))] 3 5[2(Sample)]]");
}

TEST (BrowserFilterStateTest, ARestoreClicksTheSavedTagsInOrderAndDropsTheVanishedOnes)
{
    const auto saved = BrowserFilterState::Build (ProjectPage());
    auto now = ProjectPage();
    // The saved copy was built before this loop, so it still holds the names while the current
    // page has nothing on.
    for (auto& entry : now)
        for (auto& row : entry.rows)
            row.on = false;
    now[0].rows[0].text = "Ambient"; // "Acid" is no longer offered
    // A second row with the same name, to show that one saved tag leads to one click and not two.
    now[0].rows.push_back ({ "Electro", true, false });
    now[5].rows[0].exists = false;   // "Hard" has no button now
    // Electro was saved under counter 1 but is clicked at row 2, so rows are matched by their text
    // and not by the saved number.
    EXPECT_EQ (BrowserFilterState::ClicksToRestore (*saved, now), (std::vector<std::pair<int, int>> { { 0, 2 }, { 2, 0 } }))
        << "the first row of the name, the \"(all)\" button by its text";

    juce::XmlElement foreign ("active_buttons");
    // "Factory (all)" is filed under entry 3, whose button reads "User (all)", so the text does
    // not match. Entry 4's text does match, and it is still not clicked because its kind is the
    // clear button.
    foreign.createNewChildElement ("3")->createNewChildElement ("0")->setAttribute ("name", "Factory (all)");
    foreign.createNewChildElement ("4")->createNewChildElement ("1")->setAttribute ("name", "Clear (all)");
    EXPECT_TRUE (BrowserFilterState::ClicksToRestore (foreign, now).empty()) << "another button's text, and never Clear";
}

TEST_F (BrowserSettingsFileTest, ValuesAreElementsThatComeBackAsTheyWereWritten)
{
    {
        // A file that does not exist yet counts as readable with empty values; only a file that is
        // there and cannot be used clears the flag.
        BrowserSettingsFile settings (file);
        EXPECT_FALSE (settings.Exists());
        EXPECT_TRUE (settings.WasReadable());
        EXPECT_EQ (settings.GetWindowPosition(), "");
        EXPECT_EQ (settings.CopySavedPageElement ("project_properties"), nullptr);
        settings.SetWindowPosition ("120 80 900 600");
        juce::XmlElement all (BrowserSettingsFile::allPropertiesTag);
        auto* project = all.createNewChildElement ("project_properties");
        // The parent element takes ownership of the child, hence the release from the unique
        // pointer.
        project->addChildElement (BrowserFilterState::Build (ProjectPage()).release());
        project->createNewChildElement ("last_selected_preset")->setAttribute ("name", "Analog Heat");
        // The disk page's favourites are attributes named "0", "1", ...: the file stays readable with them.
        auto* favourites = all.createNewChildElement ("Sample_properties")->createNewChildElement ("Tree_properties")
                               ->createNewChildElement ("Fav_Directories");
        // An XML name may not begin with a digit under the standard, so these attributes, like the
        // numbered elements under active_buttons, need a reader that accepts them.
        favourites->setAttribute ("0", "/samples/drums");
        favourites->setAttribute ("1", "/samples/loops");
        settings.SetXmlValue (BrowserSettingsFile::browserPropertiesKey, all);
        ASSERT_TRUE (settings.Save());
    }
    const juce::String text = file.loadFileAsString();
    // The value is a child element of VALUE, not an attribute on it, and the two checks on the
    // text pin that layout.
    EXPECT_TRUE (text.contains ("<VALUE name=\"Window position\">")) << text;
    EXPECT_TRUE (text.contains ("<last_window_position position=\"120 80 900 600\"/>")) << text;

    // A second object on the same path, so the values below come from the disk and not from the
    // first object's memory.
    BrowserSettingsFile again (file);
    EXPECT_TRUE (again.WasReadable());
    EXPECT_EQ (again.GetWindowPosition(), "120 80 900 600");
    const auto page = again.CopySavedPageElement ("project_properties");
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (Shape (*page), "project_properties[active_buttons[0[0(Acid) 1(Electro)] 1 2[2(Factory (all))] 3 6[3(Hard)]] "
                              "last_selected_preset(Analog Heat)]");
    // A page that was not among the saved properties gives null, which callers must tell apart
    // from an empty element.
    EXPECT_EQ (again.CopySavedPageElement ("instrument_properties"), nullptr);
    const auto disk = again.CopySavedPageElement ("Sample_properties");
    ASSERT_NE (disk, nullptr);
    const auto* restored = disk->getChildByName ("Tree_properties")->getChildByName ("Fav_Directories");
    ASSERT_NE (restored, nullptr);
    EXPECT_EQ (restored->getStringAttribute ("1"), "/samples/loops");
}

TEST_F (BrowserSettingsFileTest, ADamagedFileGivesDefaultsAndStaysUntilAGoodOneReplacesIt)
{
    // One sample for each way to fail: closing tags missing, no markup, well-formed XML under the
    // wrong root, and a UTF-16 byte-order mark in front of 8-bit text. The first and third contain
    // a position that must not leak into the result.
    const char* damaged[] = {
        "<PROPERTIES><VALUE name=\"Window position\"><last_window_position position=\"1 2 3 4\"/>", // cut short
        "not xml at all",
        "<OTHER><VALUE name=\"Window position\"><last_window_position position=\"1 2 3 4\"/></VALUE></OTHER>",
        "\xff\xfe<PROPERTIES/>",
    };
    for (const char* bytes : damaged)
    {
        // None of the samples contains a zero byte, so strlen gives the full length to write.
        ASSERT_TRUE (file.replaceWithData (bytes, std::strlen (bytes)));
        {
            BrowserSettingsFile settings (file);
            EXPECT_FALSE (settings.WasReadable()) << bytes;
            EXPECT_EQ (settings.GetWindowPosition(), "") << bytes;
            EXPECT_EQ (settings.CopySavedPageElement ("project_properties"), nullptr);
            // The bytes are read back while the settings object is alive, to show that opening a
            // damaged file does not overwrite it.
            juce::MemoryBlock kept;
            file.loadFileAsData (kept);
            EXPECT_EQ (kept.toString(), juce::String::fromUTF8 (bytes)) << "the damaged file is kept while nothing replaces it";
            settings.SetWindowPosition ("5 6 700 500");
            ASSERT_TRUE (settings.Save());
        }
        // The object that saved is gone by now, so this one has only the file to go by.
        BrowserSettingsFile replaced (file);
        EXPECT_TRUE (replaced.WasReadable());
        EXPECT_EQ (replaced.GetWindowPosition(), "5 6 700 500");
    }

    // A save that cannot be written keeps the file there.
    const juce::File blocked = folder.getChildFile ("blocked");
    // A folder at the settings path stands in for a write that fails, since a file cannot take its
    // place.
    ASSERT_TRUE (blocked.createDirectory());
    BrowserSettingsFile onFolder (blocked);
    onFolder.SetWindowPosition ("1 1 1 1");
    EXPECT_FALSE (onFolder.Save());
    EXPECT_TRUE (blocked.isDirectory());
}
