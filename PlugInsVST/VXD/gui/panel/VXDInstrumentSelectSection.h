#pragma once

#include "VXDInstrumentButton.h"
#include "VXDInstrumentButtonOwner.h"
#include "VXDInstrumentSelectButton.h"
#include "VXDKnobParameterComp.h"
#include "VXDSection.h"

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/commands/NJKernelListener.h"
#include "VXD/gui/shell/UIEventSender.h"
#include "controller/NorvellMidiManagerListener.h"

#include <array>

namespace NORVELL_VEXEL
{
class NorvellPresetFilterManager;
class VXDTimer;

/** The row of eight pads with their names and selection lights, the pad-bank
    switch, the three pad-mode buttons (select, mute, solo) and the
    assignable knobs. The pads select, mute, solo or play drums by the pad
    mode (3124), show tracks 1-8 or 9-16 (3123, which follows the selected
    drum 3116), and mirror the engine's lights of the mode buttons and pads. */
class VXDInstrumentSelectSection : public UIEventSender,
                                   public VXDSection,
                                   public juce::Button::Listener,
                                   public juce::DragAndDropContainer,
                                   public VXDInstrumentButtonOwner,
                                   public NJParameterListener,
                                   public NJGuiMessageListener,
                                   public NorvellMidiManagerListener,
                                   public NJKernelListener
{
public:
    static constexpr int padCount = 8;
    static constexpr int firstPadNote = 60;

    /** `filterManager` (filter manager 1, may be null) holds the current project, the kit the labels name. */
    VXDInstrumentSelectSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance, int model,
                                NorvellPresetFilterManager* filterManager = nullptr);
    ~VXDInstrumentSelectSection() override;

    void Refresh() override;
    void PadPressed (int padIndex, bool fromParameter) override;
    void SelectDrum (int column);

    VXDInstrumentButton& GetPad (int i) noexcept { return *pads[(size_t) i]; }
    NJSwitchButton& GetSelectionLight (int i) noexcept { return *lights[(size_t) i]; }
    juce::Label& GetNameLabel (int i) noexcept { return *nameLabels[(size_t) i]; }
    juce::Label& GetSecondLabel (int i) noexcept { return *secondLabels[(size_t) i]; }
    NJSwitchButton& GetPadBankSwitch() noexcept { return *padBank; }
    NJSwitchButton& GetMuteMode() noexcept { return *muteMode; }
    NJSwitchButton& GetSoloMode() noexcept { return *soloMode; }
    NJSwitchButton& GetSelectMode() noexcept { return *selectMode; }
    VXDKnobParameterComp& GetKnobGroup() noexcept { return *knobGroup; }
    bool ShowsFirstBank() const noexcept { return firstBank; }
    int GetPadMode() const noexcept { return padMode; }
    int GetSelectedDrum() const noexcept { return lastSelected; }

    void buttonClicked (juce::Button*) override;
    void parameterChanged (int id, float value) override;
    void guiMessageReceived (int type, NJGuiMessage* message) override;
    void HandleNote (int note, bool on) override;
    void kernelMessageReceived (int kind, const int32_t* words, int wordCount) override;

    void resized() override;

protected:
    int Model() const noexcept { return model; }
    virtual void AfterRefresh() {}

private:
    void UpdateLabels();
    /** The current project of the filter manager, else the kit preset set last. */
    NorvellPreset* TakeKitPreset();
    void FlashColumn (int column);
    void ReloadPictures();
    SwitchButtonPictures LightPictures() const;
    bool AnyOn (int firstId) const;

    int model;
    NorvellPresetFilterManager* filterManager;
    VXDTimer* blinkTimer;
    int instance;
    std::unique_ptr<VXDKnobParameterComp> knobGroup;
    std::array<std::unique_ptr<VXDInstrumentButton>, padCount> pads;
    std::array<std::unique_ptr<juce::Label>, padCount> nameLabels, secondLabels;
    std::array<std::unique_ptr<NJSwitchButton>, padCount> lights;
    std::unique_ptr<NJSwitchButton> padBank, muteMode, soloMode, selectMode;
    bool firstBank = true;
    int padMode = 0;
    int lastSelected = 0;
    ViewRegistrations registrations;
    std::vector<int> midiNotes;
};

/** The full-size section: adds the eight numbered instrument buttons, their
    drum and effect menu, and the selection by a click between two pads. */
class VXDVexelInstrumentSelectSection : public VXDInstrumentSelectSection
{
public:
    static constexpr int editItem = 1, insert1Base = 1000, insert2Base = 2000;

    VXDVexelInstrumentSelectSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance,
                                     NorvellPresetFilterManager* filterManager = nullptr);
    ~VXDVexelInstrumentSelectSection() override;

    VXDInstrumentSelectButton& GetInstrumentButton (int i) noexcept { return *instrumentButtons[(size_t) i]; }
    int GetHoverColumn() const noexcept { return hoverColumn; }
    /** The drum menu of instrument button n. */
    juce::PopupMenu BuildInstrumentMenu (int n) const;
    /** The drum menu's choice for instrument button n. */
    void InstrumentMenuChosen (int n, int item);

    void buttonClicked (juce::Button*) override;
    void parameterChanged (int id, float value) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void AfterRefresh() override;
    void SetHover (int column);

    std::array<std::unique_ptr<VXDInstrumentSelectButton>, padCount> instrumentButtons;
    int hoverColumn = -1;
    juce::Component::SafePointer<VXDVexelInstrumentSelectSection> self { this };
};

class VXDVexelMiniInstrumentSelectSection : public VXDInstrumentSelectSection
{
public:
    VXDVexelMiniInstrumentSelectSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance,
                                         NorvellPresetFilterManager* filterManager = nullptr);
};

/** The section of the editor's controller model (null for another model). */
std::unique_ptr<VXDInstrumentSelectSection> CreateInstrumentSelectSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance,
                                                                           NorvellPresetFilterManager* filterManager = nullptr);

} // namespace NORVELL_VEXEL
