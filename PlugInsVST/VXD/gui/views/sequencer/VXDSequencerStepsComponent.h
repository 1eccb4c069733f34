#pragma once

#include "VXDMidiAndRexFileDragAndDropTarget.h"
#include "VXDSeqMouseEditableComponent.h"
#include "VXDStepSeqButton.h"

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/gui/views/common/PatternTiming.h"

#include "controller/VXDTimerListener.h"

#include <array>
#include <functional>
#include <memory>

namespace NORVELL_VEXEL
{
/** The 16 steps of the shown page of one track of the current pattern, as
    buttons that a click sets or clears and a drag paints (one undo per
    stroke), or in accent mode the accents. On the selected drum's track a
    click is the controller's step key instead. The play position lights its
    step. A MIDI file or REX loop dropped on the row is imported into the
    current pattern; other files are refused. */
class VXDSequencerStepsComponent : public VXDSeqMouseEditableComponent,
                                   public VXDTimerListener,
                                   public NJGuiMessageListener,
                                   public VXDMidiAndRexFileDragAndDropTarget
{
public:
    static constexpr int playBlinkGroup = 50;
    using ButtonFactory = std::function<std::unique_ptr<VXDStepSeqButton> (int index)>;

    /** With the hardware flag clear the row shows the sequencer page's own
        buttons; the panel's step strips give their buttons by `buttons`. */
    VXDSequencerStepsComponent (NJGuiInterface* gui, int track, VXDTimer* blinkTimer, int value, VXDPatternRecallInfoReader* reader,
                                VXDUIEventManager* eventManager, int hardwareFlag, int smallModelFlag,
                                ButtonFactory buttons = {});
    ~VXDSequencerStepsComponent() override;

    bool EditAt (int x, int y, const juce::MouseEvent& event) override;
    virtual void ToggleStep (int column, bool on);
    virtual void RefreshSteps();
    virtual void LayoutButtons();
    /** The captions of the panel's buttons; the sequencer page's have none. */
    virtual void SetButtonCaptions (int model, int link);

    void PostRefresh();
    void SetPlayStep (int step);
    void BlinkTick (int group, bool phase) override;

    VXDStepSeqButton& GetButton (int column) { return *buttons[(size_t) juce::jlimit (0, 15, column)]; }
    int GetShownPage() const noexcept { return page; }
    int GetPlayStep() const noexcept { return playStep; }
    const PatternTiming& GetTiming() const noexcept { return timing; }
    bool IsShowingDropShadow() const noexcept { return getComponentEffect() != nullptr; }

    void parameterChanged (int id, float value) override;
    void guiMessageReceived (int type, NJGuiMessage* message) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray&, int, int) override;
    void fileDragExit (const juce::StringArray&) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void MidiFileDropped (const juce::File& file) override;
    void RexFileDropped (const juce::File& file) override;

    void resized() override { LayoutButtons(); }
    void paintOverChildren (juce::Graphics&) override;

protected:
    bool IsInsideStore (int bank, int pattern) const noexcept { return bank >= 0 && bank < 4 && pattern >= 0 && pattern < 16; }

    std::array<std::unique_ptr<VXDStepSeqButton>, 16> buttons;
    int hardware;
    int smallModel;

private:
    void LayOutNumbers();

    PatternTiming timing;
    int page = 0;
    int playStep = -1;
    bool accentMode = false;
    juce::DropShadowEffect dropShadow;
    juce::GlyphArrangement numbers;
    int numbersPage = -1;
};

} // namespace NORVELL_VEXEL
