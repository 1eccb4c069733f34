/*
 * Opens the editor of a running processor, brings its library screen through a series of states
 * and saves a snapshot of each, then a sheet with all of them. The shots build on one another:
 * every step changes the same live screen and starts from what the step before left behind, so
 * their order matters. After each change the message loop runs for a moment, so that queued work
 * has reached the components before they are painted. The editor is closed before anything is
 * encoded or written, since the pictures by then stand on their own.
 */
#include "LibrarySheet.h"

#include "ContactSheet.h"
#include "EmbeddedBlob.h"
#include "PictureEncoder.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJGuiMessageWithMultipleString.h"
#include "VXD/gui/library/VXDDeletePanel.h"
#include "VXD/gui/library/VXDLibraryAllView.h"
#include "VXD/gui/shell/VXDContentComponent.h"
#include "VXD/gui/shell/VXDEditorComponent.h"
#include "VXD/gui/shell/VXDTopPanel.h"
#include "VXD/gui/toolbar/VXDSaveAsPanel.h"
#include "VXD/host/VXDAudioProcessor.h"

#include <bit>
#include <functional>
#include <memory>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_tools;

namespace
{
// Each round jumps running animations to their end positions and then lets the message loop work
// for 30 milliseconds. It is repeated because messages handled in one round may start new
// animations or post further messages. It must be called on the message thread.
void Settle (VXDEditorComponent& editor)
{
    for (int i = 0; i < 4; ++i)
    {
        editor.GetContent()->GetAnimator().cancelAllAnimations (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }
}

// The name becomes the file's name without its extension; the label is the text beside the picture
// on the sheet.
struct Shot
{
    juce::String name, label;
    juce::Image picture;
};
} // namespace

bool WriteLibrarySheet (VXDAudioProcessor& processor, const juce::File& screens, const juce::File& sheets)
{
    // The caller owns the editor that the processor hands out, while the processor keeps a plain
    // pointer to it as its active editor.
    std::unique_ptr<VXDEditorComponent> editor (dynamic_cast<VXDEditorComponent*> (processor.createEditorIfNeeded()));
    if (editor == nullptr || editor->GetContent() == nullptr)
        return false;
    editor->ShowUpperScreen (true, TopScreenView::library);
    Settle (*editor);
    auto* top = dynamic_cast<VXDTopPanel*> (&editor->GetContent()->GetTopPanel());
    auto* screen = top != nullptr ? dynamic_cast<VXDLibraryAllView*> (&top->GetLibrary()) : nullptr;
    if (screen == nullptr)
    {
        // The processor has to forget the editor before the unique pointer destroys it on return;
        // otherwise it would keep a dangling pointer.
        processor.editorBeingDeleted (editor.get());
        return false;
    }
    top->ShowLibrary();
    Settle (*editor);

    std::vector<Shot> shots;
    // Prepare, settle, snapshot: the change must be finished before the picture is taken. The
    // preparation may be empty, as in the first shot, and is tested because calling an empty
    // std::function throws.
    const auto take = [&] (const juce::String& name, const juce::String& label, const std::function<void()>& prepare) {
        if (prepare)
            prepare();
        Settle (*editor);
        shots.push_back ({ name, label, screen->createComponentSnapshot (screen->getLocalBounds(), true, 1.0f) });
    };
    take ("library-opened", "the library screen as the LIBRARY key opens it: the current project above, the library below", {});
    take ("library-project-chosen", "a library project chosen, its drum 4 shown", [&] {
        // Rows and drum buttons count from zero, so this is the third project and, below, the
        // fourth drum. The synchronous notification runs the button's listeners before the bank is
        // selected.
        screen->GetProjectList().selectRow (2);
        screen->GetLibraryDrumButton (3).setToggleState (true, juce::sendNotificationSync);
        screen->GetBankList().selectRow (1);
    });
    take ("library-progress", "a progress running under the status line", [&] {
        NJGuiMessageWithMultipleString message ({ "Exporting project..." }, 1, 0);
        // The progress value travels in an integer field as its bit pattern, 0x3EE66666 for 0.45.
        // A plain conversion to an integer would give 0.
        message.SetInt (0, (int32_t) std::bit_cast<uint32_t> (0.45f));
        screen->guiMessageReceived (NJGuiMessageType::progress, &message);
    });
    take ("library-factory-off", "the Factory switch off: no project listed here", [&] {
        screen->GetFactoryToggle().setToggleState (false, juce::sendNotificationSync);
    });
    take ("library-save-as", "the save-as panel open", [&] {
        // Undoes the step before, so that the switch is on again behind the panel.
        screen->GetFactoryToggle().setToggleState (true, juce::sendNotificationSync);
        // The click is only posted here and takes effect when the message loop runs, which is in
        // the settling that follows.
        screen->GetActionButton ((int) vexel_resources::LibraryButton::saveAs).triggerClick();
    });
    take ("library-delete", "the delete panel open", [&] {
        // The save-as panel is still open from the last shot and would be in this picture too; the
        // pointer is tested because there may be no panel.
        if (VXDSaveAsPanel* panel = screen->GetSaveAsPanel())
            panel->setVisible (false);
        screen->GetDeletePanel().Prepare (screen->GetLibraryProject(), "Neon Circuit");
        screen->GetDeletePanel().setVisible (true);
    });
    screen->GetDeletePanel().setVisible (false);
    // Same order as above: the processor lets go first, then the editor is destroyed.
    processor.editorBeingDeleted (editor.get());
    editor.reset();

    bool ok = true;
    ContactSheet sheet ("The library screen, drawn by its own components", 1600);
    for (const Shot& shot : shots)
    {
        const juce::MemoryBlock png = PictureEncoder::Encode (shot.picture, vexel_resources::PictureFormat::pngOpaque);
        // The write stands before the old result in the expression, so a failure is remembered but
        // does not keep the remaining pictures from being written.
        ok = EmbeddedBlob::WriteIfChanged (screens.getChildFile (shot.name + ".png"), png.getData(), png.getSize(), "vexel-editor-sheets") && ok;
        sheet.Add (shot.label, shot.picture);
    }
    const juce::MemoryBlock png = PictureEncoder::Encode (sheet.Render(), vexel_resources::PictureFormat::pngOpaque);
    return EmbeddedBlob::WriteIfChanged (sheets.getChildFile ("library-sheet.png"), png.getData(), png.getSize(), "vexel-editor-sheets") && ok;
}
