#pragma once

#include "VXDSeqSectionStepComp.h"

namespace NORVELL_VEXEL
{
/** The small controller's strip: its sixteen keys are step keys, or after
    the mode keys the bank keys (A-D on keys 1-4), the pattern keys of the
    current bank, or the tune keys (-8 .. +7 around the tune offset), with
    their texts printed over them. A bank or pattern key selects that
    pattern, or in a stopped, recording song writes it into the song chain. */
class VXDVexelMiniSeqSectionStepComp : public VXDSeqSectionStepComp
{
public:
    VXDVexelMiniSeqSectionStepComp (NJGuiInterface* gui, SeqSectionStepCompListener* owner, int value, VXDTimer* blinkTimer,
                                    int instance, VXDPatternRecallInfoReader* reader, VXDUIEventManager* eventManager);

    void ToggleStep (int column, bool on) override;
    void RefreshSteps() override;
    void parameterChanged (int id, float value) override;
    void kernelMessageReceived (int kind, const int32_t* words, int wordCount) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    /** Selects (pattern, bank) as the pattern keys do; a negative bank is the current one. */
    void SelectPattern (int pattern, int bank);
    /** The texts printed over the keys now (empty in step mode). */
    juce::String CaptionOf (int key) const;

private:
    void LayOutCaptions();

    juce::GlyphArrangement captions;
};

} // namespace NORVELL_VEXEL
