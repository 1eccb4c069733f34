#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
struct ModuleSlot;

/** One delay line of the Reverb2 tank: a ring of `length` samples (a multiple
    of 4) in memory of its own from the block allocator, read and written at
    the same place, four samples (one group) at a time. */
struct Reverb2Line
{
    static constexpr int lanes = 4;

    float gain = 0.0f;
    int32_t length = 0;
    int32_t position = 0;
    float* memory = nullptr;
    /** Floats taken from the allocator (what Release gives back). */
    int32_t allocated = 0;

    /** Takes `capacity` floats for a line of `length` samples; false when refused. */
    bool Make (ModuleSlot& owner, float lineGain, int lineLength, int capacity) noexcept;
    void Free (ModuleSlot& owner) noexcept;

    /** The allpass of the diffusers and the tank: d = line; w = x - g d is
        written; the output is g w + d. */
    void Diffuse (float (&x)[lanes]) noexcept;
    /** The comb: y = g (x + line) is written and is the output. */
    void Comb (const float (&x)[lanes], float (&y)[lanes]) noexcept;
    /** The pre-delay: d = line; w = x - f d is written; the output is h w + d. */
    void PreDelay (float (&x)[lanes], float feedback, float feedForward) noexcept;
    /** The allpass output this line would give without running it:
        g (b - g a) + a, a the group about to be read, b the group written last. */
    void Peek (float (&y)[lanes]) const noexcept;
    /** The sample written `tap` samples before lane `lane` of the group just run. */
    float Tap (int tap, int lane) const noexcept;

    /** Gives the line a new length within its memory (at least one group); a
        longer line first clears the part it newly reaches. */
    void Resize (int newLength) noexcept;

private:
    void Advance() noexcept;
};

} // namespace NORVELL_VEXEL
