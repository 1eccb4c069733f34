#pragma once

#include "SampleLayerRecord.h"
#include "SampleSlotStore.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;
struct SampleOscillatorState;

/** The in-memory sample instruments of one kernel, as the sample oscillators
    play them: per instrument (one per track) six velocity layers, each with a
    6 x 6 matrix of sample cells served by the slots of a SampleSlotStore.

    At note start an oscillator has the bank choose its layers
    (SelectLayers); every block the bank renders a chunk of raw frames at the
    sample's own rate (RenderLayers: one layer, a crossfade of two, or all of
    them stacked, with start and end fades and ramped layer gains), which the
    oscillator then resamples to 32 frames at the played pitch.

    Audio thread only, but for construction. */
class SampleInstrumentBank
{
public:
    static constexpr int instrumentCount = 16;
    static constexpr int layerCount = 6;
    static constexpr int matrixSize = 6;
    static constexpr int cellCount = instrumentCount * layerCount * matrixSize * matrixSize; // 3456
    static constexpr int registryCount = 16;
    /** Frames per block (at most 128) and the interpolation's margin of 8. */
    static constexpr int chunkFrames = 136;
    static constexpr uint8_t noLayer = 255;
    static constexpr uint8_t allLayers = 6;
    static constexpr float gainSmoothing = 0.05f;

    /** Layer modes ("play_mode"). */
    enum LayerMode
    {
        velocityCrossfade = 0,
        stacked = 1,
        randomLayer = 2,
        firstAvailable = 3,
        velocityThreshold = 4
    };

    /** The layers an instrument plays since its last note start. */
    struct Selection
    {
        uint8_t layerA = noLayer;
        uint8_t layerB = noLayer;
        float crossfade = 0.0f;
        uint8_t column = noLayer;
        uint8_t row = noLayer;
    };

    /** `globals` gives the engine rate a slot must have been loaded at and the
        engine's random generator. */
    SampleInstrumentBank (SampleSlotStore& store, KernelGlobals& globals) noexcept;

    SampleInstrumentBank (const SampleInstrumentBank&) = delete;
    SampleInstrumentBank& operator= (const SampleInstrumentBank&) = delete;

    static int CellIndex (int instrument, int layer, int column, int row) noexcept
    {
        return instrument * 216 + layer * 36 + column * 6 + row;
    }

    //==========================================================================
    /** The registry index the oscillator has, else the first free one, else -1. */
    int Register (SampleOscillatorState* oscillator) noexcept;
    void Unregister (SampleOscillatorState* oscillator) noexcept;
    /** The oscillator's first play position (0 for an index without one). */
    float GetPlayPosition (int index) const noexcept;
    /** Where the last RenderLayers of the oscillator began to read (its first
        sounding layer, after a note start moved it): chunk frame 4 is the
        frame at this position truncated. */
    float GetBlockStartPosition (int index) const noexcept
    {
        return index >= 0 && index < registryCount ? blockStart[index] : 0.0f;
    }

    /** Queues the staged load `ticket` (SampleSlotStore::noFile: none) into a
        cell and serves the cell from the cell's slot from now on with the
        staged layer record; the cell's old sample record is freed first. A
        request the store refuses leaves the cell empty. 0 or -1. */
    int RequestSample (int instrument, int layer, int column, int row, int ticket) noexcept;

    /** n = instrument + 1 clears that instrument, 0 every one of them. */
    void ClearInstrument (int n) noexcept;

    void StopLoading() noexcept { store.StopLoading(); }

    /** At note start: the layers of the oscillator's instrument to play, by the
        layer mode and the velocity (0 to 127). The two sample counts are not used. */
    void SelectLayers (int index, int mode, float velocity, int column, int row, int sampleCount1, int sampleCount2) noexcept;

    /** One block of raw frames for the oscillator into the chunks; true when
        the block is silent (the chunks then hold zeros). */
    bool RenderLayers (int index) noexcept;

    const float* GetLeftChunk() const noexcept { return chunkLeft; }
    const float* GetRightChunk() const noexcept { return chunkRight; }

    //==========================================================================
    // Inspection.
    const Selection& GetSelection (int instrument) const noexcept { return selections[instrument]; }
    /** The sample record serving a cell, or -1. */
    int GetCellRecord (int cell) const noexcept { return cell >= 0 && cell < cellCount ? cells[cell] : -1; }
    float GetLayerGain (int instrument, int layer) const noexcept { return layerGains[instrument][layer]; }
    SampleOscillatorState* GetRegistered (int index) const noexcept
    {
        return index >= 0 && index < registryCount ? registry[index] : nullptr;
    }

private:
    struct SampleRecord
    {
        int32_t slot = -1; // the store's slot; -1: the record is free
        int32_t trim = 0;
        int32_t spare[2] {};
    };

    struct LayerState
    {
        SampleLayerRecord record;
        bool present = false;
    };

    /** What one layer adds to the chunk. */
    struct LayerSource
    {
        SampleSlotStore::SlotData data;
        int length = 0;
        const LayerState* layer = nullptr;
    };

    bool CellHoldsSample (int instrument, int layer, int column, int row) const noexcept;
    bool FindUsableSource (int instrument, int layer, LayerSource& source) const noexcept;
    void FreeCell (int cell) noexcept;
    void ClearOne (int instrument) noexcept;

    /** Adds `weight` x the layer to the chunk from play position `position` of
        oscillator `index`; false once the layer has finished. */
    bool RenderLayer (int index, int instrument, int layer, int position, float weight, bool noteStart) noexcept;
    bool RenderSingleLayer (int index, int instrument, int layer, bool noteStart) noexcept;
    bool RenderCrossfade (int index, int instrument, const Selection& selection, bool noteStart) noexcept;
    bool RenderStacked (int index, int instrument, bool noteStart) noexcept;
    void ClearChunk (int frames) noexcept;

    SampleSlotStore& store;
    KernelGlobals& globals;

    SampleOscillatorState* registry[registryCount] {};
    float positions[registryCount][layerCount] {};
    bool finished[registryCount][layerCount] {};
    uint8_t previousNoteOn[registryCount] {};
    bool pendingStart[registryCount] {};
    float blockStart[registryCount] {};
    bool blockStartSet = false;
    Selection selections[instrumentCount];
    LayerState layers[instrumentCount][layerCount];
    float layerGains[instrumentCount][layerCount] {};
    int32_t cells[cellCount];
    SampleRecord records[cellCount];
    int chunkLength = 0;
    float chunkLeft[chunkFrames] {};
    float chunkRight[chunkFrames] {};
};

} // namespace NORVELL_VEXEL
