#pragma once

#include "VXDUndoableAction.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class VXDPatternRecallInfoReader;

/** One value of a pattern: its length or resolution, a step byte (velocity,
    accent, repeat, shift), a sub-step of an automation lane, or the song's
    length. Its first perform is the edit itself; undo writes the old value
    back. Byte types carry their byte in the value words, lane types the bits
    of a float. Coordinates outside the pattern store (bank 0-3, pattern
    0-15, step 0-63, track 0-15, sub-step 0-3) make it refuse. */
class VXDPatternAction : public VXDUndoableAction
{
public:
    static constexpr int lastType = 42;

    enum Type
    {
        patternLength = 0,
        patternResolution = 1,
        trig = 2,
        accent = 3,
        panAutomation = 4,
        firstParameterAutomation = 5, // to 10
        cutoffAutomation = 11,
        resonanceAutomation = 12,
        repeat = 13,
        stepPosition = 14,
        songLength = 15,
        volumeAutomation = 16,
        aux1Automation = 17,
        aux2Automation = 18,
        firstFx1Automation = 19, // to 30
        firstFx2Automation = 31, // to 42
    };

    VXDPatternAction (int type, int bank, int pattern, int step, int track, uint32_t newValue, uint32_t oldValue,
                      VXDPatternRecallInfoReader& reader, VXDUIEventManager& eventManager, int subStep);

    /** The bits of a lane value, as the value words carry it. */
    static uint32_t FloatBits (float value) noexcept;

    bool perform() override;
    bool undo() override;
    juce::String GetName() const override;
    bool IsStepEdit() const override { return type == trig || type == accent; }
    int GetTrack() const override { return track; }
    /** The text on the controller's screen; the open editor redraws this track. */
    void ShowStatus (const juce::String& text, bool stepEdit) override;

    /** The automation lane a type writes (0 to 35), or -1 for the byte types. */
    static int GetLane (int type) noexcept;
    static juce::String GetTypeName (int type);

private:
    bool Write (uint32_t value);
    bool IsInsideStore() const noexcept;

    int type;
    uint8_t bank, pattern, step, track, subStep;
    uint32_t newValue, oldValue;
    VXDPatternRecallInfoReader& reader;
    bool undone = false;
};

} // namespace NORVELL_VEXEL
