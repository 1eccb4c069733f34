#pragma once

#include "SeqSectionStepCompListener.h"

#include "VXD/commands/NJKernelListener.h"
#include "VXD/gui/views/sequencer/VXDSequencerStepsComponent.h"

#include <array>
#include <memory>

namespace NORVELL_VEXEL
{
class VXDHWSeqStepButton;

/** The row of sixteen step keys along the controller picture. A click is
    not an edit of the pattern but the controller's step key (3764 = key),
    which the engine takes as the hardware key; the keys' lights are the
    engine's light events. The strip follows the selected drum's track, and
    in song mode its keys are sixteen bars of the song chain. Three keys
    carry the captions of the modes they switch (Tune, Metro, F.Velo). The
    key under the mouse is found from the strip's own origin and pitch. */
class VXDSeqSectionStepComp : public VXDSequencerStepsComponent, public NJKernelListener
{
public:
    VXDSeqSectionStepComp (NJGuiInterface* gui, SeqSectionStepCompListener* owner, int value, VXDTimer* blinkTimer, int instance,
                           VXDPatternRecallInfoReader* reader, VXDUIEventManager* eventManager, int model);
    ~VXDSeqSectionStepComp() override;

    /** The distance between two keys; the small panel spreads them wider. */
    void SetStepPitch (float pitch);
    float GetStepPitch() const noexcept { return pitch; }
    int GetModel() const noexcept { return model; }
    SeqSectionStepCompListener* GetOwner() const noexcept { return owner; }
    VXDHWSeqStepButton& GetKey (int key);

    bool EditAt (int x, int y, const juce::MouseEvent& event) override;
    void ToggleStep (int column, bool on) override;
    void RefreshSteps() override;
    void LayoutButtons() override;
    void SetButtonCaptions (int model, int link) override;
    void parameterChanged (int id, float value) override;
    void kernelMessageReceived (int kind, const int32_t* words, int wordCount) override;
    void paintOverChildren (juce::Graphics&) override {}

protected:
    /** The song chain's bars on the keys. */
    void RefreshSongBars();
    void SetIndicator (int key, bool on);
    bool InSongMode() const;

    const int model;

private:
    SeqSectionStepCompListener* owner;
    float pitch;
    std::array<bool, 16> indicators {};
};

/** The full-size controller's strip: keys 39 pixels apart. */
class VXDVexelSeqSectionStepComp : public VXDSeqSectionStepComp
{
public:
    VXDVexelSeqSectionStepComp (NJGuiInterface* gui, SeqSectionStepCompListener* owner, int value, VXDTimer* blinkTimer, int instance,
                                VXDPatternRecallInfoReader* reader, VXDUIEventManager* eventManager);
};

/** The strip of the editor's controller model (null for another model). */
std::unique_ptr<VXDSeqSectionStepComp> CreateSeqSectionStepComp (NJGuiInterface* gui, SeqSectionStepCompListener* owner, int value,
                                                                 VXDTimer* blinkTimer, int instance, VXDPatternRecallInfoReader* reader,
                                                                 VXDUIEventManager* eventManager);

} // namespace NORVELL_VEXEL
