#pragma once

#include "DrumSetIconDropTarget.h"
#include "VXDDrumsDroppedListener.h"

#include "VXD/gui/views/common/VXDTransparentButton.h"
#include "VXD/gui/widgets/NJSwitchButton.h"
#include "VXD/gui/widgets/VXDMixerKnob.h"
#include "VXD/gui/widgets/VXDMuteSoloButtonHandler.h"
#include "VXD/storage/NorvellPresetFilterManagerListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class VXDMiniDrumViewListener;
class VXDPresetFilterManager;

/** One drum of the studio page: its number, name and generator, its icon
    (a click plays it, louder towards the top; a drum dragged from another
    strip's icon copies or swaps instruments), pan and volume knobs, mute
    and solo, a select key that opens it in the instrument edit view, and
    its name, which opens the library's instruments for the track.
    Message thread only. */
class VXDMiniDrumView : public VXDMuteSoloButtonHandler,
                        private juce::Button::Listener,
                        private NorvellPresetFilterManagerListener,
                        public juce::DragAndDropContainer,
                        private VXDDrumsDroppedListener
{
public:
    static constexpr int libraryInstrumentPage = 2;

    /** `currentProject` holds the current project (may be null in a test). */
    VXDMiniDrumView (NJGuiInterface* gui, int drum, VXDPresetFilterManager* currentProject, VXDMiniDrumViewListener* listener);
    ~VXDMiniDrumView() override;

    void SetKitPreset (NorvellPreset* preset);
    void SetDrumIndex (int drum);
    void Refresh();
    void SetActive (bool active);
    void SetHighlighted (bool highlighted);
    void SetCompact (bool compact) noexcept { isCompact = compact; }
    void SetVolume (float value);
    void SetPan (float value);

    int GetDrum() const noexcept { return drum; }
    bool IsActive() const noexcept { return active; }
    bool IsHighlighted() const noexcept { return highlighted; }
    bool IsCompact() const noexcept { return isCompact; }
    NorvellPreset* GetKitPreset() const noexcept { return kitPreset; }

    DrumSetIconDropTarget& GetIcon() noexcept { return icon; }
    NJSwitchButton& GetSelectButton() noexcept { return selectButton; }
    VXDTransparentButton& GetNameButton() noexcept { return nameButton; }
    VXDMixerKnob& GetPanKnob() noexcept { return panKnob; }
    VXDMixerKnob& GetVolumeKnob() noexcept { return volumeKnob; }
    const juce::Label& GetNameLabel() const noexcept { return nameLabel; }
    const juce::Label& GetNumberLabel() const noexcept { return numberLabel; }
    const juce::Label& GetGeneratorLabel() const noexcept { return generatorLabel; }

    /** The strip's answer to a drum dropped on its icon (public for the page's tests). */
    void DrumDropped (int targetDrum, int sourceDrum, int mode) override;
    /** A click on the icon at `y` inside it, as the icon's press reports it. */
    void IconPressed (int y);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    /** A click on the drum's icon selects the drum, as one on the strip does. */
    void IconClicked (int drum) override;
    void SelectThisDrum();
    void buttonClicked (juce::Button* button) override;
    void HandleFilterManagerEvent (int type, int a, int b, NorvellPreset* preset) override;
    void ShowLabelColours();
    void ReadKnobs();

    NJGuiInterface* gui;
    int drum;
    VXDPresetFilterManager* currentProject;
    VXDMiniDrumViewListener* listener;
    NorvellPreset* kitPreset = nullptr;

    juce::Label numberLabel, nameLabel, generatorLabel, volumeCaption, panCaption;
    VXDTransparentButton nameButton;
    NJSwitchButton selectButton;
    DrumSetIconDropTarget icon;
    VXDMixerKnob volumeKnob, panKnob;
    juce::Image background, activeBackground, compactBackground, compactActiveBackground;

    bool active = true;
    bool highlighted = false;
    bool isCompact = false;
};

} // namespace NORVELL_VEXEL
