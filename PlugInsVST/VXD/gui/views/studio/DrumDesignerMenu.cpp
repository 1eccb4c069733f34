/*
 * Offers a drum's designer actions as a popup menu and carries out the one chosen. HandleClick
 * decides whether the click is meant for the menu, shows it and hands the result to Perform.
 * Perform either sends a GUI message with the drum's number or changes the drum's icon attribute
 * in the preset. No state is kept between calls.
 */
#include "DrumDesignerMenu.h"

#include "DrumIconLoader.h"
#include "StudioGuiMessages.h"

#include "platform/dialogs/DialogService.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPreset.h"

namespace NORVELL_VEXEL
{
// Item ids start at 1 because a JUCE popup menu answers 0 when it is closed without a choice;
// Perform lets 0 fall to its default case.
juce::PopupMenu DrumDesignerMenu::Build()
{
    juce::PopupMenu menu;
    menu.addItem (editPatch, "Edit Patch");
    menu.addItem (setIcon, "Set Icon");
    menu.addItem (unsetIcon, "Unset Icon");
    menu.addItem (editSampleInstrument, "Edit Sample Instrument");
    return menu;
}

bool DrumDesignerMenu::HandleClick (const juce::MouseEvent& event, juce::Component& target, NJGuiInterface* gui, NorvellPreset* preset,
                                    int drum, const juce::File& iconsFolder)
{
    // The null test for gui must come before its parameter is read.
    JUCE_ASSERT_MESSAGE_THREAD
    if (! event.mods.isPopupMenu() || gui == nullptr || gui->GetParameter (ParameterIds::soundDesignerMode) == 0.0f)
        return false;
    juce::PopupMenu menu = Build();
    Perform (platform::DialogService::Get().ShowPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (&target)), gui, preset,
             drum, iconsFolder);
    // True even when the menu was dismissed: the click has been used up, and the picture must not
    // act on it as well.
    return true;
}

void DrumDesignerMenu::Perform (int item, NJGuiInterface* gui, NorvellPreset* preset, int drum, const juce::File& iconsFolder)
{
    // Null for a null preset or one of another type; the icon items then change nothing, while the
    // two edit items still send their messages.
    auto* drums = dynamic_cast<VXDPreset*> (preset);
    switch (item)
    {
        case editPatch: SendStudioGuiMessage (gui, NJGuiMessageType::openModuleGraph, { drum }, false); break;
        case setIcon:
        {
            platform::FileChooserRequest request;
            request.title = chooseIconTitle;
            request.initialLocation = iconsFolder;
            const std::optional<juce::File> chosen = platform::DialogService::Get().ChooseFile (request);
            // Only a picture inside the icons folder can be stored as a path relative to it.
            const juce::String stored = chosen ? DrumIconPath::AttributeFor (iconsFolder, *chosen) : juce::String();
            // A cancelled chooser and a file that gives no relative path both arrive here as an
            // empty text, and the icon stays as it was.
            if (drums != nullptr && stored.isNotEmpty())
                drums->SetTrackAttribute (drum, DrumIconLoader::drumIconKey, stored, false);
            break;
        }
        case unsetIcon:
            if (drums != nullptr)
                drums->RemoveTrackAttribute (drum, DrumIconLoader::drumIconKey, drums->GetTrackAttribute (drum, DrumIconLoader::drumIconKey),
                                             true);
            break;
        case editSampleInstrument:
            SendStudioGuiMessage (gui, NJGuiMessageType::openSampleInstrumentEditor, { drum }, false);
            break;
        default: break;
    }
}

} // namespace NORVELL_VEXEL
