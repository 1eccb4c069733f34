/*
 * Loads or empties one velocity layer through the sample layer editor and remembers the layer's
 * earlier file for undo. The constructor reads that file, so the action has to be built before the
 * layer changes. First perform, redo and undo then go through Load, which picks load or unload by
 * whether the file exists.
 */
#include "VXDSampleLoadAction.h"

#include "VXD/parameters/ParameterId.h"
#include "VXDSampleLayerEditor.h"
#include "VXDUIEventManager.h"

#include "platform/dialogs/DialogService.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int trackCount = ParameterIds::trackCount;
constexpr int layerCount = 6;
} // namespace

// Track and layer are clamped before the cast to a byte: track 20 becomes 15, layer -1 becomes 0.
VXDSampleLoadAction::VXDSampleLoadAction (VXDUIEventManager& manager, const Request& request)
    : VXDUndoableAction (manager), newFile (request.file), track ((uint8_t) juce::jlimit (0, trackCount - 1, request.track)),
      layer ((uint8_t) juce::jlimit (0, layerCount - 1, request.layer)), resetType (request.resetType), loadSample (request.loadSample)
{
    if (VXDSampleLayerEditor* editor = eventManager.GetSampleLayerEditor())
        oldFile = editor->GetLayerSampleFile (track, layer);
}

juce::String VXDSampleLoadAction::GetName() const
{
    return newFile.existsAsFile() ? "Load sample" : "Unload sample";
}

bool VXDSampleLoadAction::Load (const juce::File& file)
{
    VXDSampleLayerEditor* editor = eventManager.GetSampleLayerEditor();
    if (editor == nullptr)
        return false;
    const bool done = file.existsAsFile() ? editor->SetLayerSample (track, layer, loadType, file, resetType, loadSample)
                                          : editor->UnloadSample (track, layer);
    // The fit also runs after an unload or a failed load; the result returned is still that of the
    // load or unload.
    editor->FitEnvelopesToSampleLength (track);
    return done;
}

bool VXDSampleLoadAction::perform()
{
    if (! Load (newFile) && ! performed)
        return false; // a first load that failed leaves no history entry
    // performed is still false on the first run, so the text is "Load sample" first and "Redo Load
    // sample" later.
    ShowStatus (performed ? "Redo " + GetName() : GetName(), true);
    performed = true;
    return true;
}

bool VXDSampleLoadAction::undo()
{
    // A missing old file must not reach Load, which would take it for an unload and empty the
    // layer.
    if (oldFile != juce::File() && ! oldFile.existsAsFile())
    {
        platform::MessageBoxRequest box;
        box.icon = juce::MessageBoxIconType::WarningIcon;
        box.title = "Error";
        box.message = "Can not find file";
        box.buttons.push_back ({ "OK", 1 });
        platform::DialogService::Get().ShowMessageBox (box);
    }
    else
    {
        Load (oldFile); // an empty old layer is emptied again
    }
    ShowStatus ("Undo " + GetName(), true);
    return true;
}

void VXDSampleLoadAction::ShowStatus (const juce::String& text, bool stepEdit)
{
    eventManager.ShowStatus (text, true, stepEdit, 0, 0);
    eventManager.GetGuiMessageRelay().RefreshCurrentPreset (track);
}

} // namespace NORVELL_VEXEL
