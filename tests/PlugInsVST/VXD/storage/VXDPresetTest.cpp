/*
 * Checks how projects live on disk: where a save puts the file, what a copy or a move takes along,
 * and which pieces one project can load from another. The fixture supplies a library folder with a
 * User and a Factory bank, a fake owner that records notices, and a fake chunk that supplies the
 * data part and logs calls. A typical test stores a project through Saved, changes it, runs one
 * operation and then opens the file with a second VXDPreset, so that the result comes from the
 * disk and not from the first object's memory.
 */
#include "PresetTestFakes.h"
#include "StorageTestFolder.h"

#include "VXD/storage/VXDPreset.h"

#include <gtest/gtest.h>

#include <set>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
/** A library folder of the test's own, with projects saved into it. */
class VXDPresetTest : public ::testing::Test
{
protected:
    juce::File Library() const { return folders.Get ("Library"); }
    juce::File User() const { return Library().getChildFile ("User"); }
    juce::File Factory() const { return Library().getChildFile ("Factory"); }

    /** A project saved as <library>/<bank>/<name>/<name>.dat (or at `file`). */
    std::unique_ptr<VXDPreset> Saved (const juce::String& id, const juce::String& name, const juce::String& bank,
                                      juce::File file = {})
    {
        // Id, name and bank are set before the save, because the header and the default path are
        // made from them.
        auto project = std::make_unique<VXDPreset> (&owner, Library());
        project->SetId (id);
        project->Rename (name);
        // The qualified call picks the base class's setter, whatever VXDPreset itself would do
        // with this key.
        project->NorvellPreset::SetAttribute (NorvellPreset::factoryUserKey, bank, false);
        if (file == juce::File())
            file = VXDPreset::ProjectFile (Library(), bank, name);
        // EXPECT and not ASSERT: a gtest ASSERT returns without a value, which does not compile in
        // a function that returns one. After a failed save the test therefore goes on with the
        // project.
        EXPECT_TRUE (project->SaveAs (&chunk, file));
        return project;
    }

    /** Every file below the test's folder, relative to it. */
    std::set<std::string> FilesBelow (const juce::File& folder) const
    {
        // Only files are listed, so an empty folder left behind does not show up. The set makes
        // the order in which the file system hands out entries irrelevant.
        std::set<std::string> files;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
            files.insert (entry.getFile().getRelativePathFrom (folder).toStdString());
        return files;
    }

    // Declared first and so destroyed last, after the owner and the chunk.
    ScopedTestFolders folders;
    FakePresetOwner owner;
    FakeProjectChunk chunk;
};
} // namespace

// Runs names and banks that could lead out of the library through a real save and compares the
// resulting path. A bank other than User or Factory ends up in Factory, and an empty name becomes
// "Untitled".
TEST_F (VXDPresetTest, ASaveNamesTheFolderAndFileAfterTheProjectConfinedToItsBank)
{
    struct Case
    {
        const char* name;
        const char* bank;
        const char* relative;
    };
    // Separators and control characters become underscores. In "../../escape" the dots may stay,
    // because ".._.._escape" is a single folder name; a bare ".." would still mean the parent
    // folder, so there both dots are replaced.
    const Case cases[] = {
        { "Kick", "User", "User/Kick/Kick.dat" },
        { "Kick", "Factory", "Factory/Kick/Kick.dat" },
        { "Kick", "../../elsewhere", "Factory/Kick/Kick.dat" },
        { "AC\\DC", "User", "User/AC_DC/AC_DC.dat" },
        { "../../escape", "User", "User/.._.._escape/.._.._escape.dat" },
        { "..", "User", "User/__/__.dat" },
        { "", "User", "User/Untitled/Untitled.dat" },
        { "tab\tand\nline", "User", "User/tab_and_line/tab_and_line.dat" },
    };
    for (const auto& c : cases)
    {
        VXDPreset project (&owner, Library());
        project.Rename (c.name);
        project.NorvellPreset::SetAttribute (NorvellPreset::factoryUserKey, c.bank, false);
        // Cleared after the rename and the bank change, so that the single "saved" expected below
        // comes from the save.
        owner.notices.clear();
        ASSERT_TRUE (project.Save (&chunk, true)) << c.name;
        EXPECT_EQ (project.GetFile(), Library().getChildFile (c.relative)) << c.name;
        EXPECT_TRUE (project.GetFile().existsAsFile()) << c.name;
        EXPECT_FALSE (project.IsModified()) << c.name;
        EXPECT_EQ (owner.notices, std::vector<std::string> { "saved" }) << c.name;
        // Two of the cases end at Factory/Kick/Kick.dat. Without the clean-up the second would
        // meet the first one's file, and the check for leftovers after the loop would fail.
        project.GetFile().getParentDirectory().deleteRecursively();
    }
    EXPECT_EQ (FilesBelow (folders.Get ("")), std::set<std::string>()) << "nothing was written outside the library";
    // FilesBelow does not see empty folders, so the folder itself is looked for as well.
    EXPECT_FALSE (folders.Get ("elsewhere").exists());

    // A very long name is cut to a file name the file system takes.
    VXDPreset longName (&owner, Library());
    // The letter takes two bytes in UTF-8, so the name has 300 characters but 600 bytes. A cut at
    // 255 characters would still leave 510 bytes, which is why the check counts bytes, with the
    // extension included.
    longName.Rename (juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 300));
    ASSERT_TRUE (longName.Save (&chunk, false));
    EXPECT_LE (longName.GetFile().getFileName().getNumBytesAsUTF8(), 255u);
}

// Two promises of Save: a rename onto a name that is taken leaves the other project's file
// untouched, and a write that fails leaves the old file readable with its old content.
TEST_F (VXDPresetTest, ASaveNeverWritesOverAnotherProjectsFileAndAFailedSaveKeepsTheOldOne)
{
    const auto other = Saved ("U_other", "Kick", "User");
    // The bytes are taken before the second project exists; the comparison further down needs the
    // state from before its save.
    const juce::MemoryBlock otherBytes = [&] { juce::MemoryBlock b; other->GetFile().loadFileAsData (b); return b; }();

    // Another record of the same name in another folder: it stays where it is.
    auto project = Saved ("U_mine", "Mine", "User", User().getChildFile ("nested").getChildFile ("mine.dat"));
    // By its new name the project would belong at User/Kick/Kick.dat, which U_other holds. The
    // save has to go to the project's present file instead.
    project->Rename ("Kick");
    ASSERT_TRUE (project->Save (&chunk, false));
    EXPECT_EQ (project->GetFile(), User().getChildFile ("nested").getChildFile ("mine.dat"));
    juce::MemoryBlock now;
    other->GetFile().loadFileAsData (now);
    EXPECT_EQ (now, otherBytes);

    // A save that fails is reported and leaves the file and the flag as they were.
    project->SetAttribute ("Kit", "Changed", true);
    chunk.refuseWrites = true;
    owner.notices.clear();
    const juce::File file = project->GetFile();
    EXPECT_FALSE (project->Save (&chunk, true));
    chunk.refuseWrites = false;
    EXPECT_TRUE (project->IsModified());
    EXPECT_TRUE (owner.notices.empty()) << "a failed save is not told as saved";
    // No owner and a given path: this object knows nothing but what the file tells it.
    VXDPreset reread (nullptr, file, true);
    ASSERT_TRUE (reread.ReadFile (&chunk));
    // The file was last written before "Kit" was set. An empty value together with the intact data
    // part shows that the failed save replaced neither half.
    EXPECT_EQ (reread.GetAttribute ("Kit"), "");
    EXPECT_EQ (chunk.read.toString(), "the data part");
}

// MakeUserCopy has to find a free folder, give a new id, switch the bank to User and bring the
// author image along, while the source stays in place.
TEST_F (VXDPresetTest, AUserCopyGetsItsOwnFolderANewIdAndTheAuthorImage)
{
    auto source = Saved ("F_1", "Groove", "Factory");
    source->SetTrackAttribute (3, "Drum", "Clap", false);
    ASSERT_TRUE (source->GetFolder().getChildFile ("face.png").replaceWithText ("png bytes"));
    source->NorvellPreset::SetAttribute ("PresetAuthorImage", "face.png", false);
    // Saved wrote the file before these attributes were set, so the header is written again to
    // carry them.
    ASSERT_TRUE (source->RewriteHeader());
    ASSERT_TRUE (User().getChildFile ("Groove").createDirectory()); // a folder of that name is taken

    owner.notices.clear();
    auto copy = source->MakeUserCopy (User(), "Groove");
    ASSERT_NE (copy, nullptr);
    auto* project = dynamic_cast<VXDPreset*> (copy.get());
    ASSERT_NE (project, nullptr);
    // Only the folder gets the suffix: User/Groove exists, if empty, so the copy goes to Groove_2
    // while its file is still called Groove.dat.
    EXPECT_EQ (copy->GetFile(), User().getChildFile ("Groove_2").getChildFile ("Groove.dat"));
    EXPECT_TRUE (copy->GetId().startsWith ("U_"));
    // The second copy is made straight after the first, so an id taken from the clock alone could
    // come out the same.
    EXPECT_NE (copy->GetId(), source->MakeUserCopy (User(), "Again")->GetId()) << "two copies in one millisecond differ";
    EXPECT_TRUE (copy->IsUser());
    // The copy counts as modified although its file is already on disk.
    EXPECT_TRUE (copy->IsModified());
    EXPECT_EQ (project->GetTrackAttribute (3, "Drum"), "Clap");
    EXPECT_EQ (copy->GetFolder().getChildFile ("face.png").loadFileAsString(), "png bytes");

    // The copy's file holds the copy's header and the source's data part.
    VXDPreset reread (nullptr, copy->GetFile(), true);
    ASSERT_TRUE (reread.ReadFile (&chunk));
    EXPECT_EQ (reread.GetId(), copy->GetId());
    EXPECT_EQ (reread.GetAttribute ("Fact_User"), "User");
    EXPECT_EQ (reread.GetAttribute ("PresetAuthorImage"), "face.png");
    EXPECT_EQ (chunk.read.toString(), "the data part");
    EXPECT_EQ (source->GetFolder().getChildFile ("Groove.dat"), source->GetFile()) << "the source stays";
}

// The image name is text read from a project file and can hold a path. MakeUserCopy may copy an
// image that lies in the source folder, but has to pass over a name that leads elsewhere and
// merely keep the text.
TEST_F (VXDPresetTest, AnAuthorImageNameFromAFileIsFollowedOnlyInsideTheProjectFolder)
{
    // This file really exists where the third case points: from Library/Factory/Beat, three steps
    // up lead to the test's own folder. A copy that followed the path would find it and bring it
    // along.
    ASSERT_TRUE (folders.Get ("secret.png").replaceWithText ("not the project's"));
    struct Case
    {
        const char* stored;
        const char* sourceImage; // written into the source folder, or null
        const char* expected;    // the copy's attribute, empty for none
    };
    const Case cases[] = {
        { "face.png", "face.png", "face.png" },
        { "", "Beat.png", "Beat.png" },               // none stored: the project's name
        { "../../../secret.png", nullptr, "../../../secret.png" }, // not followed: the copy keeps the text only
        { "/etc/passwd", nullptr, "/etc/passwd" },
        { "missing.png", nullptr, "missing.png" },
    };
    for (const auto& c : cases)
    {
        auto source = Saved ("F_img", "Beat", "Factory");
        if (c.sourceImage != nullptr)
        {
            ASSERT_TRUE (source->GetFolder().getChildFile (c.sourceImage).replaceWithText ("image"));
        }
        source->NorvellPreset::SetAttribute ("PresetAuthorImage", c.stored, false);
        auto copy = source->MakeUserCopy (User(), "Copy");
        ASSERT_NE (copy, nullptr) << c.stored;
        EXPECT_EQ (copy->GetAttribute ("PresetAuthorImage"), c.expected) << c.stored;
        // The image keeps its file name in the copy, even when it was found by the source's name:
        // "Beat.png" stays "Beat.png" beside Copy.dat.
        std::set<std::string> expectedFiles { "Copy.dat" };
        if (c.sourceImage != nullptr)
            expectedFiles.insert (c.sourceImage);
        EXPECT_EQ (FilesBelow (copy->GetFolder()), expectedFiles) << c.stored;
        // Both folders are removed so that the next case gets User/Copy without a suffix and a
        // source folder without the previous image.
        copy->GetFolder().deleteRecursively();
        source->GetFolder().deleteRecursively();
    }
}

// A move takes the project folder with its samples and writes the new bank into the header. It is
// refused when the target folder exists, when the project is already in that bank, or when its
// bank is unknown.
TEST_F (VXDPresetTest, AProjectFolderMovesBetweenTheBanksWholeAndNeverOverAnother)
{
    auto project = Saved ("U_1", "Mover", "User");
    ASSERT_TRUE (project->GetFolder().getChildFile ("kick.wav").replaceWithText ("sample"));
    ASSERT_TRUE (project->MoveFolderToFactory());
    EXPECT_EQ (project->GetFile(), Factory().getChildFile ("Mover").getChildFile ("Mover.dat"));
    // The full listing shows that both files arrived and that none stayed behind in User.
    EXPECT_EQ (FilesBelow (Library()), (std::set<std::string> { "Factory/Mover/Mover.dat", "Factory/Mover/kick.wav" }));
    EXPECT_EQ (project->GetAttribute ("Fact_User"), "Factory");
    // Read from disk, because the attribute in memory would not show whether the header was
    // written.
    VXDPreset header (nullptr, project->GetFile(), true);
    ASSERT_TRUE (header.ReadHeader());
    EXPECT_EQ (header.GetAttribute ("Fact_User"), "Factory");
    EXPECT_FALSE (project->MoveFolderToFactory()) << "already a factory project";

    // Back, but the place is taken: nothing moves.
    ASSERT_TRUE (User().getChildFile ("Mover").getChildFile ("other.txt").create());
    // The folder in the way holds just a text file and no project, yet that is enough to refuse
    // the move.
    EXPECT_FALSE (project->MoveFolderToUser());
    EXPECT_TRUE (project->GetFile().existsAsFile());
    User().getChildFile ("Mover").deleteRecursively();
    ASSERT_TRUE (project->MoveFolderToUser());
    EXPECT_EQ (FilesBelow (Library()), (std::set<std::string> { "User/Mover/Mover.dat", "User/Mover/kick.wav" }));

    // A project lying in the bank folder itself moves alone, never the whole bank.
    auto loose = Saved ("U_2", "Loose", "User", User().getChildFile ("loose.dat"));
    // The parent folder of this file is the User bank. Moving the parent, as for other projects,
    // would have taken Mover along; the listing below shows it still in User.
    ASSERT_TRUE (loose->MoveFolderToFactory());
    EXPECT_EQ (FilesBelow (Library()), (std::set<std::string> { "User/Mover/Mover.dat", "User/Mover/kick.wav", "Factory/loose.dat" }));

    // A bank the folders do not tell leaves the project where it is.
    auto odd = Saved ("U_3", "Odd", "User");
    // The file does lie in User, but the attribute decides: with an unknown bank both ways of
    // moving are refused.
    odd->NorvellPreset::SetAttribute (NorvellPreset::factoryUserKey, "Elsewhere", false);
    EXPECT_FALSE (odd->MoveFolderToFactory());
    EXPECT_FALSE (odd->MoveToFactory());
    EXPECT_TRUE (odd->GetFile().existsAsFile());
}

// Loads a project, a bank, a pattern, a track and a kit from another project's file. The log of
// the fake chunk shows which call was made, with which arguments and with which data part.
TEST_F (VXDPresetTest, PiecesOfAnotherProjectReachTheChunkInterfaceWithTheirTrackTables)
{
    auto source = Saved ("F_src", "Source", "Factory");
    source->SetTrackAttribute (0, "Drum", "Bass Drum", false);
    source->SetTrackAttribute (5, "Drum", "Clap", false);
    source->SetTrackAttribute (5, "Drum_name", "Big Clap", false);
    ASSERT_TRUE (source->RewriteHeader());

    VXDPreset target (&owner, Library());
    target.SetTrackAttribute (0, "Drum", "Old", false);
    target.SetTrackAttribute (9, "Drum", "Old Nine", false);

    struct Case
    {
        const char* name;
        std::function<bool (VXDPreset&, const NorvellPreset&)> load;
        const char* call;
    };
    // The cases share one target and their order matters, since the table checks after the loop
    // rely on the kit load coming last. The expected text repeats the arguments in the order
    // given, followed by the data part of the source file.
    const Case cases[] = {
        { "project", [&] (VXDPreset& t, const NorvellPreset& s) { return t.LoadProjectFrom (&chunk, s); }, "patterns <the data part>" },
        { "bank", [&] (VXDPreset& t, const NorvellPreset& s) { return t.LoadBankFrom (&chunk, s, 1, 3); }, "bank 1 3 <the data part>" },
        { "pattern", [&] (VXDPreset& t, const NorvellPreset& s) { return t.LoadPatternFrom (&chunk, s, 0, 2, 7, 15); },
          "pattern 0 2 7 15 <the data part>" },
        { "track", [&] (VXDPreset& t, const NorvellPreset& s) { return t.LoadTrackFrom (&chunk, s, 5, 9); }, "track 5 9 <the data part>" },
        { "kit", [&] (VXDPreset& t, const NorvellPreset& s) { return t.LoadKitFrom (&chunk, s); }, "kit <the data part>" },
    };
    for (const auto& c : cases)
    {
        chunk.calls.clear();
        // Cleared before each load, so that the flag seen afterwards was set by that load.
        target.SetModified (false);
        EXPECT_TRUE (c.load (target, *source)) << c.name;
        EXPECT_EQ (chunk.calls, std::vector<std::string> { c.call }) << c.name;
        EXPECT_TRUE (target.IsModified()) << c.name;
    }
    // The track load took track 5's table into track 9; the kit load then took all sixteen.
    EXPECT_EQ (target.GetTrackAttribute (9, "Drum"), "");
    EXPECT_EQ (target.GetTrackAttribute (5, "Drum_name"), "Big Clap");
    EXPECT_EQ (target.GetTrackAttribute (0, "Drum"), "Bass Drum");

    // A fresh target shows the track load by itself, without a kit load that replaces the tables
    // afterwards.
    VXDPreset single (&owner, Library());
    single.SetTrackAttribute (9, "Generator", "Analog", false);
    ASSERT_TRUE (single.LoadTrackFrom (&chunk, *source, 5, 9));
    EXPECT_EQ (single.GetTrackAttribute (9, "Drum"), "Clap");
    EXPECT_EQ (single.GetTrackAttribute (9, "Generator"), "") << "the target track's table is replaced";

    // ResetTrack takes the track first, but the chunk's log shows it last: (9, 2) becomes "reset 2
    // 9".
    ASSERT_TRUE (single.ResetTrack (&chunk, 9, 2));
    EXPECT_EQ (chunk.calls.back(), "reset 2 9");
    EXPECT_EQ (single.GetTrackAttribute (9, "Drum"), "");

    // A missing source file, a damaged one or a track out of range: refused, yet the record is marked.
    VXDPreset missing (nullptr, Library().getChildFile ("missing.dat"), true);
    // Three bytes of text: the file exists, so the refusal has to come from reading its content.
    ASSERT_TRUE (Library().getChildFile ("damaged.dat").replaceWithText ("XML"));
    VXDPreset damaged (nullptr, Library().getChildFile ("damaged.dat"), true);
    chunk.calls.clear();
    for (auto* from : { &missing, &damaged })
    {
        single.SetModified (false);
        EXPECT_FALSE (single.LoadKitFrom (&chunk, *from));
        EXPECT_TRUE (single.IsModified());
    }
    single.SetModified (false);
    // Tracks run from 0 to 15, so 16 and -1 lie just outside at either end. The flag was cleared
    // once for the three calls together.
    EXPECT_FALSE (single.LoadTrackFrom (&chunk, *source, 16, 0));
    EXPECT_FALSE (single.LoadTrackFrom (&chunk, *source, 0, -1));
    EXPECT_FALSE (single.ResetTrack (&chunk, 16, 0));
    EXPECT_TRUE (single.IsModified());
    // The log was last cleared before the missing and the damaged file, so this covers those
    // refusals as well.
    EXPECT_TRUE (chunk.calls.empty());
    EXPECT_EQ (single.GetTrackAttribute (9, "Drum"), "") << "a refused kit load changes no table";
}

// Both parts change a stored project without a full save of its own: SetByGenreVersion writes one
// tag, and UpdateFrom takes over the tables of a copy that was saved separately.
TEST_F (VXDPresetTest, TheLibraryTagAndTheSavedCopysTablesAreWrittenIntoTheHeader)
{
    auto project = Saved ("F_tag", "Tagged", "Factory");
    struct Case
    {
        const char* tag;
        bool on;
        const char* stored;
        bool notified;
    };
    // The cases run in order on one project, each starting from the tag the previous one left.
    // Switching "EDM" off while "DUB" is stored changes nothing and so tells the owner nothing.
    const Case cases[] = {
        { "DUB", true, "DUB", true },
        { "DUB", true, "DUB", false },   // already so
        { "EDM", false, "DUB", false },  // another tag is left alone
        { "DUB", false, "", true },
    };
    for (const auto& c : cases)
    {
        owner.notices.clear();
        project->SetByGenreVersion (c.tag, c.on);
        VXDPreset header (nullptr, project->GetFile(), true);
        header.ReadHeader();
        EXPECT_EQ (header.GetAttribute ("VexelByGenreVersion"), c.stored) << c.tag << c.on;
        EXPECT_EQ (owner.notices.empty(), ! c.notified) << c.tag << c.on;
    }

    // The library record takes the track tables of the saved current copy.
    auto current = project->Clone();
    // Clone hands back the base type, and the track tables are reached through the derived one.
    auto* currentProject = dynamic_cast<VXDPreset*> (current.get());
    currentProject->SetTrackAttribute (7, "Drum_name", "Fresh", false);
    ASSERT_TRUE (currentProject->Save (&chunk, false));
    project->UpdateFrom (*current);
    EXPECT_EQ (project->GetTrackAttribute (7, "Drum_name"), "Fresh");
    VXDPreset header (nullptr, project->GetFile(), true);
    header.ReadHeader();
    EXPECT_EQ (header.GetTrackAttribute (7, "Drum_name"), "Fresh");
}
