#pragma once

#include "VXDInfoButton.h"
#include "VXDWheelModeSelectionButton.h"

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/about/VXDAboutPanel.h"
#include "VXD/gui/shell/ControllerPanelView.h"
#include "VXD/gui/shell/UIEventSender.h"
#include "VXD/gui/views/common/ViewRegistrations.h"
#include "VXD/gui/widgets/VXDEncoder.h"

#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
struct ContentServices;
class VXDInstrumentSelectSection;
class VXDInstrumentSelector;
class VXDLcdScreenComponent;
class VXDLivePadSection;
class VXDMainSection;
class VXDPatternRecallSection;
class VXDSeqSectionStepComp;
class VXDSequencerSection;

/** The picture of the hardware controller that works like the unit: the
    controller's photograph with the panel sections on it, the two encoders,
    the About badge and the "?" help button. The panel itself writes only the
    help overlay; everything else is done by its sections. A model's panel
    adds what only that model has. Message thread only. */
class VXDMainPanel : public UIEventSender,
                     public ControllerPanelView,
                     public juce::Button::Listener,
                     public NJGuiMessageListener,
                     public NJParameterListener
{
public:
    VXDMainPanel (const ContentServices& services, int model);
    ~VXDMainPanel() override;

    virtual void ToggleBackdrop() {}

    void SetKitPreset (NorvellPreset* preset) override;
    void ToggleLightLook() override { ToggleBackdrop(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    /** The shuffle encoder's right button shows the swing menu. */
    void mouseDown (const juce::MouseEvent&) override;
    /** What the swing menu's choice writes (the menu's callback, and tests). */
    void SwingMenuChosen (int item);
    void guiMessageReceived (int type, NJGuiMessage* message) override;
    void parameterChanged (int id, float value) override;

    int GetModel() const noexcept { return model; }
    bool IsHelpShown() const;
    VXDInstrumentSelectSection* GetInstrumentSelectSection() const noexcept { return select.get(); }
    VXDPatternRecallSection* GetPatternRecallSection() const noexcept { return recall.get(); }
    VXDLcdScreenComponent* GetScreen() const noexcept { return screen.get(); }
    VXDInstrumentSelector* GetJogWheel() const noexcept { return wheel.get(); }
    VXDSeqSectionStepComp* GetStepStrip() const noexcept { return steps.get(); }
    VXDSequencerSection* GetSequencerSection() const noexcept { return sequencer.get(); }
    VXDMainSection* GetMainSection() const noexcept { return mainSection.get(); }
    VXDLivePadSection* GetLivePadSection() const noexcept { return livePad.get(); }
    juce::ImageButton& GetAboutButton() noexcept { return aboutButton; }
    VXDInfoButton& GetInfoButton() noexcept { return infoButton; }
    VXDAboutPanel& GetAboutPanel() noexcept { return about; }
    VXDEncoder& GetShuffleEncoder() noexcept { return shuffle; }
    VXDEncoder& GetMainVolumeEncoder() noexcept { return mainVolume; }
    /** The jog-wheel mode button of `mode`; null where the model has none. */
    VXDWheelModeSelectionButton* GetWheelModeButton (int mode) const noexcept;

protected:
    /** Draws the controller picture: the whole picture, or its silhouette. */
    void PaintPicture (juce::Graphics& g, bool silhouette);

    NJGuiInterface* gui;
    const int model;
    std::unique_ptr<VXDInstrumentSelectSection> select;
    std::unique_ptr<VXDSequencerSection> sequencer;
    std::unique_ptr<VXDSeqSectionStepComp> steps;

private:
    void LoadPictures();
    void ShowAbout();

    std::unique_ptr<VXDPatternRecallSection> recall;
    std::unique_ptr<VXDLcdScreenComponent> screen;
    std::unique_ptr<VXDInstrumentSelector> wheel;
    std::unique_ptr<VXDMainSection> mainSection;
    std::unique_ptr<VXDLivePadSection> livePad;
    std::vector<std::unique_ptr<VXDWheelModeSelectionButton>> wheelModes;
    juce::ImageButton aboutButton { "About" };
    VXDEncoder shuffle;
    VXDInfoButton infoButton;
    VXDEncoder mainVolume;
    VXDAboutPanel about;
    juce::Image picture;
    NorvellPreset* kitPreset = nullptr;
    ViewRegistrations registrations;
};

/** The panel of the editor's controller model (null for another model). */
std::unique_ptr<VXDMainPanel> CreateControllerMainPanel (const ContentServices& services);

} // namespace NORVELL_VEXEL
