#pragma once

namespace NORVELL_VEXEL
{
/** The short crossfade an effect slot makes when it switches, so that no
    switch clicks. Bypass switched on or off: the path the slot leaves (its
    effect or its dry input) fades out under the one it takes. A kind placed in
    a slot that was sounding (a kind switched on, off or for another): the
    slot's output goes on from where it stood, the old sound's last departure
    from the new one dying away, and a new effect's wet signal comes in from
    dry. About 10 ms at every rate; nothing is faded at a slot's set-up or a
    load into a silent slot, which start where their values are. */
class EffectSlotCrossfade
{
public:
    static constexpr float seconds = 0.01f;

    /** The crossfade's length for the engine's rate (at least one block). */
    void Prepare (float sampleRate) noexcept;

    /** Bypass switched: the path left behind is heard fading out. */
    void Cross (bool leavingEffect) noexcept;

    /** A kind newly placed: its first block takes over from the output the slot left. */
    void Arrive() noexcept;

    /** Ends every fade (the slot starts afresh). */
    void Clear() noexcept;

    /** The first block after Arrive: whether it is this one (once). */
    bool TakeArrival() noexcept;

    bool IsCrossing() const noexcept { return leaving > 0.0f; }
    /** No fade of any kind under way. */
    bool IsStill() const noexcept { return leaving <= 0.0f && carrying <= 0.0f && entering >= 1.0f; }

    /** Blends one channel's block in place: `taken` holds the path the slot
        takes and becomes the slot's output, `left` the path it leaves. Call once
        per channel; then EndBlock. */
    void CrossChannel (float* taken, const float* left, int frameCount) const noexcept;

    /** A new kind's wet share ramping in: the mix of sample i of this block is
        the slot's mix times WetShare (i). 1 when no wet signal is coming in. */
    float WetShare (int i) const noexcept;
    /** Whether the wet signal is all in (WetShare is 1 throughout the block). */
    bool IsWetIn() const noexcept { return entering >= 1.0f; }

    /** Starts the wet ramp of an arriving effect. */
    void BeginWetEntry() noexcept { entering = 0.0f; }

    /** Carries `previous` (the slot's last output sample) into the block in
        `samples`: the old sound's departure from the new one, seen at the join,
        dies away over the crossfade. */
    void BeginCarry (int channel, float previous, const float* samples, int frameCount) noexcept;

    /** Adds what is left of the carried departure to one channel's block. */
    void CarryChannel (int channel, float* samples, int frameCount) const noexcept;

    /** Moves every fade on by one block. */
    void EndBlock (int frameCount) noexcept;

private:
    float step = 1.0f / 441.0f;
    float leaving = 0.0f;     // share of the left path still heard
    bool leavingEffect = false;
    float entering = 1.0f;    // share of an arriving effect's wet signal
    float carried[2] {};      // the old sound's departure at the join
    float carrying = 0.0f;    // share of it still added
    bool arriving = false;
};

} // namespace NORVELL_VEXEL
