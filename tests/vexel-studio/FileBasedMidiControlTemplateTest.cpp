/*
 * Takes a template document through saving, loading and the questions a user is asked on the way,
 * using files in a test folder and scripted answers in place of dialogs. Each test marks a
 * document with a number in one knob record, runs a save or a load, and checks four things that
 * must agree afterwards: the number, the bound file, the changed flag and the message boxes shown.
 * Answers have to be queued before the call that opens the dialog.
 */
#include "vexel-studio/FileBasedMidiControlTemplate.h"
#include "vexel-studio/TemplateDocumentDialogs.h"
#include "vexel-studio/TemplateFileFormat.h"

#include "tests/support/ScopedTemporaryFolder.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

using namespace NORVELL_STUDIO;

namespace
{
juce::File Folder (const std::string& name = {})
{
    return juce::File (vexel_test::FreshTestFolder (name).string());
}

// Holds the folder and the scripted dialogs; the tests create their own documents, since several
// need a second one to write or to read back.
class FileBasedMidiControlTemplateTest : public ::testing::Test
{
protected:
    FileBasedMidiControlTemplateTest() : folder (Folder()), scope (dialogs) {}

    /** A change every test can look for after a load or a save. */
    static void Edit (FileBasedMidiControlTemplate& document, int number)
    {
        // Edit and NumberOf must use the same knob and record, or the tests would look for their
        // mark in the wrong place.
        auto& record = *document.GetKnob (31).GetRecord (0);
        record.messageType = 2;
        record.SetNumber (number);
        // Writing record fields does not tell the document anything, so the flag is raised by
        // hand.
        document.changed();
    }

    static int NumberOf (FileBasedMidiControlTemplate& document) { return document.GetKnob (31).GetRecord (0)->GetNumber(); }

    juce::ScopedJuceInitialiser_GUI toolkit;
    juce::File folder;
    vexel_test::ScriptedDialogService dialogs;
    // Declared after dialogs, which it refers to, so the scope ends before the scripted service is
    // destroyed.
    platform::ScopedDialogService scope;
};
} // namespace

TEST_F (FileBasedMidiControlTemplateTest, SaveAndLoadGiveTheSameTemplate)
{
    const juce::File file = folder.getChildFile ("live.vmc");
    {
        // The writing document lives only in this block, so the reader below can get the number
        // from nowhere but the file.
        FileBasedMidiControlTemplate document;
        EXPECT_EQ (document.getFile(), juce::File()) << "bound to no file at first";
        Edit (document, 74);
        EXPECT_TRUE (document.hasChangedSinceSaved());
        ASSERT_TRUE (document.SaveTo (file).wasOk());
        EXPECT_FALSE (document.hasChangedSinceSaved());
        EXPECT_EQ (document.getFile(), file);
        EXPECT_EQ (file.getSize(), TemplateFileFormat::fileSize);
    }
    FileBasedMidiControlTemplate reader;
    // The two flags switch off the failure message and the wait cursor; the result alone tells how
    // the load went.
    ASSERT_TRUE (reader.loadFrom (file, false, false).wasOk());
    EXPECT_EQ (NumberOf (reader), 74);
    EXPECT_EQ (reader.getFile(), file);
    EXPECT_FALSE (reader.hasChangedSinceSaved());
    juce::MemoryBlock stored;
    ASSERT_TRUE (file.loadFileAsData (stored));
    EXPECT_TRUE (reader.GetTemplateBytes() == stored) << "a loaded file writes back byte for byte";
}

TEST_F (FileBasedMidiControlTemplateTest, ABadFileIsRefusedWithAMessageAndTheOpenDocumentKept)
{
    const juce::File good = folder.getChildFile ("good.vmc");
    FileBasedMidiControlTemplate document;
    Edit (document, 20);
    ASSERT_TRUE (document.SaveTo (good).wasOk());
    // 33 is in memory only, while the file holds 20. The number therefore tells a kept document
    // from one that was quietly loaded again from its old file.
    Edit (document, 33); // unsaved

    juce::MemoryBlock bytes;
    ASSERT_TRUE (good.loadFileAsData (bytes));
    // Four ways to fail: a file cut to its first 1200 bytes, one with no bytes, a folder with a
    // template's name, and a path that was never created.
    const juce::File cut = folder.getChildFile ("cut.vmc");
    ASSERT_TRUE (cut.replaceWithData (bytes.getData(), 1200));
    const juce::File empty = folder.getChildFile ("empty.vmc");
    ASSERT_TRUE (empty.create());
    const juce::File aFolder = folder.getChildFile ("folder.vmc");
    ASSERT_TRUE (aFolder.createDirectory());
    const juce::File missing = folder.getChildFile ("missing.vmc");

    for (const auto& bad : { cut, empty, aFolder, missing })
    {
        // Cleared on each round so that box 0 below belongs to the current file.
        dialogs.messageBoxes.clear();
        dialogs.fileAnswers.push_back (bad);
        const juce::Result result = TemplateDocumentDialogs::LoadFromUserSpecifiedFile (document);
        EXPECT_TRUE (result.failed()) << bad.getFileName();
        // Asserted, because the next lines index the list. Exactly one box also rules out a
        // failure that is reported twice.
        ASSERT_EQ (dialogs.messageBoxes.size(), 1u) << bad.getFileName();
        EXPECT_EQ (dialogs.messageBoxes[0].title, "Failed to open file...");
        // The box must pass on the same reason that the caller gets in the result, not just a
        // general title.
        EXPECT_TRUE (dialogs.messageBoxes[0].message.contains (result.getErrorMessage()));
        EXPECT_EQ (NumberOf (document), 33) << bad.getFileName();
        // A refused load must not bind the document to the bad path, or the next save would go
        // there.
        EXPECT_EQ (document.getFile(), good) << bad.getFileName();
        EXPECT_TRUE (document.hasChangedSinceSaved()) << bad.getFileName();
    }
    EXPECT_TRUE (dialogs.messageBoxes.empty() ? false : dialogs.messageBoxes[0].message.isNotEmpty());
}

TEST_F (FileBasedMidiControlTemplateTest, AFailedSaveSaysSoAndStaysUnsaved)
{
    const juce::File good = folder.getChildFile ("kept.vmc");
    FileBasedMidiControlTemplate document;
    Edit (document, 10);
    ASSERT_TRUE (document.SaveTo (good).wasOk());
    Edit (document, 11);

    // A folder that is a file cannot take the new file.
    const juce::File blocker = folder.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    const juce::File impossible = blocker.getChildFile ("new.vmc");
    // Saved directly first, without dialogs: the failure comes back as a result, the flag stays
    // set and the document stays bound to its old file.
    const juce::Result direct = document.SaveTo (impossible);
    EXPECT_TRUE (direct.failed());
    EXPECT_TRUE (document.hasChangedSinceSaved());
    EXPECT_EQ (document.getFile(), good);

    // The same path again, now as the answer to a file chooser. This time the failure must also
    // reach the user, in a single box.
    dialogs.fileAnswers.push_back (impossible);
    EXPECT_EQ (TemplateDocumentDialogs::SaveAsInteractive (document, true), juce::FileBasedDocument::failedToWriteToFile);
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].title, "Error writing to file...");
    EXPECT_TRUE (document.hasChangedSinceSaved());

    // A bound file beside which nothing can be written (even by root): Save says so.
    const juce::File unwritable ("/proc/self/status");
    // The path exists on Linux only; elsewhere the test stops here and does not go on to a save
    // that might fail for some other reason.
    ASSERT_TRUE (unwritable.existsAsFile());
    document.setFile (unwritable);
    // Drops the box from the attempt above, so the count of one below belongs to Save alone.
    dialogs.messageBoxes.clear();
    EXPECT_FALSE (document.Save());
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].title, "Error writing to file...");
    EXPECT_TRUE (document.hasChangedSinceSaved());
    EXPECT_EQ (document.getFile(), unwritable);
}

TEST_F (FileBasedMidiControlTemplateTest, TheSaveQuestionDecidesWhetherOpenGoesOn)
{
    const juce::File other = folder.getChildFile ("other.vmc");
    {
        // A separate document writes 99, so a later 99 in the document under test can only have
        // come from this file.
        FileBasedMidiControlTemplate writer;
        Edit (writer, 99);
        ASSERT_TRUE (writer.SaveTo (other).wasOk());
    }
    FileBasedMidiControlTemplate document;
    Edit (document, 5);

    // Cancel: no chooser, nothing loaded.
    dialogs.messageBoxAnswers.push_back (TemplateDocumentDialogs::cancelAnswer);
    // Queued although Cancel must not open a chooser. The answer is therefore still waiting and
    // serves the Discard step below, which queues none of its own.
    dialogs.fileAnswers.push_back (other);
    EXPECT_TRUE (TemplateDocumentDialogs::OpenAfterSaveQuestion (document).failed());
    EXPECT_TRUE (dialogs.fileChoosers.empty());
    EXPECT_EQ (NumberOf (document), 5);
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].title, "Closing document...");

    // Discard: the chosen file is loaded, nothing is written.
    dialogs.messageBoxAnswers.push_back (TemplateDocumentDialogs::discardAnswer);
    // The edit with number 5 is given up: 99 replaces it, and the document is now bound to the
    // chosen file with nothing unsaved, which the last step relies on.
    EXPECT_TRUE (TemplateDocumentDialogs::OpenAfterSaveQuestion (document).wasOk());
    EXPECT_EQ (NumberOf (document), 99);
    EXPECT_EQ (document.getFile(), other);

    // Unchanged: no question at all.
    dialogs.messageBoxes.clear();
    dialogs.fileAnswers.push_back (juce::File());
    // With no answer queued, the chooser counts as cancelled. Open then fails for that reason
    // alone, and the empty list of boxes shows that no save question came first.
    dialogs.fileAnswers.clear();
    EXPECT_TRUE (TemplateDocumentDialogs::OpenAfterSaveQuestion (document).failed()) << "the chooser was cancelled";
    EXPECT_TRUE (dialogs.messageBoxes.empty());
}

// The extension has to be added before the check for an existing file. Otherwise "set" would look
// free and "set.vmc" would be replaced without a question.
TEST_F (FileBasedMidiControlTemplateTest, SaveAsAddsTheExtensionAndAsksBeforeReplacingThatFile)
{
    FileBasedMidiControlTemplate document;
    Edit (document, 42);
    const juce::File existing = folder.getChildFile ("set.vmc");
    // A short text that is not a template, so its content and size show whether the file was
    // replaced.
    ASSERT_TRUE (existing.replaceWithText ("old"));

    dialogs.fileAnswers.push_back (folder.getChildFile ("set"));
    dialogs.messageBoxAnswers.push_back (0); // Cancel at "File already exists"
    EXPECT_EQ (TemplateDocumentDialogs::SaveAsInteractive (document, true), juce::FileBasedDocument::userCancelledSave);
    EXPECT_EQ (existing.loadFileAsString(), "old");

    dialogs.fileAnswers.push_back (folder.getChildFile ("set"));
    dialogs.messageBoxAnswers.push_back (1); // Overwrite
    EXPECT_EQ (TemplateDocumentDialogs::SaveAsInteractive (document, true), juce::FileBasedDocument::savedOk);
    EXPECT_EQ (existing.getSize(), TemplateFileFormat::fileSize);
    // The document is bound to the name with the extension, not to the one that was typed.
    EXPECT_EQ (document.getFile(), existing);
}

TEST_F (FileBasedMidiControlTemplateTest, TheDefaultsPassThroughTheFormatWithoutAFile)
{
    // In place before the temp directory is looked up on the next line.
    const vexel_test::ScopedTemporaryFolder scopedTemporary (vexel_test::FreshTestFolder ("temporary"));
    const juce::File temporary = juce::File::getSpecialLocation (juce::File::tempDirectory);
    const juce::File fixedName = temporary.getChildFile ("default_vexel_midi_template");
    // State and time are noted beforehand and compared afterwards, so the check holds whether or
    // not such a file was there to begin with.
    const bool existed = fixedName.exists();
    const juce::Time before = fixedName.getLastModificationTime();
    FileBasedMidiControlTemplate document;
    EXPECT_TRUE (document.LoadTemplateFile().wasOk());
    EXPECT_EQ (fixedName.exists(), existed);
    EXPECT_EQ (fixedName.getLastModificationTime(), before);
    // The spaces around the title are part of the expected text.
    EXPECT_EQ (document.getDocumentTitle(), " New Template  ");
    EXPECT_TRUE (FileBasedMidiControlTemplate::GetPropertiesFile().existsAsFile());
    // The properties file has to exist but stay empty.
    EXPECT_EQ (FileBasedMidiControlTemplate::GetPropertiesFile().getSize(), 0);
}
