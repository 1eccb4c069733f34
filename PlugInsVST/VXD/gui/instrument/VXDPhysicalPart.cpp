/*
 * Shows and edits, for one instrument, how many values of two parameters were recorded and which
 * ones. The counts live in gui parameters and the values in track attributes of the kit preset, so
 * Refresh reads both places. A count change writes the parameter, refreshes and then drops the
 * attributes past the count; a value is stored when its drag ends and is also sent on as a
 * message. The instrument number must be set before SetKitPreset, which reads the kit for that
 * number.
 */
#include "VXDPhysicalPart.h"

#include "InstrumentParameterIds.h"
#include "SynthesisPartRules.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJGuiMessageWithFile.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/storage/VXDPreset.h"
#include "platform/dialogs/DialogService.h"

namespace NORVELL_VEXEL
{
namespace Ids = InstrumentParameterIds;
using Rules = SynthesisPartRules;

namespace
{
constexpr const char* rootPathKey = "ROOT_PATH";
constexpr const char* folderTitle = "Please select a folder";

void StyleStepper (juce::Slider& slider, const juce::String& name, double low, double high)
{
    slider.setName (name);
    slider.setSliderStyle (juce::Slider::IncDecButtons);
    slider.setIncDecButtonsMode (juce::Slider::incDecButtonsDraggable_Vertical);
    slider.setRange (low, high, 1.0);
}

int CountId (int parameter, int n) { return parameter == 0 ? Ids::FirstRecordedCount (n) : Ids::SecondRecordedCount (n); }
} // namespace

VXDPhysicalPart::VXDPhysicalPart (NJGuiInterface* gui) : gui (gui)
{
    rootButton.addListener (this);
    addAndMakeVisible (rootButton);
    for (juce::Label* label : { &firstLabel, &secondLabel })
    {
        label->setFont (juce::Font (14.0f));
        addAndMakeVisible (*label);
    }
    for (int p = 0; p < 2; ++p)
    {
        StyleStepper (counts[(size_t) p], "Nb Samples", 0.0, Rules::recordedSlotCount);
        counts[(size_t) p].addListener (this);
        addAndMakeVisible (counts[(size_t) p]);
        for (int s = 0; s < slotCount; ++s)
        {
            juce::Slider& slider = GetValueSlider (p, s);
            StyleStepper (slider, (p == 0 ? "select_first_param_val" : "select_second_param_val") + juce::String (s), 1.0,
                          Rules::highestRecordedValue);
            slider.addListener (this);
            // Value sliders start hidden; Refresh shows those below the count once a kit is set.
            addChildComponent (slider);
        }
    }
}

VXDPhysicalPart::~VXDPhysicalPart()
{
    rootButton.removeListener (this);
    for (auto& slider : counts)
        slider.removeListener (this);
    for (auto& slider : values)
        slider.removeListener (this);
}

// The kit is kept as a bare pointer, so it must stay alive until another one or null is set. Call
// this again after SetInstrument to renew the tooltip, as Refresh does not touch it.
void VXDPhysicalPart::SetKitPreset (VXDPreset* preset)
{
    kitPreset = preset;
    rootButton.setTooltip (kitPreset != nullptr ? kitPreset->GetTrackAttribute (instrument, rootPathKey) : juce::String());
    Refresh();
}

void VXDPhysicalPart::Refresh()
{
    JUCE_ASSERT_MESSAGE_THREAD
    int shownCounts[2];
    for (int p = 0; p < 2; ++p)
    {
        shownCounts[p] = Rules::RecordedCount (gui->GetParameter (CountId (p, instrument)));
        // Silent, as a notification would come back through sliderValueChanged and write the count
        // that is only being shown.
        counts[(size_t) p].setValue (shownCounts[p], juce::dontSendNotification);
    }
    // Without a kit the counts still follow the parameters, but the value sliders stay as they
    // were.
    if (kitPreset == nullptr)
        return;
    for (int p = 0; p < 2; ++p)
        for (int s = 0; s < slotCount; ++s)
        {
            juce::Slider& slider = GetValueSlider (p, s);
            if (s < shownCounts[p])
            {
                const juce::String key = Rules::RecordedValueKey (p, s);
                // A shown slot must have a stored value: raising a count from 2 to 4 gives empty
                // slots 2 and 3 the value "0". Refreshing can therefore write to the kit.
                if (kitPreset->GetTrackAttribute (instrument, key).isEmpty())
                    kitPreset->SetTrackAttribute (instrument, key, "0", true);
                slider.setValue (Rules::ShownRecordedValue (kitPreset->GetTrackAttribute (instrument, key)), juce::dontSendNotification);
                slider.setVisible (true);
            }
            else
            {
                // The range begins at 1, so a hidden slider comes to rest at 1, not 0.
                slider.setValue (0.0, juce::dontSendNotification);
                slider.setVisible (false);
            }
        }
}

void VXDPhysicalPart::CountChanged (int parameter, int count)
{
    // Written first because Refresh takes the count back from the parameter.
    gui->SetParameter (NJGuiInterface::set, CountId (parameter, instrument), (float) count, true, 0, 0);
    Refresh();
    if (kitPreset == nullptr)
        return;
    // Going from 6 to 4 removes slots 4 and 5, so raising the count later starts them from "0"
    // again. The lower bound of 0 keeps a negative count from making negative slots.
    for (int s = juce::jmax (0, count); s < slotCount; ++s)
    {
        const juce::String key = Rules::RecordedValueKey (parameter, s);
        const juce::String stored = kitPreset->GetTrackAttribute (instrument, key);
        if (stored.isNotEmpty())
            kitPreset->RemoveTrackAttribute (instrument, key, stored, true);
    }
}

void VXDPhysicalPart::ValueChosen (int parameter, int slot, int value)
{
    // Sliders count from 1 and storage from 0: a slider at 64 is stored and sent as 63.
    if (kitPreset != nullptr)
        kitPreset->SetTrackAttribute (instrument, Rules::RecordedValueKey (parameter, slot), juce::String (value - 1), true);
    auto message = std::make_unique<NJGuiMessage> (4, 0);
    message->SetInt (0, instrument);
    message->SetInt (1, parameter);
    message->SetInt (2, slot);
    message->SetInt (3, value - 1);
    gui->SendGuiMessage (NJGuiMessageType::instrumentEditValues, std::move (message), false);
}

// Value sliders call this too, but match neither count, so they change nothing until their drag
// ends.
void VXDPhysicalPart::sliderValueChanged (juce::Slider* slider)
{
    for (int p = 0; p < 2; ++p)
        if (slider == &counts[(size_t) p])
            CountChanged (p, (int) slider->getValue());
}

void VXDPhysicalPart::sliderDragEnded (juce::Slider* slider)
{
    for (int p = 0; p < 2; ++p)
        for (int s = 0; s < slotCount; ++s)
            if (slider == &GetValueSlider (p, s))
                ValueChosen (p, s, (int) slider->getValue());
}

void VXDPhysicalPart::buttonClicked (juce::Button*)
{
    platform::FileChooserRequest request;
    request.kind = platform::FileChooserRequest::Kind::folder;
    request.title = folderTitle;
    const auto folder = platform::DialogService::Get().ChooseFile (request);
    if (! folder.has_value())
        return;
    rootButton.setTooltip (folder->getFullPathName());
    auto message = std::make_unique<NJGuiMessageWithFile> (*folder, 1, 0);
    message->SetInt (0, instrument);
    gui->SendGuiMessage (NJGuiMessageType::loadMultiSample, std::move (message), false);
}

void VXDPhysicalPart::resized()
{
    rootButton.setBounds (0, 0, 60, 20);
    firstLabel.setBounds (10, 20, 200, 20);
    secondLabel.setBounds (10, 50, 220, 20);
    counts[0].setBounds (70, 0, 50, 20);
    counts[1].setBounds (120, 0, 50, 20);
    // Three columns and two rows for each parameter: slot 4 of the second one lies at x 61, y 40 +
    // 13 + 36 = 89.
    for (int p = 0; p < 2; ++p)
        for (int k = 0; k < slotCount; ++k)
            GetValueSlider (p, k).setBounds (61 * (k % 3), 40 + 13 * (k / 3) + 36 * p, 60, 13);
}

} // namespace NORVELL_VEXEL
