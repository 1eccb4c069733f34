/*
 * Repeats slices of captured audio in time with the transport. ProcessEffect writes the input into
 * a capture and, on grid crossings, records the selected effect as an event in a pattern;
 * StartEvent turns a due event into the current slice, and Play reads that slice from the pair not
 * being written. While fully bypassed both pairs take the input, and once enabled the read pair
 * freezes at the next bar start so that its audio can repeat. A ramp blends the result with the
 * input, and a transport that stands still goes through PassStoppedBlock instead. Init must run
 * first, since it lays out the capture behind the state.
 */
#include "BeatRepeaterModule.h"

#include "EffectMemory.h"
#include "EffectModule.h"
#include "RepeatGrid.h"

#include "VXD/modules/global/BeatRepeaterWords.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleStatePools.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
using Module = BeatRepeaterModule;
// Event lengths, offsets and grid places are counted in these units: 16 make a beat and 4 a
// quarter of a beat.
constexpr int barSixtyFourths = 64;
constexpr int edgeFadeFrames = 200;
// One over edgeFadeFrames, so that the fade spans 0 to 1; the two must change together.
constexpr float edgeFadeStep = 0.005f;
constexpr float softDry = 0.7f;
constexpr int shortRampAt44k = 500;
constexpr float slowStart = 500.0f;
constexpr float slowFall = 0.01f;
constexpr float slowRise = 0.0002f;
constexpr float stretchFall = 0.9f;

static_assert (sizeof (BeatRepeaterState) + (size_t) BeatRepeaterCapture::memoryFloats * sizeof (float)
                   <= ModuleStatePools::GetPayloadSize (6),
               "the beat repeater and its capture fit its module state");

BeatRepeaterState& StateOf (ModuleSlot& instance) noexcept { return static_cast<BeatRepeaterState&> (instance); }

// The sample memory starts right behind the state in the same slot, which is why GetFunctions adds
// its size to stateSize.
float* CaptureMemoryOf (BeatRepeaterState& state) noexcept { return reinterpret_cast<float*> (&state + 1); }

// Rounding down keeps the result positive before zero as well: -0.25 gives 0.75.
float Fraction (double x) noexcept { return (float) (x - std::floor (x)); }

/** The place of a transport position in its 4-beat bar, in beats [0, 4). */
float BarPosition (double x) noexcept
{
    // It runs every sample: below 2^52 beats the floors are taken in integers,
    // to the same values (the beat in its bar is the whole beat's two low bits).
    if (std::fabs (x) < 0x1p52)
    {
        const auto truncated = (int64_t) x;
        // The cast rounds towards zero, so negative positions need one beat less: -0.5 gives beat
        // -1, whose low bits are 3, and the place in the bar is 3.5.
        const int64_t beat = (double) truncated > x ? truncated - 1 : truncated;
        return (float) (x - (double) beat + (double) (beat & 3));
    }
    const double whole = std::floor (x);
    const double beatInBar = whole - 4.0 * std::floor (whole / 4.0);
    return (float) (x - whole + beatInBar);
}

/** One sample's bar position `q`: the beat it stands in follows its quarter
    crossings. The quarter crossed (or a negative value) and the position
    before it are given back. */
inline int FollowBeat (BeatRepeaterState& state, float q, float& previousQ) noexcept
{
    previousQ = state.previousBarPosition;
    state.previousBarPosition = q;
    const int c = RepeatGrid::DetectQuarterCrossing (q, previousQ);
    // Without a crossing a known beat stays; an unset one (-1 after a reset) is taken from the
    // position, so 2.6 gives beat 2.
    if (c >= 0)
        state.beat = c;
    else if (state.beat < 0)
        state.beat = (int) q;
    return c;
}

/** `clearPattern` false leaves pattern 0 as it is: while fully bypassed nothing
    writes it, so clearing it once on the way in is enough. */
void ResetPlayback (BeatRepeaterState& state, bool clearPattern = true) noexcept
{
    state.rate = 1.0f;
    state.slowRate = 1.0f;
    state.slowArmed = true;
    state.lastEffect = -1;
    state.beat = state.sixteenth = state.sixtyFourth = -1;
    if (clearPattern)
        state.tables.ClearPattern (0);
    state.current = RepeatEvent();
    // Marks that no event has started since the reset; ProcessEffect passes this on to the grid
    // test, and StartEvent replaces it.
    state.lastAction = -2;
    state.rampCounter = 0;
}

/** Which indices a sample of the bar sets, and whether its slot is due. */
struct GridStep
{
    int sixtyFourthCrossing = -1;
    bool due = false;
};

GridStep StepGrid (BeatRepeaterState& state, float q, float previous, int beatCrossing, int resolution) noexcept
{
    GridStep step;
    if (beatCrossing < resolution)
    {
        // Scaling the fraction to 0 to 4 lets the same quarter detector serve the finer levels:
        // 2.3 beats give 1.2, the second sixteenth of beat 2.
        const float sixteenths = Fraction (q) * 4.0f;
        const float previousSixteenths = Fraction (previous) * 4.0f;
        const int c16 = RepeatGrid::DetectQuarterCrossing (sixteenths, previousSixteenths);
        if (c16 >= 0)
        {
            state.sixteenth = c16;
            // At resolution 2 a slot is due on the half beats alone, which are sixteenths 0 and 2.
            step.due = resolution != 2 || c16 == 0 || c16 == 2;
        }
        else if (state.sixteenth < 0)
            state.sixteenth = (int) sixteenths;
        if (resolution > 4)
        {
            // The same step one level down: 1.2 sixteenths give 0.8, still the first sixty-fourth.
            const float sixtyFourths = Fraction (sixteenths) * 4.0f;
            const int c64 = RepeatGrid::DetectQuarterCrossing (sixtyFourths, Fraction (previousSixteenths) * 4.0f);
            if (c64 >= 0)
            {
                state.sixtyFourth = c64;
                step.sixtyFourthCrossing = c64;
                step.due = true;
            }
            else if (state.sixtyFourth < 0)
                state.sixtyFourth = (int) sixtyFourths;
        }
        else
        {
            // Coarser patterns address their slots with a zero sixty-fourth, so no stale value may
            // stay here.
            state.sixtyFourth = 0;
        }
    }
    else
    {
        // The slot is a whole beat here, so both finer indices point at its start.
        state.sixteenth = state.sixtyFourth = 0;
        step.due = beatCrossing >= 0;
    }
    return step;
}

void StartEvent (BeatRepeaterState& state, RepeatPattern& pattern, int slot, const RepeatEvent& event, double x,
                 int bar, int action, int effect) noexcept
{
    state.currentStart = x;
    if (state.restart)
    {
        // Without stretch the slice begins at its beat, so grid 37 gives offset 32. Later events
        // reuse the remembered offset until the next restart, which makes them repeat the same
        // audio.
        state.rememberedOffset = event.stretch != 0 ? event.grid : event.grid / 16 * 16;
    }
    // A new length starts the speed curves afresh; events of the same length carry on with the
    // speed reached so far.
    if (state.restart || event.length != state.lastLength)
    {
        state.rate = 1.0f;
        state.slowArmed = true;
        state.slowRate = 0.0f;
    }
    state.restart = false;
    state.current = event;
    state.current.offset = state.rememberedOffset;
    // With a bar of 96000 samples, length 4 gives 6000 samples, or 24000 when stretched.
    state.sliceLength = (int) ((float) event.length / (float) barSixtyFourths * (float) bar) * (event.stretch != 0 ? 4 : 1);
    const float sliceStart = (float) state.current.offset / (float) barSixtyFourths * (float) bar;
    // A forward slice plays from its start; a reversed one from its end.
    state.readPosition = event.reverse != 0 ? sliceStart + (float) state.sliceLength : (float) (int) sliceStart;
    // Slices shorter than half a beat begin their speed rise from zero at each start, even when
    // the length is unchanged.
    if (event.length < 8 && event.slowDown != 0)
    {
        state.slowArmed = true;
        state.slowRate = 0.0f;
    }
    state.lastLength = event.length;
    state.lastAction = action;
    state.lastEffect = effect;
    // A started event is taken out of its slot and plays on as state.current. A whole-bar event
    // without stretch stays in the pattern and starts again when its slot is next due.
    if (event.length != barSixtyFourths || event.stretch != 0)
        pattern.ClearEventAt (slot);
}

float Quantised (float s, int bits, float peak) noexcept
{
    // A silent capture has no level to scale to: full scale stands in.
    const float m = peak > 0.0f ? std::min (1.0f, peak) : 1.0f;
    const float k = bits == 8 ? 0.9f : (bits > 8 ? 1.0f : 0.8f);
    // `bits` serves as the number of steps between zero and the peak. For s = 0.3, 8 steps and a
    // peak of 0.5, 4.8 is cut to 4, and the result is 4 * 0.5 * 0.9 / 8 = 0.225.
    return (float) (int) (s * (float) bits / m) * m * k / (float) bits;
}

/** One sample of the playing event `event` (the current one's slice): steps 1 to 7. */
void Play (BeatRepeaterState& state, const RepeatEvent& event, int action, int effect, int bar, float& gain,
           const float (&in)[2], float (&out)[2]) noexcept
{
    // The slice bounds come from state.current even when `event` is the one held in the pattern.
    const int sliceStart = (int) ((float) state.current.offset / (float) barSixtyFourths * (float) bar);
    const float sliceLength = (float) state.sliceLength;
    // A stretched slice measures its progress by the fall of its rate, which loses 0.9 over the
    // slice length; the others measure it by the read position.
    const float elapsed = event.stretch != 0 ? (1.0f - state.rate) * sliceLength : state.readPosition - (float) sliceStart;
    const int remaining = (int) (sliceLength - elapsed);
    float fade = 1.0f;
    // With 100 samples left the fade is 0.5. The end is tested first, so a slice of under 200
    // samples is in its fade-out throughout and stays below full level.
    if (remaining < edgeFadeFrames)
        fade = (float) remaining * edgeFadeStep;
    else if (elapsed < (float) edgeFadeFrames)
        fade = elapsed * edgeFadeStep;
    fade = std::clamp (fade, 0.0f, 1.0f);

    // A slice may run past the bar's end, so the position is folded back into the bar before
    // reading. The fold at the end drops the fraction, while the one below zero keeps it.
    float p = state.readPosition;
    if (p < 0.0f)
        p += (float) bar;
    else if (p >= (float) bar)
        p = (float) ((int) p % bar);
    const bool fractional = p != std::floor (p);
    // The pair being written changes under the reader; the other one holds the audio to repeat.
    const int readPair = 1 - state.writtenPair;
    auto read = [&] (int channel, bool interpolate) {
        return state.capture.Read (readPair, channel, p, sliceStart, state.sliceLength, bar, interpolate);
    };

    if (event.slowDown != 0)
    {
        if (action > 2)
        {
            // The slowed slice alone, its dry signal silenced.
            gain = 0.8f;
            for (int ch = 0; ch < 2; ++ch)
                out[ch] = fade * read (ch, true) * gain;
        }
        else
        {
            gain = 0.5f;
            // The input comes in as the slice fades, filling the gaps at its edges.
            for (int ch = 0; ch < 2; ++ch)
                out[ch] = 0.25f * read (ch, true) + (1.0f - fade) * in[ch];
        }
    }
    else
    {
        // Shorter slices get less gain. A soft one has 0.5 from length 4 up, 0.4 from 2 and 0.3
        // below that.
        if (event.soft != 0)
            gain = event.length >= 4 ? 0.5f : (event.length >= 2 ? 0.4f : 0.3f);
        else if (event.stretch == 0 && event.length < 4 && event.blend == RepeatEvent::blendOff)
            gain = event.reverse != 0 ? 0.7f : (event.length >= 2 ? 0.7f : 0.4f);
        else if (event.reverse != 0)
            gain = 0.7f;
        const float dry = event.soft != 0 ? softDry : 0.0f;
        for (int ch = 0; ch < 2; ++ch)
        {
            // Here the live input is coarsened in place of the captured slice, scaled to the peak
            // of the read pair. The read position still moves on below, so the event keeps its
            // timing.
            if (event.bits > 0)
                out[ch] = Quantised (in[ch], event.bits, state.peaks[readPair]);
            else
                out[ch] = fade * read (ch, fractional || event.reverse != 0) * gain + dry * in[ch];
        }
    }

    // The read position moves on through the slice.
    if (event.reverse != 0)
    {
        state.readPosition -= state.rate;
        // Running below the start puts a reversed slice back at its end, from where it plays down
        // again.
        if (state.readPosition < (float) sliceStart)
            state.readPosition = (float) sliceStart + sliceLength;
    }
    else
    {
        state.readPosition += state.rate;
        if (state.readPosition >= (float) sliceStart + sliceLength)
            state.readPosition = event.stretch != 0 ? 0.0f : (float) sliceStart;
    }

    if (event.blend == 0)
    {
        // Kept because the right channel is overwritten before the left takes its share. A right
        // value of 0.5 becomes 8 / 128 = 0.0625, and the left gains 0.125.
        const float right = out[1];
        out[1] = (float) (int) (right * 16.0f) / 128.0f;
        out[0] += 0.25f * right;
    }
    else if (event.blend == 1)
    {
        // The right channel takes its quarter first, while the left still has its full resolution.
        out[1] += 0.25f * out[0];
        out[0] = (float) (int) (out[0] * 16.0f) / 128.0f;
    }

    if (event.stretch != 0)
    {
        // Falls from 1 to about 0.1 over one slice length and stops at 0, where ProcessEffect
        // silences the event. The inner max avoids a division by zero for an empty slice.
        state.rate = std::max (0.0f, state.rate - stretchFall / std::max (sliceLength, 1.0f));
    }
    else if (event.slowDown == 0)
    {
        state.rate = event.soft != 0 ? 0.5f : 1.0f;
    }
    else if (event.soft != 0 || action < 3)
    {
        state.rate = 0.5f;
    }
    else if ((effect & Module::slowDownBit) != 0)
    {
        state.slowRate = state.rate = 1.0f;
    }
    else
    {
        // Slices of half a beat or more start at slowStart and come down by slowFall per sample,
        // about 49900 samples to reach 1. Shorter ones climb from 0 by slowRise, about 5000
        // samples to 1.
        if (event.length >= 8)
        {
            if (state.slowArmed)
            {
                // Disarming makes the jump happen once; without it the rate would be put back to
                // its start at every sample.
                state.slowRate = slowStart;
                state.slowArmed = false;
            }
            if (state.slowRate > 1.0f)
                state.slowRate -= slowFall;
        }
        else if (state.slowRate <= 1.0f)
        {
            state.slowRate += slowRise;
        }
        state.rate = state.slowRate;
    }
}
} // namespace

ModuleKindFunctions BeatRepeaterModule::GetFunctions() noexcept
{
    BeatRepeaterState probe;
    ModuleKindFunctions functions;
    functions.init = &BeatRepeaterModule::Init;
    functions.effect = &EffectModule::DispatchEffect<&BeatRepeaterModule::ProcessEffect>;
    // Must cover the capture as well as the state, or the buffers would run past the end of the
    // slot.
    functions.stateSize = (uint32_t) (sizeof (BeatRepeaterState) + (size_t) BeatRepeaterCapture::memoryFloats * sizeof (float));
    // The byte distance from the start of a real state object to its port table.
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int BeatRepeaterModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    BeatRepeaterState& state = StateOf (instance);
    // Attaching comes before the sample rate is asked of the state, and that rate sets the
    // capture's layout.
    state.Attach (record, voice, kind, &globals);
    state.capture.Init (CaptureMemoryOf (state), EffectMemory::GetSampleRate (state));
    state.tables.Init();
    state.writtenPair = 0;
    state.writePosition = 0;
    state.peaks[0] = state.peaks[1] = 0.0f;
    ResetPlayback (state);
    state.currentStart = 0.0;
    state.sliceLength = 0;
    state.readPosition = 0.0f;
    state.lastLength = -1;
    state.rememberedOffset = 0;
    state.rememberedAction = state.rememberedEffect = -1;
    // Differs from the remembered -1, so the first block finds a change and requests a restart.
    state.usedAction = state.usedEffect = -2;
    state.previousBarPosition = 0.0f;
    state.patternIndex = 0;
    state.rearm = false;
    state.restart = true;
    // Lets the first enabled block go through the steps for leaving bypass, which set rearm and
    // the read position.
    state.fullyBypassed = true;
    state.rampLength = 1;
    state.storedPosition = 0.0;
    state.slowToggle = state.blendToggle = 0;
    state.stopped = BeatRepeaterState::StoppedBlock();
    return 0;
}

int BeatRepeaterModule::RecordEvent (BeatRepeaterState& state, RepeatPattern& pattern, int beat, int s16, int s64,
                                     const RepeatEvent& effect, int effectNumber) noexcept
{
    RepeatEvent event = effect;
    // Unset indices count as 0. Beat 2, sixteenth 1 and sixty-fourth 3 give 3 + 32 + 4 = 39.
    event.grid = std::max (s64, 0) + std::max (beat, 0) * 16 + std::max (s16, 0) * 4;
    event.stretch = (effectNumber & stretchBit) != 0 ? 1 : 0;
    event.reverse = (effectNumber & reverseBit) != 0 ? 1 : 0;
    event.soft = (effectNumber & softBit) != 0 ? 1 : 0;
    // The toggle flips with each event recorded under this bit, so slowed and plain events
    // alternate, beginning with a slowed one after Init. Events recorded ahead by RecordNextEvent
    // flip it too.
    if ((effectNumber & slowDownBit) != 0)
        state.slowToggle ^= 1;
    event.slowDown = (effectNumber & slowDownBit) != 0 ? state.slowToggle : 0;
    if ((effectNumber & blendBit) != 0)
    {
        // Alternates between the two channel treatments in Play, beginning with 1 after Init.
        state.blendToggle ^= 1;
        event.blend = state.blendToggle;
    }
    else
    {
        event.blend = RepeatEvent::blendOff;
    }
    const int slot = pattern.GetSlot (beat, s16, s64);
    pattern.SetEventAt (slot, event);
    return slot;
}

// Places the follow-up event one event length after the given grid place, carrying from
// sixty-fourths to sixteenths to beats. Beat 3, sixteenth 3, sixty-fourth 2 with length 2 carries
// all the way to beat 4, which wraps to beat 0.
void BeatRepeaterModule::RecordNextEvent (BeatRepeaterState& state, int beat, int s16, int s64, const RepeatEvent& effect,
                                          int effectNumber) noexcept
{
    int b = std::max (beat, 0), s = std::max (s16, 0), t = std::max (s64, 0);
    if (effect.length >= 16)
        b += effect.length / 16;
    else if (effect.length >= 4)
        s += effect.length / 4;
    else
        t += std::max (effect.length, 1);
    s += t / 4;
    t %= 4;
    b += s / 4;
    s %= 4;
    int patternIndex = state.patternIndex;
    if (b >= 4)
    {
        b %= 4;
        // Past the bar's end, the event moves to the next pattern when a restart is pending;
        // otherwise it wraps within the present one.
        if (state.restart)
            patternIndex = (patternIndex + 1) % std::max (1, state.tables.GetPatternCount());
    }
    RecordEvent (state, state.tables.GetPattern (patternIndex), b, s, t, effect, effectNumber);
}

void BeatRepeaterModule::PassStoppedBlock (BeatRepeaterState& state, const EffectInputPair& inputs, float* const* out,
                                           double position, double step, int frameCount) noexcept
{
    // Stopped, the block only follows the bar position (for the beat) and passes its input.
    BeatRepeaterState::StoppedBlock& known = state.stopped;
    // The walk below depends on these five values and changes just the bar position and the beat,
    // so when all are equal its stored end is reused instead of stepping through the samples.
    // Anything added to FollowBeat that reads or changes more state must be added here too.
    if (known.frames == frameCount && known.position == position && known.step == step
        && known.startBarPosition == state.previousBarPosition && known.startBeat == state.beat)
    {
        state.previousBarPosition = known.endBarPosition;
        state.beat = known.endBeat;
    }
    else
    {
        known.frames = frameCount;
        known.position = position;
        known.step = step;
        known.startBarPosition = state.previousBarPosition;
        known.startBeat = state.beat;
        float previousQ = 0.0f;
        for (int i = 0; i < frameCount; ++i)
            FollowBeat (state, BarPosition (position + (double) i * step), previousQ);
        known.endBarPosition = state.previousBarPosition;
        known.endBeat = state.beat;
    }
    if (frameCount > 0)
        state.readPosition = (float) state.writePosition;
    const float* in[2] = { inputs.left, inputs.right };
    // A missing output is skipped, as is one that already is the input buffer; memmove copes with
    // partly overlapping ones.
    for (int ch = 0; ch < 2; ++ch)
        if (out[ch] != nullptr && out[ch] != in[ch] && frameCount > 0)
            std::memmove (out[ch], in[ch], (size_t) frameCount * sizeof (float));
}

void BeatRepeaterModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels&,
                                        int frameCount) noexcept
{
    BeatRepeaterState& state = StateOf (instance);
    float* out[2] = { EffectModule::GetWritableOutput (state, 0), EffectModule::GetWritableOutput (state, 1) };
    const ModuleStateWords values = EffectModule::GetValues (state);
    KernelGlobals* globals = state.globals;

    const float sampleRate = EffectMemory::GetSampleRate (state);
    const float tempo = std::max (lowestTempo, EffectMemory::GetTempo (state));
    // A bar at 40 BPM is exactly the capacity; nothing longer is ever made.
    const int bar = std::clamp ((int) (sampleRate * 60.0f / tempo * 4.0f), 1, state.capture.GetCapacity());
    const double position = globals != nullptr ? *globals->GetRunningPosition() : 0.0;
    // The transport counts as running when its position has changed since the previous block.
    const bool running = position != state.storedPosition;
    state.storedPosition = position;
    // Beats per sample: 120 BPM at 48 kHz gives 1/24000.
    const double step = (double) tempo / (60.0 * (double) sampleRate);

    float gain = 1.0f;
    int rampLength = std::max (1, (int) (sampleRate * (float) shortRampAt44k / 44100.0f));
    const bool bypassed = values.GetInt (BeatRepeaterWords::bypass) != 0;
    if (! bypassed)
    {
        // Updated just while enabled, so the effect that was playing keeps sounding while the ramp
        // fades it out.
        state.rememberedAction = values.GetInt (BeatRepeaterWords::actionNumber);
        state.rememberedEffect = values.GetInt (BeatRepeaterWords::effectNumber);
    }
    const int action = state.rememberedAction;
    const int effect = state.rememberedEffect;
    // Bypass is complete once the ramp has counted down to zero; until then the events still play.
    const bool fullBypass = bypassed && state.rampCounter <= 0;
    // The flag still holds the previous block's state here, so the pattern is cleared on the way
    // in and left alone afterwards.
    if (fullBypass)
        ResetPlayback (state, ! state.fullyBypassed);
    if ((effect & softBit) != 0)
    {
        // Soft effects fade over two seconds; the others take about 544 samples at 48 kHz.
        rampLength = std::max (1, (int) (2.0f * sampleRate));
    }
    else if (state.rampCounter > rampLength)
    {
        // Coming back from the two-second ramp: the same share of the short one.
        state.rampCounter = (int) ((int64_t) state.rampCounter * rampLength / std::max (1, (int) (2.0f * sampleRate)));
    }
    state.rampLength = rampLength;
    if (action != state.usedAction || effect != state.usedEffect || fullBypass)
        state.restart = true;
    state.usedAction = action;
    state.usedEffect = effect;
    // From here on both pairs are written, so the bar's earlier part is copied first to make them
    // agree from the start.
    if (fullBypass && ! state.fullyBypassed)
        state.capture.CopyPair (state.writtenPair, state.writePosition);
    if (! fullBypass && state.fullyBypassed)
    {
        // Keeps both pairs recording up to the next bar start, so the pair to be read gets the
        // rest of this bar before it freezes.
        state.rearm = true;
        state.readPosition = (float) state.writePosition;
    }
    // Stored after both comparisons above, which need the old value to see a change.
    state.fullyBypassed = fullBypass;

    if (! running)
    {
        PassStoppedBlock (state, inputs, out, position, step, frameCount);
        return;
    }

    // Null when there is no such effect: then nothing new is recorded, but events already in place
    // play on.
    const RepeatEvent* selected = state.tables.GetEffect (action, effect);
    for (int i = 0; i < frameCount; ++i)
    {
        const float in[2] = { inputs.left[i], inputs.right[i] };
        // Starts as the input, so samples without a playing event pass unchanged.
        float processed[2] = { in[0], in[1] };
        const double x = position + (double) i * step;
        const float q = BarPosition (x);
        float previousQ = 0.0f;
        const int c = FollowBeat (state, q, previousQ);

        // Capture.
        if (c == 0)
        {
            if (fullBypass)
            {
                // The pairs swap at each bar start while bypassed, and the new one measures its
                // peak from zero.
                state.writtenPair = 1 - state.writtenPair;
                state.writePosition = 0;
                state.peaks[state.writtenPair] = 0.0f;
            }
            else
            {
                state.rearm = false;
            }
            state.patternIndex = (state.patternIndex + 1) % std::max (1, state.tables.GetPatternCount());
        }
        if (state.writePosition < state.capture.GetCapacity())
        {
            // Also catches a bar that a faster tempo has made shorter than the present write
            // position.
            if (state.writePosition >= bar)
                state.writePosition = 0;
            state.capture.Write (state.writtenPair, state.writePosition, in[0], in[1], fullBypass || state.rearm);
            ++state.writePosition;
            state.peaks[state.writtenPair] = std::max ({ state.peaks[state.writtenPair], std::fabs (in[0]), std::fabs (in[1]) });
        }

        if (! fullBypass)
        {
            RepeatPattern& pattern = state.tables.GetPattern (state.patternIndex);
            // Follows FollowBeat, since the slot is made up of the beat set there and the finer
            // indices set here.
            const GridStep grid = StepGrid (state, q, previousQ, c, pattern.GetResolution());
            int slot = pattern.GetSlot (state.beat, state.sixteenth, state.sixtyFourth);
            if (selected != nullptr)
            {
                // Compares with the event last started rather than the last block's choice, so a
                // change stays pending until an event with it begins.
                const bool differs = action != state.lastAction || effect != state.lastEffect;
                const bool gridHeld = RepeatGrid::IsRepeatGridPosition (selected->length, state.beat, state.sixteenth,
                                                                       grid.sixtyFourthCrossing, state.current.grid,
                                                                       state.lastAction == -2);
                bool recorded = false;
                if (gridHeld && differs)
                {
                    state.tables.ClearPattern (0, pattern.GetResolution());
                    slot = RecordEvent (state, pattern, state.beat, state.sixteenth, state.sixtyFourth, *selected, effect);
                }
                else if (! gridHeld && differs)
                {
                    // A change that misses the new action's grid is still accepted on the grid of
                    // the action now playing, so moving between lengths need not wait for the new
                    // one's place.
                    const RepeatEvent* last = state.tables.GetEffect (state.lastAction, effect);
                    if (last != nullptr
                        && RepeatGrid::IsRepeatGridPosition (last->length, state.beat, state.sixteenth,
                                                             grid.sixtyFourthCrossing, state.current.grid, false))
                    {
                        slot = RecordEvent (state, pattern, state.beat, state.sixteenth, state.sixtyFourth, *selected, effect);
                        recorded = true;
                    }
                }
                // The next repeat is entered ahead of time, which keeps the chain going when
                // nothing changes. A stretched current event or one already waiting in the tables
                // holds this back.
                if ((gridHeld || recorded) && effect >= 0 && state.current.stretch == 0 && ! state.tables.AnyHeldEvent())
                    RecordNextEvent (state, state.beat, state.sixteenth, state.sixtyFourth, *selected, effect);
            }

            // A copy, because StartEvent may clear the slot while it still uses the event.
            const RepeatEvent candidate = pattern.EventAt (slot);
            if (grid.due && ! candidate.IsEmpty())
                StartEvent (state, pattern, slot, candidate, x, bar, action, effect);

            // Looked up again after StartEvent, which may have emptied the slot; then
            // state.current plays.
            const RepeatEvent& held = pattern.EventAt (slot);
            // The time since the start, in sixty-fourths, must be below the length: length 4 plays
            // for a quarter beat. A stretched event has no such limit.
            const bool current = ! state.current.IsEmpty()
                              && ((int) ((x - state.currentStart) * 16.0) < state.current.length || state.current.stretch != 0);
            if (! held.IsEmpty() || current)
            {
                Play (state, held.IsEmpty() ? state.current : held, action, effect, bar, gain, in, processed);
                // A stretched event whose rate has run out would repeat one sample, so it is
                // silenced.
                if (state.rate == 0.0f)
                    processed[0] = processed[1] = 0.0f;
            }
        }

        // The enable ramp.
        state.rampCounter = bypassed ? std::max (0, state.rampCounter - 1) : std::min (rampLength, state.rampCounter + 1);
        // The share of the processed signal: a counter of 272 on a ramp of 544 mixes both halves
        // equally.
        const float m = std::clamp ((float) state.rampCounter / (float) rampLength, 0.0f, 1.0f);
        for (int ch = 0; ch < 2; ++ch)
        {
            float value = processed[ch] * m + in[ch] * (1.0f - m);
            if (fullBypass)
                value = in[ch];
            if (out[ch] != nullptr)
                out[ch][i] = value;
        }
        // Keeps the read position beside the write position, as PassStoppedBlock does.
        if (fullBypass)
            state.readPosition = (float) state.writePosition;
    }
}

} // namespace NORVELL_VEXEL
