/*
 * Binds samples to the cells of each instrument's layer, column and row grid and plays them into a
 * stereo chunk. RequestSample posts a load to the store and gives the cell a record, SelectLayers
 * picks the layers a note uses, and RenderLayers mixes those layers into chunkLeft and chunkRight,
 * one call per block. An oscillator first needs an index from Register, which selects its
 * positions, end flags and note state. Selections and layer gains belong to the instrument, so
 * oscillators on the same instrument share them.
 */
#include "SampleInstrumentBank.h"

#include "SampleOscillatorModule.h"

#include "VXD/modules/runtime/KernelGlobals.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
// Entry 4 of a chunk is the frame at the play position, so four of the extra entries come before
// the block's own frames and four after; framesPerBlock 32 gives 40 entries.
constexpr int interpolationMargin = 8;
constexpr int chunkLead = 4;

/** A fraction of the sample's length as a frame index inside it. */
int FrameAt (float fraction, int length) noexcept
{
    // std::clamp would let a NaN through, and converting that to int is undefined.
    if (! std::isfinite (fraction))
        return 0;
    // Fraction 0.25 of 1000 frames gives 250. The result may equal length, so it can serve as an
    // exclusive end.
    return (int) std::clamp (fraction * (float) length, 0.0f, (float) length);
}
} // namespace

SampleInstrumentBank::SampleInstrumentBank (SampleSlotStore& slotStore, KernelGlobals& kernelGlobals) noexcept
    : store (slotStore), globals (kernelGlobals)
{
    ClearInstrument (0);
}

//==============================================================================
int SampleInstrumentBank::Register (SampleOscillatorState* oscillator) noexcept
{
    int free = -1;
    for (int i = 0; i < registryCount; ++i)
    {
        if (registry[i] == oscillator)
            return i;
        // The first gap is only remembered, because the same oscillator may still turn up further
        // on and must keep its index.
        if (free < 0 && registry[i] == nullptr)
            free = i;
    }
    if (free >= 0)
        registry[free] = oscillator;
    return free;
}

void SampleInstrumentBank::Unregister (SampleOscillatorState* oscillator) noexcept
{
    for (auto& entry : registry)
        if (entry == oscillator)
            entry = nullptr;
}

float SampleInstrumentBank::GetPlayPosition (int index) const noexcept
{
    return index >= 0 && index < registryCount ? positions[index][0] : 0.0f;
}

//==============================================================================
bool SampleInstrumentBank::CellHoldsSample (int instrument, int layer, int column, int row) const noexcept
{
    if (instrument < 0 || instrument >= instrumentCount || layer < 0 || layer >= layerCount || column < 0
        || column >= matrixSize || row < 0 || row >= matrixSize)
        return false;
    return cells[CellIndex (instrument, layer, column, row)] >= 0;
}

void SampleInstrumentBank::FreeCell (int cell) noexcept
{
    // A cell holds a record number, so the record is reset while the cell still names it.
    // RequestSample takes a record with a negative slot as free.
    if (const int record = cells[cell]; record >= 0 && record < cellCount)
        records[record] = SampleRecord {};
    cells[cell] = -1;
}

int SampleInstrumentBank::RequestSample (int instrument, int layer, int column, int row, int ticket) noexcept
{
    bool hasFile = false;
    SampleLayerRecord record;
    const int posted = store.PostRequest (ticket, instrument, layer, column, row, hasFile, record);
    if (instrument < 0 || instrument >= instrumentCount || layer < 0 || layer >= layerCount || column < 0
        || column >= matrixSize || row < 0 || row >= matrixSize)
        return -1;

    // The cell lets go of its old sample before the loader rewrites the slot.
    const int cell = CellIndex (instrument, layer, column, row);
    FreeCell (cell);
    // A failed post or a request without a file ends here with the cell already emptied, so a
    // request without a file unloads the cell.
    if (posted < 0 || ! hasFile)
        return posted;

    layers[instrument][layer].record = record;
    layers[instrument][layer].present = true;
    for (int r = 0; r < cellCount; ++r)
        if (records[r].slot < 0)
        {
            records[r] = SampleRecord {};
            records[r].slot = cell;
            cells[cell] = r;
            return 0;
        }
    return 0; // no free record: the cell stays empty
}

// Detaches the instrument's oscillators as well as emptying its cells. Their registryIndex becomes
// -1 because the entry they held can now go to another oscillator.
void SampleInstrumentBank::ClearOne (int instrument) noexcept
{
    for (int i = 0; i < registryCount; ++i)
        if (registry[i] != nullptr && registry[i]->instrument == instrument)
        {
            registry[i]->registryIndex = -1;
            registry[i] = nullptr;
            positions[i][0] = positions[i][1] = 0.0f;
        }
    selections[instrument] = Selection {};
    // Relies on CellIndex laying out one instrument's cells as a single run.
    const int first = CellIndex (instrument, 0, 0, 0);
    for (int cell = first; cell < first + layerCount * matrixSize * matrixSize; ++cell)
        FreeCell (cell);
    for (int layer = 0; layer < layerCount; ++layer)
    {
        layerGains[instrument][layer] = 1.0f;
        layers[instrument][layer] = LayerState {};
    }
}

// The number counts from 1: 3 clears instrument index 2, 0 clears everything including the note
// state of the registry entries, and other values do nothing.
void SampleInstrumentBank::ClearInstrument (int n) noexcept
{
    if (n > 0 && n <= instrumentCount)
    {
        ClearOne (n - 1);
        return;
    }
    if (n != 0)
        return;

    for (int i = 0; i < registryCount; ++i)
    {
        if (registry[i] != nullptr)
            registry[i]->registryIndex = -1;
        registry[i] = nullptr;
        for (int p = 0; p < layerCount; ++p)
        {
            positions[i][p] = 0.0f;
            finished[i][p] = false;
        }
        previousNoteOn[i] = 0;
        pendingStart[i] = false;
    }
    for (int32_t& cell : cells)
        cell = -1;
    for (SampleRecord& record : records)
        record = SampleRecord {};
    for (int instrument = 0; instrument < instrumentCount; ++instrument)
        ClearOne (instrument);
}

//==============================================================================
void SampleInstrumentBank::SelectLayers (int index, int mode, float velocity, int column, int row, int, int) noexcept
{
    SampleOscillatorState* oscillator = GetRegistered (index);
    if (oscillator == nullptr || oscillator->instrument < 0 || oscillator->instrument >= instrumentCount)
        return;
    const int instrument = oscillator->instrument;
    // RenderLayers compares noteOn with this value to find a change from 0 to 1, so a call made
    // while noteOn is already 1 marks no start; select the layers while it is still 0.
    previousNoteOn[index] = oscillator->noteOn;

    int available[layerCount];
    int p = 0;
    // Collects the layers that have a sample in this cell, in ascending order and without gaps:
    // samples on layers 0 and 3 alone give p = 2.
    for (int layer = 0; layer < layerCount; ++layer)
        if (CellHoldsSample (instrument, layer, column, row))
            available[p++] = layer;

    Selection& selection = selections[instrument];
    // Starting from the defaults keeps a layer of the previous note from lingering when the new
    // cell has no sample.
    selection = Selection {};
    selection.column = (uint8_t) column;
    selection.row = (uint8_t) row;
    if (p == 0)
        return;

    switch (mode)
    {
        case stacked:
            // A marker, not a layer number: RenderLayers answers it with RenderStacked, which
            // passes over layers that have no usable sample.
            selection.layerA = allLayers;
            break;
        case randomLayer:
            selection.layerA = (uint8_t) available[globals.NextRandom15() % p];
            break;
        case firstAvailable:
            // Every note takes the lowest layer that has a sample.
            selection.layerA = (uint8_t) available[0];
            break;
        default:
        {
            selection.layerA = (uint8_t) available[0];
            if (p < 2)
                break;
            const float v = std::isfinite (velocity) ? std::clamp (velocity, 0.0f, 127.0f) : 0.0f;
            // With p = 3 and velocity 96, m = 0.75 * 2 + 0.25 = 1.75, so o = 1 and x = 0.75:
            // available[1] and available[2] sound at weights 0.25 and 0.75. At velocity 64, m =
            // 1.25 and x = 0.25, which leaves available[1] alone at full weight.
            const float m = v * (1.0f / 128.0f) * (float) (p - 1) + 0.25f;
            const int o = std::min ((int) m, p - 1);
            // In velocityThreshold mode x is 0, so one layer is picked and never a pair.
            const float x = mode == velocityThreshold ? 0.0f : m - (float) o;
            selection.crossfade = x;
            selection.layerA = (uint8_t) available[o];
            if (x > 0.5f && o < p - 1)
                selection.layerB = (uint8_t) available[o + 1];
            break;
        }
    }
}

//==============================================================================
bool SampleInstrumentBank::FindUsableSource (int instrument, int layer, LayerSource& source) const noexcept
{
    const Selection& selection = selections[instrument];
    if (! CellHoldsSample (instrument, layer, selection.column, selection.row))
        return false;
    const SampleRecord& record = records[cells[CellIndex (instrument, layer, selection.column, selection.row)]];
    if (record.slot < 0 || ! store.GetSlotData (record.slot, source.data))
        return false;
    // A slot loaded at another rate than the engine's would play at the wrong pitch.
    if (source.data.channelCount < 1 || source.data.channels[0] == nullptr || source.data.rate != globals.sampleRate)
        return false;
    // The trim comes off the sample's tail; if it takes up the whole sample, the length is 0 and
    // the source is refused.
    source.length = std::max (0, source.data.frames - record.trim);
    source.layer = &layers[instrument][layer];
    return source.length > 0;
}

void SampleInstrumentBank::ClearChunk (int frames) noexcept
{
    std::fill (chunkLeft, chunkLeft + frames, 0.0f);
    std::fill (chunkRight, chunkRight + frames, 0.0f);
}

// Mixes one layer into the chunk and moves its position on. False means nothing was added: no
// usable source, or the layer has already run out. `position` picks the play position and end flag
// within the registry entry, while the smoothed gain is kept per instrument and layer.
bool SampleInstrumentBank::RenderLayer (int index, int instrument, int layer, int position, float weight, bool noteStart) noexcept
{
    LayerSource source;
    if (! FindUsableSource (instrument, layer, source))
        return false;

    const SampleLayerRecord& record = source.layer->record;
    const bool reverse = record.IsReverse();
    const int length = source.length;
    const int s = FrameAt (record.start, length);
    // An end before the start collapses the region to nothing: start frame 600 with end frame 400
    // gives s = e = 600.
    const int e = std::max (s, FrameAt (record.end, length));
    const int fadeInEnd = FrameAt (record.fadeInEnd, length);
    const int fadeOutStart = FrameAt (record.fadeOutStart, length);
    // A stored gain of 0.5 plays at unity.
    const float target = std::isfinite (record.gain) ? record.gain * 2.0f : 0.0f;

    float& pos = positions[index][position];
    bool& done = finished[index][position];
    float& gain = layerGains[instrument][layer];
    if (noteStart)
    {
        // The region is [s, e): reverse play starts on its last frame.
        pos = (float) (reverse ? std::max (s, e - 1) : s);
        done = false;
        gain = target;
    }
    if (done)
        return false;
    if (! blockStartSet)
    {
        blockStart[index] = pos;
        blockStartSet = true;
    }

    const float nextGain = gain + (target - gain) * gainSmoothing;
    // The ramp covers the whole difference at entry 32, where the factor equals nextGain.
    const float gainStep = (nextGain - gain) / 32.0f;
    const float* left = source.data.channels[0];
    // A mono sample plays its one channel on both sides.
    const float* right = source.data.channelCount >= 2 && source.data.channels[1] != nullptr ? source.data.channels[1] : left;
    const int base = (int) pos;
    const int step = reverse ? -1 : 1;
    float previousLeft = 0.0f, previousRight = 0.0f;
    for (int i = 0; i < chunkLength; ++i)
    {
        // With pos 100, entry 4 reads frame 100, and entry 0 reads frame 96 forwards or 104 in
        // reverse. Frames outside [s, e) stay silent.
        const int frame = base + step * (i - chunkLead);
        float l = 0.0f, r = 0.0f;
        if (frame >= s && frame < e)
        {
            l = left[frame];
            r = right[frame];
            // The fades follow frame numbers, not play order, so reverse play reaches the fade-in
            // region last. The second half of each condition keeps the divisor below positive.
            const bool fadingIn = frame < fadeInEnd && fadeInEnd > s;
            const bool fadingOut = frame > fadeOutStart && e > fadeOutStart;
            if (fadingIn && fadingOut)
            {
                l = previousLeft;
                r = previousRight;
            }
            else if (fadingIn)
            {
                // With s = 0 and fadeInEnd = 100, frame 25 is scaled by 0.25.
                const float scale = (float) (frame - s) / (float) (fadeInEnd - s);
                l *= scale;
                r *= scale;
            }
            else if (fadingOut)
            {
                const float scale = (float) (e - frame) / (float) (e - fadeOutStart);
                l *= scale;
                r *= scale;
            }
        }
        previousLeft = l;
        previousRight = r;
        const float g = (gain + (float) i * gainStep) * weight;
        // Added, not assigned, so that crossfaded and stacked layers sum; RenderLayers clears the
        // chunk beforehand.
        chunkLeft[i] += l * g;
        chunkRight[i] += r * g;
    }
    gain = nextGain;

    // The layer ends once its position has left the region in its direction.
    const float framesPerBlock = registry[index]->framesPerBlock;
    pos += reverse ? -framesPerBlock : framesPerBlock;
    if (! reverse && pos >= (float) e)
    {
        pos = (float) e;
        // The block that reaches the end still counts as sounding; after it the layer returns
        // false until a note start clears the flag.
        done = true;
    }
    else if (reverse && pos < (float) s)
    {
        pos = (float) s;
        done = true;
    }
    return true;
}

bool SampleInstrumentBank::RenderSingleLayer (int index, int instrument, int layer, bool noteStart) noexcept
{
    return RenderLayer (index, instrument, layer, 0, 1.0f, noteStart);
}

bool SampleInstrumentBank::RenderCrossfade (int index, int instrument, const Selection& selection, bool noteStart) noexcept
{
    LayerSource a, b;
    const bool haveA = FindUsableSource (instrument, selection.layerA, a);
    const bool haveB = FindUsableSource (instrument, selection.layerB, b);
    // With one source missing the other plays alone at full weight; with both missing
    // RenderSingleLayer returns false.
    if (! haveA || ! haveB)
        return RenderSingleLayer (index, instrument, haveA ? selection.layerA : selection.layerB, noteStart);
    const float x = selection.crossfade;
    // Both calls run before their results are joined, because each one also advances its own
    // layer's position.
    const bool soundA = RenderLayer (index, instrument, selection.layerA, 0, 1.0f - x, noteStart);
    const bool soundB = RenderLayer (index, instrument, selection.layerB, 1, x, noteStart);
    return soundA || soundB;
}

bool SampleInstrumentBank::RenderStacked (int index, int instrument, bool noteStart) noexcept
{
    bool sounding = false;
    // The layer number doubles as the position index, so each layer runs to its own end.
    for (int layer = 0; layer < layerCount; ++layer)
        if (RenderLayer (index, instrument, layer, layer, 1.0f, noteStart))
            sounding = true;
    return sounding;
}

// Returns true when the block is silent, which includes an oscillator that is not registered or
// has no valid instrument.
bool SampleInstrumentBank::RenderLayers (int index) noexcept
{
    SampleOscillatorState* oscillator = GetRegistered (index);
    chunkLength = chunkFrames;
    if (oscillator == nullptr || oscillator->instrument < 0 || oscillator->instrument >= instrumentCount)
    {
        ClearChunk (chunkFrames);
        return true;
    }
    const int instrument = oscillator->instrument;
    // Bounded so that the block and its margin fit into chunkFrames entries.
    const int framesPerBlock = std::clamp ((int) oscillator->framesPerBlock, 0, chunkFrames - interpolationMargin);
    chunkLength = framesPerBlock + interpolationMargin;
    ClearChunk (chunkFrames);

    // A note that starts while the block is silent starts in the next one that plays.
    if (oscillator->noteOn == 1 && previousNoteOn[index] == 0)
        pendingStart[index] = true;
    previousNoteOn[index] = oscillator->noteOn;

    bool sounding = false;
    blockStartSet = false;
    blockStart[index] = positions[index][0];
    // The slots are read between this call and EndSlotRead, which stay paired on the busy path
    // too. A busy block is silent, leaves the positions alone and keeps pendingStart for a later
    // block.
    store.BeginSlotRead();
    // While the loader works on this instrument its slots may change under us.
    if (store.GetBusyTag() != instrument)
    {
        const bool noteStart = pendingStart[index];
        pendingStart[index] = false;
        const Selection selection = selections[instrument];
        const bool haveA = selection.layerA != noLayer;
        const bool haveB = selection.layerB != noLayer;
        if (haveA && selection.layerA == allLayers)
            sounding = RenderStacked (index, instrument, noteStart);
        else if (haveA && haveB)
            sounding = RenderCrossfade (index, instrument, selection, noteStart);
        else if (haveA || haveB)
            sounding = RenderSingleLayer (index, instrument, haveA ? selection.layerA : selection.layerB, noteStart);
    }
    store.EndSlotRead();

    if (! sounding)
        ClearChunk (chunkFrames);
    return ! sounding;
}

} // namespace NORVELL_VEXEL
