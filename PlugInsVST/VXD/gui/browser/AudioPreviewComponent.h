#pragma once

#include "AudioSamplePreviewGainSlider.h"
#include "AudioSamplePreviewPlayButton.h"
#include "InstrumentInfoText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace NORVELL_VEXEL
{
class BrowserPageHost;
class InstrumentPreviewHost;

/** The instrument page's preview panel: "Play" (a note of the auditioned
    instrument on its slot), the note's volume, "Auto preview", the slot the
    audition goes into and what is known of the instrument (project, genre,
    bank, type, engine). Message thread. */
class AudioPreviewComponent : public juce::FilePreviewComponent,
                              public juce::Button::Listener,
                              public juce::Slider::Listener,
                              public juce::ComboBox::Listener
{
public:
    static constexpr const char* stateTag = "preview_instrument_button_state";
    static constexpr int slotCount = 16;
    enum InfoRow
    {
        projectRow,
        genreRow,
        bankRow,
        typeRow,
        engineRow,
        infoRowCount
    };

    /** `slot`: the current drum slot (0 to 15). */
    AudioPreviewComponent (InstrumentPreviewHost& preview, BrowserPageHost& host, int slot);
    ~AudioPreviewComponent() override;

    /** The slot shown (and so the one auditions go into) follows the
        instance's; an audition in another slot is restored first. */
    void SetCurrentSlot (int slot);
    void SetItem (int index, const juce::String& name);
    void ShowInfo (const InstrumentInfoText& info);
    std::unique_ptr<juce::XmlElement> BuildState() const;
    void RestoreState (const juce::XmlElement* state);
    /** The slot an audition replaced gets its own instrument back. */
    void GiveBackAudition();
    /** The listed item into the slot shown, for audition. */
    void AuditionItem (int index);

    int GetSlot() const noexcept { return instrumentBox.getSelectedId() - 1; }
    int GetAuditionedSlot() const noexcept { return auditionedSlot; }
    int GetItemIndex() const noexcept { return itemIndex; }
    const juce::String& GetItemName() const noexcept { return itemName; }
    const InstrumentInfoText& GetInfo() const noexcept { return info; }
    const juce::Label& GetValueLabel (int row) const { return *valueLabels[(size_t) row]; }
    AudioSamplePreviewPlayButton& GetPlayButton() noexcept { return playButton; }
    AudioSamplePreviewGainSlider& GetVolumeKnob() noexcept { return volumeKnob; }
    juce::ToggleButton& GetAutoPreview() noexcept { return autoPreview; }
    juce::ComboBox& GetSlotBox() noexcept { return instrumentBox; }

    void selectedFileChanged (const juce::File&) override {}
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void comboBoxChanged (juce::ComboBox* box) override;

private:
    InstrumentPreviewHost& preview;
    BrowserPageHost& host;
    AudioSamplePreviewPlayButton playButton;
    juce::String itemName;
    juce::Label volumeLabel { "VOLUME", "VOLUME" };
    AudioSamplePreviewGainSlider volumeKnob;
    juce::ToggleButton autoPreview { "Auto preview" };
    int itemIndex = -1;
    juce::ComboBox instrumentBox { "instr_num" };
    std::array<std::unique_ptr<juce::Label>, infoRowCount> captionLabels, valueLabels;
    InstrumentInfoText info;
    /** The slot the last audition went into (-1: none in this opening). */
    int auditionedSlot = -1;
};

} // namespace NORVELL_VEXEL
