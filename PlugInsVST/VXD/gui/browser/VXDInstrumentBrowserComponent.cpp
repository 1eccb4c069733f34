/*
 * Builds the instrument page from four filter columns, the preset list and an audio preview panel.
 * The selected drum parameter ties them together: it is turned into a slot from 0 to 15, the panel
 * moves to that slot, and the drum column selects the tag the slot's track carries. Other
 * parameters go to the base page. The panel's state is saved inside the page's own element and
 * restored from there, after which the drum column is set from the current slot.
 */
#include "VXDInstrumentBrowserComponent.h"

#include "AudioPreviewComponent.h"
#include "BrowserPageHost.h"
#include "BrowserParameterIds.h"
#include "BrowserSettingsFile.h"
#include "InstrumentInfoText.h"
#include "VXDBrowserButton.h"
#include "VXDBrowserToggleButton.h"
#include "VXDFilterBrowserList.h"
#include "VXDNonRoundedFilterBrowserList.h"

#include "VXD/storage/VXDPreset.h"

namespace NORVELL_VEXEL
{
namespace P = BrowserParameterIds;

VXDInstrumentBrowserComponent::VXDInstrumentBrowserComponent (BrowserFilterSource& manager, BrowserPageHost& pageHost,
                                                              VXDBrowserListener& browserListener, InstrumentPreviewHost& preview)
    : VXDPresetBrowserComponent (manager, pageHost, browserListener, 2)
{
    // The first argument is the key GetEntry finds a column by, the last the criterion's key in
    // the filter manager. The two are separate numbers: column 0 filters under criterion 3.
    AddColumn (0, std::make_unique<VXDNonRoundedFilterBrowserList> (manager, "VexelByGenreVersion", 3));
    AddColumn (1, std::make_unique<VXDNonRoundedFilterBrowserList> (manager, "Bank", 4));
    AddColumn (generatorKey, std::make_unique<VXDNonRoundedFilterBrowserList> (manager, "Generator", 1));
    AddColumn (drumKey, std::make_unique<VXDNonRoundedFilterBrowserList> (manager, "Drum", 2));
    SetJogOrder ({ generatorKey, drumKey, factoryAllKey, 0, userAllKey, 1, clearAllKey });
    // The cursor starts on the first generator; a column scrolled out of view has no button to show it.
    auto* generators = dynamic_cast<VXDFilterBrowserList*> (GetEntry (generatorKey));
    VXDSelectableButton* first = generators != nullptr ? generators->GetRowButton (0) : nullptr;
    SetJogCursor (first != nullptr ? first : &GetFactoryAll());
    panel = std::make_unique<AudioPreviewComponent> (preview, pageHost, CurrentSlot());
    addAndMakeVisible (*panel);
}

VXDInstrumentBrowserComponent::~VXDInstrumentBrowserComponent() = default;

int VXDInstrumentBrowserComponent::CurrentSlot()
{
    // Maps 0..1 to the nearest of 16 slots, as adding 0.5 makes the cast round: 0.5 gives 7.5,
    // then 8.0, so slot 8. Values outside the range are held at 0 or 15.
    return juce::jlimit (0, 15, (int) (host.GetParameter (P::selectedDrum) * 15.0f + 0.5f));
}

void VXDInstrumentBrowserComponent::HandleControllerParameter (int id, float value)
{
    if (id != P::selectedDrum)
    {
        VXDPresetBrowserComponent::HandleControllerParameter (id, value);
        return;
    }
    const int slot = juce::jlimit (0, 15, (int) (value * 15.0f + 0.5f));
    panel->SetCurrentSlot (slot);
    SelectDrumOfSlot (slot);
}

void VXDInstrumentBrowserComponent::SelectDrumOfSlot (int slot)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* drums = dynamic_cast<VXDFilterBrowserList*> (GetEntry (drumKey));
    if (drums == nullptr)
        return;
    const juce::String drum = host.GetCurrentTrackAttribute (slot, "Drum");
    // Cleared first, so the column ends with the slot's drum or with nothing, and the button is
    // off when the click below toggles it.
    drums->ClearSelection();
    // Case-sensitive, as the tags are written.
    const int row = drum.isEmpty() ? -1 : drums->GetValues().indexOf (drum);
    if (row < 0)
        return;
    // A row out of view has no button, so it is scrolled in before GetRowButton is asked for one.
    drums->GetListBox().scrollToEnsureRowIsOnscreen (row);
    if (auto* button = drums->GetRowButton (row))
        button->triggerClick();
}

void VXDInstrumentBrowserComponent::LeavePage()
{
    if (previewPending)
        panel->GiveBackAudition();
}

void VXDInstrumentBrowserComponent::ShowInstrument (int index, const juce::String& name)
{
    // From here on LeavePage has an audition to give back.
    previewPending = true;
    panel->SetItem (index, name);
}

void VXDInstrumentBrowserComponent::AuditionSelected (int index) { panel->AuditionItem (index); }

void VXDInstrumentBrowserComponent::ShowInstrumentInfo (VXDPreset& preset)
{
    // The lambdas hold the preset by reference and are good only for the length of this call.
    panel->ShowInfo (InstrumentInfoText::Of (
        preset.GetDisplayName(), [&preset] (const juce::String& key) { return preset.GetAttribute (key); },
        [&preset] (int track, const juce::String& key) { return preset.GetTrackAttribute (track, key); }, panel->GetItemName(),
        panel->GetInfo()));
}

std::unique_ptr<juce::XmlElement> VXDInstrumentBrowserComponent::BuildPageState (const juce::String& tag)
{
    auto page = VXDPresetBrowserComponent::BuildPageState (tag);
    page->addChildElement (panel->BuildState().release());
    return page;
}

void VXDInstrumentBrowserComponent::RestoreState (const BrowserSettingsFile& settings)
{
    if (settings.Exists())
    {
        if (const auto page = settings.CopySavedPageElement (stateTag); page != nullptr && page->hasTagName (stateTag))
        {
            // The panel's state is a child of the page element, as BuildPageState wrote it.
            panel->RestoreState (page->getChildByName (AudioPreviewComponent::stateTag));
            RestorePageState (settings, stateTag);
        }
    }
    // Runs last, and without a settings file too, so the drum column follows the current slot
    // rather than the saved tags.
    SelectDrumOfSlot (CurrentSlot());
}

void VXDInstrumentBrowserComponent::resized()
{
    // Filters take one quarter, the list two and the panel one. At a width of 1000, g is 240:
    // filters span 10 to 250, the list 260 to 740 and the panel 760 to 1000.
    const int W = getWidth() - 40, g = W / 4;
    // Needs all four columns to have been added, since GetEntry's result is used unchecked.
    const auto rows = [this] (int key) { return rowHeight * GetEntry (key)->GetNumItems(); };
    const int a = rows (generatorKey);
    int d = rows (drumKey), f = rows (0), h = rows (1);
    // The generator column keeps its full height. The 100 pixels held back cover gaps and buttons:
    // when the other three exactly fill the room, the clear button sits 41 pixels above the bottom
    // edge.
    const int room = getHeight() - a - 100;
    // Each of the three gives up about a third of the overflow, but never goes below 0. Heights of
    // 200, 150 and 100 in a room of 400 are 50 over, so each loses 16.5 and they become 183, 133
    // and 83.
    if (const int e = d + f + h - room; e > 0)
        for (int* x : { &d, &f, &h })
            *x = juce::jmax (0, (int) (*x - e * 0.33));
    GetEntry (generatorKey)->GetComponent()->setBounds (10, 0, g, a);
    GetEntry (drumKey)->GetComponent()->setBounds (10, a + 5, g, d);
    GetFactoryAll().setBounds (10, a + d + 10, g, rowHeight);
    GetEntry (0)->GetComponent()->setBounds (10, a + d + 32, g, f);
    GetUserAll().setBounds (10, a + d + f + 37, g, rowHeight);
    GetEntry (1)->GetComponent()->setBounds (10, a + d + f + 59, g, h);
    GetClearAll().setTopLeftPosition (10, a + d + f + h + 59);
    GetList().setBounds (g + 20, 0, 2 * g, getHeight() - 55);
    panel->setBounds (3 * g + 40, 0, g, getHeight() - 54);
}

} // namespace NORVELL_VEXEL
