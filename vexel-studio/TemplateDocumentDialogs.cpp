/*
 * Asks the user the questions around opening and saving a template and acts on the answers.
 * OpenAfterSaveQuestion settles unsaved changes through SaveIfNeededAndUserAgrees, then
 * LoadFromUserSpecifiedFile lets the user choose a file and loads it. A document with no file yet
 * is saved through SaveAsInteractive. Each dialog is a request filled in here and handed to the
 * DialogService, whose answer decides the next step. A failed load or save is both shown to the
 * user and returned to the caller.
 */
#include "TemplateDocumentDialogs.h"

#include "FileBasedMidiControlTemplate.h"

#include "platform/dialogs/DialogService.h"

namespace NORVELL_STUDIO
{
namespace
{
// Fetched anew for each dialog, so a dialog gets the look and feel that is the default at that
// moment.
juce::LookAndFeel* Look()
{
    return &juce::LookAndFeel::getDefaultLookAndFeel();
}

bool AskToOverwrite (const juce::File& file)
{
    platform::MessageBoxRequest ask;
    ask.icon = juce::MessageBoxIconType::WarningIcon;
    ask.title = "File already exists";
    ask.message = "There's already a file called: " + file.getFullPathName() + "\n\nAre you sure you want to overwrite it?";
    ask.buttons = { { "Overwrite", 1 }, { "Cancel", 0 } };
    ask.lookAndFeel = Look();
    // Only "Overwrite" answers 1; any other result counts as a refusal.
    return platform::DialogService::Get().ShowMessageBox (ask) == 1;
}

/** Where the choosers start: beside the bound file, else in the documents folder. */
juce::File StartingPlace (FileBasedMidiControlTemplate& document)
{
    // A bound file that has since been deleted or moved does not count, and the title is used
    // instead.
    const juce::File bound = document.getFile();
    if (bound.existsAsFile())
        return bound;
    // Characters that a file name cannot hold are dropped, so the title "My/Set" becomes "MySet".
    // A title with nothing left falls back to "unnamed".
    juce::String name = juce::File::createLegalFileName (document.getDocumentTitle().trim());
    if (name.isEmpty())
        name = "unnamed";
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile (name)
        .withFileExtension (FileBasedMidiControlTemplate::fileExtension);
}
} // namespace

juce::FileBasedDocument::SaveResult TemplateDocumentDialogs::SaveIfNeededAndUserAgrees (FileBasedMidiControlTemplate& document)
{
    // For callers savedOk means "go on", so an unchanged document returns it without a question.
    if (! document.hasChangedSinceSaved())
        return juce::FileBasedDocument::savedOk;

    platform::MessageBoxRequest ask;
    ask.icon = juce::MessageBoxIconType::QuestionIcon;
    ask.title = "Closing document...";
    ask.message = "Do you want to save the changes to \"" + document.getDocumentTitle() + "\"?";
    ask.buttons = { { "Save", saveAnswer }, { "Discard changes", discardAnswer }, { "Cancel", cancelAnswer } };
    ask.lookAndFeel = Look();
    switch (platform::DialogService::Get().ShowMessageBox (ask))
    {
        case saveAnswer:
        {
            // An empty file means the document was never bound to one, so the user has to choose a
            // name first.
            const juce::File bound = document.getFile();
            if (bound == juce::File())
                return SaveAsInteractive (document, true);
            // Writing back to the document's own file needs no overwrite question.
            const juce::Result saved = document.SaveTo (bound);
            if (saved.failed())
                ShowSaveError (document, bound, saved);
            return saved.wasOk() ? juce::FileBasedDocument::savedOk : juce::FileBasedDocument::failedToWriteToFile;
        }
        // Nothing is written, yet the result is savedOk, because the user has agreed to lose the
        // changes and the caller may go on.
        case discardAnswer: return juce::FileBasedDocument::savedOk;
        // Any answer but the first two counts as Cancel.
        default: return juce::FileBasedDocument::userCancelledSave;
    }
}

// Puts the save question before the chooser. A failed save stops the opening just as Cancel does,
// so the unsaved changes are not replaced by a loaded document.
juce::Result TemplateDocumentDialogs::OpenAfterSaveQuestion (FileBasedMidiControlTemplate& document)
{
    // Cancel keeps the open document: nothing is chosen and nothing loaded.
    if (SaveIfNeededAndUserAgrees (document) != juce::FileBasedDocument::savedOk)
        return juce::Result::fail ("User cancelled");
    return LoadFromUserSpecifiedFile (document);
}

juce::Result TemplateDocumentDialogs::LoadFromUserSpecifiedFile (FileBasedMidiControlTemplate& document)
{
    platform::FileChooserRequest choose;
    choose.kind = platform::FileChooserRequest::Kind::openFile;
    choose.title = FileBasedMidiControlTemplate::openTitle;
    choose.patterns = FileBasedMidiControlTemplate::filePattern;
    // Only the folder is used, since the starting place may name a file that does not exist.
    choose.initialLocation = StartingPlace (document).getParentDirectory();
    choose.lookAndFeel = Look();
    const auto chosen = platform::DialogService::Get().ChooseFile (choose);
    // No file chosen is returned as a failure but shows no error box, as nothing went wrong.
    if (! chosen.has_value())
        return juce::Result::fail ("User cancelled");
    // The two false arguments turn off JUCE's own failure message and wait cursor; ShowLoadError
    // reports the failure instead, so the user sees one message.
    const juce::Result loaded = document.loadFrom (*chosen, false, false);
    if (loaded.failed())
        ShowLoadError (*chosen, loaded);
    return loaded;
}

juce::FileBasedDocument::SaveResult TemplateDocumentDialogs::SaveAsInteractive (FileBasedMidiControlTemplate& document,
                                                                               bool warnAboutOverwriting)
{
    platform::FileChooserRequest choose;
    choose.kind = platform::FileChooserRequest::Kind::saveFile;
    choose.title = FileBasedMidiControlTemplate::saveTitle;
    choose.patterns = FileBasedMidiControlTemplate::filePattern;
    // Unlike when opening, the whole path is passed, so that the chooser can suggest a file name.
    choose.initialLocation = StartingPlace (document);
    choose.lookAndFeel = Look();
    const auto chosen = platform::DialogService::Get().ChooseFile (choose);
    if (! chosen.has_value())
        return juce::FileBasedDocument::userCancelledSave;

    juce::File target = *chosen;
    // The chooser asked about the name it was given; a name it gets only now is asked about here.
    if (target.getFileExtension().isEmpty())
    {
        // The name changes after the chooser has closed: "Live" gains the template extension and
        // may now match an existing file.
        target = target.withFileExtension (FileBasedMidiControlTemplate::fileExtension);
        // Refusing returns before SaveTo, so the existing file stays untouched.
        if (warnAboutOverwriting && target.exists() && ! AskToOverwrite (target))
            return juce::FileBasedDocument::userCancelledSave;
    }
    const juce::Result saved = document.SaveTo (target);
    if (saved.failed())
    {
        ShowSaveError (document, target, saved);
        // The caller gets the failure as well, so that it does not go on as if the changes were on
        // disk.
        return juce::FileBasedDocument::failedToWriteToFile;
    }
    return juce::FileBasedDocument::savedOk;
}

void TemplateDocumentDialogs::ShowLoadError (const juce::File& file, const juce::Result& result)
{
    platform::MessageBoxRequest error;
    error.icon = juce::MessageBoxIconType::WarningIcon;
    error.title = "Failed to open file...";
    error.message = "There was an error while trying to load the file: \n" + file.getFullPathName() + "\n\n" + result.getErrorMessage();
    error.buttons = { { "OK", 1 } };
    error.lookAndFeel = Look();
    // There is only one button, so the answer is not looked at.
    platform::DialogService::Get().ShowMessageBox (error);
}

// The file is passed separately because in a Save As the target need not be the one the document
// is bound to.
void TemplateDocumentDialogs::ShowSaveError (FileBasedMidiControlTemplate& document, const juce::File& file, const juce::Result& result)
{
    platform::MessageBoxRequest error;
    error.icon = juce::MessageBoxIconType::WarningIcon;
    error.title = "Error writing to file...";
    error.message = "An error occurred while trying to save \"" + document.getDocumentTitle() + "\" to the file: \n"
                    + file.getFullPathName() + "\n\n" + result.getErrorMessage();
    error.buttons = { { "OK", 1 } };
    error.lookAndFeel = Look();
    platform::DialogService::Get().ShowMessageBox (error);
}

} // namespace NORVELL_STUDIO
