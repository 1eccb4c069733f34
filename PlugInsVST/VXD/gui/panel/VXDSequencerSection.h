#pragma once

#include "SeqSectionStepCompListener.h"
#include "VXDSection.h"

#include "VXD/commands/NJKernelListener.h"
#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/UIEventSender.h"
#include "VXD/gui/views/common/ViewRegistrations.h"
#include "VXD/gui/widgets/NJSwitchButton.h"
#include "VXD/gui/widgets/VXDEncoder.h"

#include <memory>

namespace NORVELL_VEXEL
{
class VXDEraseButton;
class VXDPatternRecallInfoReader;
class VXDPressShiftButton;
class VXDSeqSectionStepComp;
class VXDTimer;

/** The "Sequencer" block of the controller picture, over the step strip:
    the page keys, the erase key, the accent switch and the loop switch with
    its size and position knobs. Each control writes the engine parameter of
    the hardware key it depicts and shows the engine's state back (echoes
    and lights). It refreshes the strip whenever what the strip shows changes. */
class VXDSequencerSection : public UIEventSender,
                            public VXDSection,
                            public juce::DragAndDropContainer,
                            public NJKernelListener,
                            public SeqSectionStepCompListener,
                            public NJParameterListener
{
public:
    static constexpr int shiftByStepItem = 1, shiftByLoopSizeItem = 2;

    VXDSequencerSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance, VXDPatternRecallInfoReader* reader);
    ~VXDSequencerSection() override;

    /** The strip this section refreshes (set once by the panel). */
    void SetStepStrip (VXDSeqSectionStepComp* strip) { steps = strip; }
    VXDSeqSectionStepComp* GetStepStrip() const noexcept { return steps; }

    void Refresh() override;
    void UpdateLoopKnobs();
    /** What the loop position knob's menu's choice writes (the menu's callback, and tests). */
    void LoopMoveChosen (int item);

    bool StepPressed (int step) override;
    int GetLastStep() const noexcept { return lastStep; }

    void parameterChanged (int id, float value) override;
    void kernelMessageReceived (int kind, const int32_t* words, int wordCount) override;
    /** The loop position knob's right button opens the loop move menu. */
    void mouseDown (const juce::MouseEvent&) override;

    VXDEncoder& GetLoopSizeKnob() noexcept { return loopSize; }
    VXDEncoder& GetLoopPositionKnob() noexcept { return loopPosition; }
    NJSwitchButton& GetLoopSwitch() noexcept { return loopSwitch; }
    NJSwitchButton& GetAccentSwitch() noexcept { return accent; }
    VXDPressShiftButton& GetPageBackKey() noexcept { return *pageBack; }
    VXDPressShiftButton& GetPageForwardKey() noexcept { return *pageForward; }
    VXDEraseButton* GetEraseButton() const noexcept { return erase.get(); }

protected:
    /** Puts the controls where `model`'s picture has them. */
    void Place (int model);
    void LoadPictures();
    NJGuiInterface* GetGui() const noexcept { return gui; }

private:
    void AccentChanged();
    void AccentOff();
    void EraseOff();
    void Write (int id, float value);

    NJGuiInterface* gui;
    VXDPatternRecallInfoReader* reader;
    VXDSeqSectionStepComp* steps = nullptr;
    VXDEncoder loopSize;
    NJSwitchButton loopSwitch;
    VXDEncoder loopPosition;
    std::unique_ptr<VXDPressShiftButton> pageBack, pageForward;
    NJSwitchButton accent;
    std::unique_ptr<VXDEraseButton> erase;
    bool stepListening = false;
    int lastStep = 255;
    ViewRegistrations registrations;
};

/** The sequencer section of the editor's controller model (null for another model). */
std::unique_ptr<VXDSequencerSection> CreateSequencerSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance,
                                                             VXDPatternRecallInfoReader* reader);

} // namespace NORVELL_VEXEL
