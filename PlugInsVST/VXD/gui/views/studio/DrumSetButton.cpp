#include "DrumSetButton.h"

#include "DrumIconLoader.h"
#include "StudioGuiMessages.h"

#include "platform/dialogs/DialogService.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPreset.h"

namespace NORVELL_VEXEL
{
DrumSetButton::DrumSetButton (NJGuiInterface* editor, int drum, const juce::String& name, NorvellPreset* kit, bool rescale,
                              float threshold, bool noteListening)
    : juce::ImageButton (name), DrumNoteListening (editor, drum, noteListening), gui (editor), preset (kit),
      rescaleImages (rescale), hitTestThreshold (threshold)
{
    JUCE_ASSERT_MESSAGE_THREAD
}

juce::File DrumSetButton::Folder() const { return iconsFolder == juce::File() ? DrumIconLoader::IconsFolder() : iconsFolder; }

void DrumSetButton::SetIcon (int index, float normalOpacity)
{
    if (iconIndex == lockedIcon)
        return;
    iconIndex = index;
    const juce::Image picture = DrumIconLoader::Load (gui, index, GetDrum(), preset, false, this, Folder());
    if (! picture.isValid())
        return;
    setSize (picture.getWidth(), picture.getHeight());
    setImages (false, rescaleImages, true, picture, normalOpacity, juce::Colours::transparentBlack, picture, 1.0f,
               juce::Colours::white.withAlpha (0.2f), picture, 1.0f, juce::Colours::white.withAlpha (0.4f), hitTestThreshold);
    repaint();
}

void DrumSetButton::PerformMenuItem (int item)
{
    auto* drums = dynamic_cast<VXDPreset*> (preset);
    switch (item)
    {
        case editPatch: SendStudioGuiMessage (gui, NJGuiMessageType::openModuleGraph, { GetDrum() }, false); break;
        case setIcon:
        {
            platform::FileChooserRequest request;
            request.title = chooseIconTitle;
            request.initialLocation = Folder();
            const std::optional<juce::File> chosen = platform::DialogService::Get().ChooseFile (request);
            // Only a picture inside the icons folder can be stored as a path relative to it.
            const juce::String stored = chosen ? DrumIconPath::AttributeFor (Folder(), *chosen) : juce::String();
            if (drums != nullptr && stored.isNotEmpty())
                drums->SetTrackAttribute (GetDrum(), DrumIconLoader::drumIconKey, stored, false);
            break;
        }
        case unsetIcon:
            if (drums != nullptr)
                drums->RemoveTrackAttribute (GetDrum(), DrumIconLoader::drumIconKey,
                                             drums->GetTrackAttribute (GetDrum(), DrumIconLoader::drumIconKey), true);
            break;
        case editSampleInstrument:
            SendStudioGuiMessage (gui, NJGuiMessageType::openSampleInstrumentEditor, { GetDrum() }, false);
            break;
        default: break;
    }
}

void DrumSetButton::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu() && gui != nullptr && gui->GetParameter (ParameterIds::soundDesignerMode) != 0.0f)
    {
        juce::PopupMenu menu;
        menu.addItem (editPatch, "Edit Patch");
        menu.addItem (setIcon, "Set Icon");
        menu.addItem (unsetIcon, "Unset Icon");
        menu.addItem (editSampleInstrument, "Edit Sample Instrument");
        PerformMenuItem (platform::DialogService::Get().ShowPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (this)));
        return;
    }
    juce::ImageButton::mouseDown (event);
}

void DrumSetButton::mouseUp (const juce::MouseEvent& event)
{
    if (releaseMessage)
        SendStudioGuiMessage (gui, NJGuiMessageType::releasePad, { GetDrum() }, true);
    juce::ImageButton::mouseUp (event);
}

void DrumSetButton::paintButton (juce::Graphics& g, bool over, bool down)
{
    juce::ImageButton::paintButton (g, over, down || getToggleState());
}

} // namespace NORVELL_VEXEL
