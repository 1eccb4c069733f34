#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

namespace NORVELL_STUDIO
{
class FileBasedMidiControlTemplate;

/** The document's questions, choosers and error boxes, with the toolkit's
    own texts, asked through the dialog service (so tests and unattended runs
    answer them) instead of the toolkit's direct ones. */
class TemplateDocumentDialogs
{
public:
    // The answers of the save question.
    static constexpr int saveAnswer = 1;
    static constexpr int discardAnswer = 2;
    static constexpr int cancelAnswer = 0;

    /** Unchanged: savedOk at once. Otherwise asks "Do you want to save the
        changes..." with "Save", "Discard changes" and "Cancel": Save saves
        (through the save-as chooser without a bound file), Discard gives
        savedOk, Cancel gives userCancelledSave. */
    static juce::FileBasedDocument::SaveResult SaveIfNeededAndUserAgrees (FileBasedMidiControlTemplate& document);

    /** "Open...": the save question first; unless it was cancelled (or the
        save it asked for failed), the open chooser and the load. */
    static juce::Result OpenAfterSaveQuestion (FileBasedMidiControlTemplate& document);

    /** The open chooser, then the load; a failure is shown and keeps the
        open document. Fails with "User cancelled" when nothing was chosen. */
    static juce::Result LoadFromUserSpecifiedFile (FileBasedMidiControlTemplate& document);

    /** The save chooser, the extension added when missing (asking before
        such a name replaces a file), then the save; a failure is shown. */
    static juce::FileBasedDocument::SaveResult SaveAsInteractive (FileBasedMidiControlTemplate& document, bool warnAboutOverwriting);

    static void ShowLoadError (const juce::File& file, const juce::Result& result);
    static void ShowSaveError (FileBasedMidiControlTemplate& document, const juce::File& file, const juce::Result& result);

    TemplateDocumentDialogs() = delete;
};

} // namespace NORVELL_STUDIO
