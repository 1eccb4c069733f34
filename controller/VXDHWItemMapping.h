#pragma once

#include <array>
#include <cstdint>

namespace NORVELL_VEXEL
{
class VXDHWClient;
class VXDHWLinkTimers;

/** What one message of a controller's knobs, buttons, pads and touch strip
    acts on: the target parameter and the value or note data that goes with
    it. One subclass per model; the mapper calls it on the MIDI input thread
    and queues the result for the bound instance.

    Many controls are modal: the mapping reads the instance's parameters at
    the moment of the message. It changes the engine only through the
    instance's controller-event queue, except held-step editing, which writes
    the pattern store directly. Times come from the link's millisecond
    counter, so tests drive them.

    Every index a message carries is bounded before it is used: a note,
    controller or pad outside the model's range gives no target. */
class VXDHWItemMapping
{
public:
    static constexpr int noTarget = -1;
    static constexpr int instrumentCount = 16;
    static constexpr int knobsPerInstrument = 3;
    static constexpr int assignStepMs = 300;
    static constexpr int modeButtonDebounceMs = 200;
    static constexpr int velocityHoldMs = 200;
    static constexpr int firstInsertParameter = 335;
    static constexpr int lastInsertParameter = 539;
    static constexpr int insertParameterStride = 12;
    static constexpr int velocityLaneCode = 38;
    static constexpr int shiftLaneCode = 37;
    static constexpr int stepsPerPage = 16;
    static constexpr int stepPageCount = 4;

    VXDHWItemMapping (VXDHWClient& processor, const VXDHWLinkTimers& clock) noexcept;
    virtual ~VXDHWItemMapping();

    VXDHWItemMapping (const VXDHWItemMapping&) = delete;
    VXDHWItemMapping& operator= (const VXDHWItemMapping&) = delete;

    /** A control change: the target id, or a negative number for no action.
        `outValue` is the new value (relative false) or the change to add. */
    virtual int MapController (int controller, float value, float& outValue, bool& relative) = 0;
    /** A note on or off (`status` 8n or 9n): the target, or a negative
        number; the note and the velocity may be replaced. */
    virtual int MapNote (int status, int& note, int& velocity) = 0;
    /** Polyphonic pressure: a pad index 0..15, a parameter id above 15 with
        `outValue` set, or a negative number. */
    virtual int MapAftertouch (int note, float pressure, float& outValue) = 0;

    VXDHWClient& GetProcessor() const noexcept { return processor; }

    // The state the rules keep, for tests.
    float GetStripPositionA() const noexcept { return stripPositionA; }
    float GetStripPositionB() const noexcept { return stripPositionB; }

protected:
    /** The flags of a button's toggle of a switch parameter: GUI echo and the controller's screen. */
    static constexpr int toggleFlags = 5;

    /** What a held-step edit reports: the previewed lane's target and its lane code. */
    struct HeldStepEdit
    {
        int target = noTarget;
        float value = 0.0f;
    };

    // Parameter access. Raw parameters are read to the nearest integer.
    float Get (int id) const;
    int GetInt (int id) const;
    int SelectedInstrument() const;
    void SetInteger (int id, int value, int flags) const;
    void SetFloat (int id, float value, int flags) const;
    uint32_t Now() const;
    bool IsExportRunning() const;

    /** A relative knob on `id`: (value - 64) x `scale`, added here or by the processor (`relative`). */
    int RelativeKnob (int id, float value, float scale, bool relative, float& outValue) const;
    /** A knob's current value: the lane's value parameter while the lane is on and set at the step. */
    float CurrentValue (int id) const;
    /** Held-step editing by a knob on `id`, selecting `track` first when it is 0..15: false when no step is held
        or `id` has no lane, and the knob falls back to its normal rule. */
    bool HeldStepKnob (int track, int id, float value, HeldStepEdit& edit);
    /** Held-step velocity editing by pad pressure on `track`: false when no step is held. */
    bool HeldStepPressure (int track, float pressure, HeldStepEdit& edit);
    /** Knob `k` of instrument `n`. `stepped` tells whether a held-step edit or the assignment step answered. */
    int InstrumentKnob (int n, int k, float value, bool relative, float& outValue, bool& stepped);
    /** Pad `pad` 0..7 by the pad mode. */
    int Pad (int pad, int& note, int& velocity) const;
    /** The page buttons, which together toggle following; `x` tells which of the pair. */
    int ButtonPair (bool x, bool press, int& velocity);
    /** The pad-mode button: true when the press comes too soon after the last accepted one. */
    bool DebounceModeButton (bool press);
    /** The touch strip touched or let go. */
    void StripTouch (bool touch);
    /** The position of strip A (`stripA`) or B, by the live effect mode. */
    int StripPosition (bool stripA, float value, float& outValue);
    /** The loop knobs. */
    int LoopDivide (float value, float& outValue) const;
    int LoopPosition (float value, float& outValue) const;
    /** The tempo knob; `relative` is set for the plain tempo when `relativeKnob`. */
    int Tempo (float value, bool relativeKnob, float& outValue, bool& relative) const;
    /** The jog wheel, or the tune offset in tune mode. */
    int Jog (float value, bool tuneMode, float& outValue) const;
    /** A knob on a curved (power 0.3) scale. */
    int CurvedKnob (int id, float value, float& outValue) const;

    /** Pad pressure (aftertouch) on `pad` 0..15, as both models do it. */
    int PadPressure (int pad, float pressure, float& outValue);

    /** The strips' note handling of the full-size model: note 64 (A) or 65 (B). */
    void StripNote (bool stripA, bool on, int velocity);

    float stripPositionB = -1.0f;
    float stripPositionA = -1.0f;

private:
    static constexpr int maxAssignments = 12 + 2 * 12;

    int BuildAssignmentList (int instrument, int* list) const;
    bool HeldStepsBegin (int track, uint32_t& held, int& bank, int& pattern, int& page) const;

    VXDHWClient& processor;
    const VXDHWLinkTimers& clock;

    int liveEffectMode = 0;
    uint32_t pairPressTime = 0;
    uint32_t modeButtonTime = 0;
    bool modeButtonPressed = false;
    bool pairHeld[2] {};
    /** After the pair's release: 1 while X's own release is still to come, 2 for Y's. */
    int pairReleasePending = 0;
    std::array<uint32_t, instrumentCount * knobsPerInstrument> knobStepTimes {};
    std::array<bool, instrumentCount * knobsPerInstrument> knobStepped {};
    uint32_t velocityHold = 0;
    std::array<uint32_t, instrumentCount> loweringTimes {};
};

} // namespace NORVELL_VEXEL
