/*
 * Turns a voice's note and velocity into a set of disk streams and mixes them block by block. Init
 * gives back the streams of a reused instance, lets SelectSampleZones fill streamIds and samples
 * side by side, and attaches a reader to each stream taken. Process works out the pitch modulation
 * and calls MixStreams, which runs the readers and sums their output; Release hands the streams
 * back. The arrays are valid up to streamCount, and an id of -1 marks an entry that holds no
 * stream.
 */
#include "SamplePlayerModule.h"

#include "SamplePlayerWords.h"
#include "SampleWords.h"
#include "SampleZoneGroupWords.h"
#include "SampleZoneWords.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/runtime/SampleStreamAccess.h"
#include "VXD/modules/voice/VoiceModuleContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
// An unchecked downcast: the slot must be one that was created with the state size given by
// GetFunctions.
SamplePlayerState& StateOf (ModuleSlot& slot) noexcept { return static_cast<SamplePlayerState&> (slot); }

constexpr int blockFrames = SampleStreamReader::blockFrames;
// Marks a Sample record without a sound. A stored -1 gives the same value once it is masked to 16
// bits.
constexpr uint16_t noSampleObject = 65535;
/** 127 x this is exactly 1 in single precision. */
constexpr float velocityScale = 1.0f / 127.0f;

template <typename T>
T Payload (const ModuleInstance* record, int byte, T fallback) noexcept
{
    // A missing record and a block too short for the field both give the fallback. The const_cast
    // serves only the accessor's constructor; nothing is written here.
    if (record == nullptr)
        return fallback;
    const ModuleStateWords words (const_cast<ModuleInstance&> (*record));
    const uint8_t* bytes = words.GetBlockBytes ((size_t) byte, sizeof (T));
    if (bytes == nullptr)
        return fallback;
    T value;
    // Copied bytewise, because a payload field need not be aligned for its type.
    std::memcpy (&value, bytes, sizeof (T));
    return value;
}

float UnitFloat (float value) noexcept
{
    // The finite test comes first because std::clamp would let a NaN through. Infinities become 0
    // as well, not 1.
    return std::isfinite (value) ? std::clamp (value, 0.0f, 1.0f) : 0.0f;
}

/** The matrix index of a position 0 to 1 along an axis of `size` cells. */
int MatrixIndex (float position, int size) noexcept
{
    // With 4 cells, position 0.5 gives index 2. Position 1.0 gives 4, one past the end, and is
    // moved back to 3; an axis of size 0 gives 0.
    int index = (int) ((float) size * position);
    if (index == size && size > 0)
        --index;
    return index;
}

/** What one zone walk collects. */
struct Selection
{
    SampleStreamAccess& streams;
    int client;
    const ProgramAreas& areas;
    int capacity;
    // The caller's two arrays, filled in step: samples[i] is the record behind stream ids[i]. Both
    // need room for `capacity` entries.
    int32_t* ids;
    const ModuleInstance** samples;
    int taken = 0;

    /** Takes a stream on Sample `number`; false when it could not be had. */
    bool Take (int number) noexcept
    {
        if (taken >= capacity || number < 0 || areas.samples == nullptr)
            return false;
        const ModuleInstance* sample = areas.samples + number;
        const uint16_t object = (uint16_t) (Payload<int32_t> (sample, SampleWords::sampleIdByte, noSampleObject) & 0xffff);
        if (object == noSampleObject)
            return false;
        const int id = streams.RequestStream (client, object);
        if (id < 0)
            return false;
        // Entries are written only once a stream was granted, so a refusal leaves no gap in the
        // arrays.
        ids[taken] = id;
        samples[taken] = sample;
        ++taken;
        return true;
    }
};
} // namespace

ModuleKindFunctions SamplePlayerModule::GetFunctions() noexcept
{
    // The port offset is measured on a real object: the state has data members in its base as
    // well, so it is not a standard-layout type, for which alone offsetof is guaranteed.
    SamplePlayerState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.voice = &Process;
    functions.release = &Release;
    functions.stateSize = (uint32_t) sizeof (SamplePlayerState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int SamplePlayerModule::Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    SamplePlayerState& state = StateOf (slot);
    // The voice start sets the mode byte to 1 for a fresh instance and to 0
    // for one it reuses, which still holds the streams of its last note.
    const bool reused = state.GetModeByte() == 0;
    state.Attach (record, voice, ModuleKinds::samplePlayer, &globals);

    int note = 0, velocity = 0;
    globals.GetVoiceNoteFields (voice, note, velocity);
    state.note = (float) note;
    state.velocity = (float) velocity;

    const int client = globals.streamClient.load (std::memory_order_relaxed);
    // Only the streams counted at the last Init: a fresh instance comes zeroed,
    // and its zeros are not streams of its own.
    if (reused)
        ReleaseStreamSlots (&globals, client, std::clamp ((int) state.streamCount, 0, SamplePlayerState::maxStreams),
                            state.streamIds);

    // All eight entries are cleared, after the old ids were released, since a lost id could no
    // longer be given back. Reset also drops a reader's buffers, so it has to come before Attach.
    for (int i = 0; i < SamplePlayerState::maxStreams; ++i)
    {
        state.streamIds[i] = -1;
        state.samples[i] = nullptr;
        state.readers[i].Reset();
    }

    // Zone group 0 is always the one played.
    const int row = VoiceModuleContext::GetTrackRow (state);
    // Rows count from 1. A voice on a row outside the tracks keeps a count of 0 and plays silence.
    state.streamCount = 0;
    if (row >= 1 && row <= KernelGlobals::trackCount)
        state.streamCount = SelectSampleZones (globals, client, 0, note, velocity, globals.programAreas[row - 1],
                                               SamplePlayerState::maxStreams, state.streamIds, state.samples);

    // Each voice reads into buffers of its own.
    StreamReaderBuffers* buffers = globals.GetStreamReaderBuffers (state.GetVoice());
    // Stream i uses the voice's buffer pair i. Without buffers the reader gets null and renders
    // silence.
    for (int i = 0; i < state.streamCount; ++i)
        state.readers[i].Attach (buffers != nullptr ? buffers + i : nullptr);

    state.restart = 1;
    return 0;
}

void SamplePlayerModule::ReleaseStreamSlots (KernelGlobals* globals, int client, int count, int32_t* ids) noexcept
{
    SampleStreamAccess* streams = globals != nullptr ? globals->sampleStreams : nullptr;
    for (int i = 0; i < count && i < SamplePlayerState::maxStreams; ++i)
    {
        if (ids[i] == -1)
            continue;
        if (streams != nullptr)
            streams->ReleaseStream (client, ids[i]);
        // Marked even when there is no stream server, so the id is not tried again later.
        ids[i] = -1;
    }
}

void SamplePlayerModule::Release (ModuleSlot& slot) noexcept
{
    SamplePlayerState& state = StateOf (slot);
    // Works without globals too: the client is then -1 and unused, and the ids are only marked.
    // The count is cleared afterwards, so a second Release finds nothing to do.
    ReleaseStreamSlots (state.globals, state.globals != nullptr ? state.globals->streamClient.load (std::memory_order_relaxed) : -1,
                        std::clamp ((int) state.streamCount, 0, SamplePlayerState::maxStreams), state.streamIds);
    state.streamCount = 0;
}

int SamplePlayerModule::SelectSampleZones (KernelGlobals& globals, int client, int group, int note, int velocity,
                                           const ProgramAreas& areas, int capacity, int32_t* ids,
                                           const ModuleInstance** samples) noexcept
{
    // With any of these missing or out of range no stream is taken and the caller's arrays stay
    // untouched.
    if (globals.sampleStreams == nullptr || areas.zones == nullptr || areas.groups == nullptr || group < 0
        || group >= SampleInstrumentLayout::groupCount || capacity <= 0)
        return 0;

    ModuleInstance* groupRecord = areas.groups + group;
    const ModuleStateWords groupWords (*groupRecord);
    // The group's matrix position is read once for the whole walk and limited to 0 to 1, which
    // keeps MatrixIndex inside its axis.
    const float matrixX = UnitFloat (Payload<float> (groupRecord, SampleZoneGroupWords::matrixXByte, 0.0f));
    const float matrixY = UnitFloat (Payload<float> (groupRecord, SampleZoneGroupWords::matrixYByte, 0.0f));

    Selection selection { *globals.sampleStreams, client, areas, std::min (capacity, SamplePlayerState::maxStreams), ids, samples };

    // Zones add up: each one that matches can contribute streams until the capacity is used, so
    // lower zone numbers win when streams run short.
    for (int z = 0; z < zoneCount && selection.taken < selection.capacity; ++z)
    {
        ModuleInstance* zone = areas.zones + z;
        // The limits, the selection mode and the matrix sizes are all read through this one
        // pointer, so their byte numbers must stay below 8.
        const uint8_t* bounds = ModuleStateWords (*zone).GetBlockBytes (0, 8);
        if (bounds == nullptr)
            continue;
        // Both ends are inclusive: a zone from 36 to 48 accepts notes 36 and 48.
        if (note < bounds[SampleZoneWords::lowNoteByte] || note > bounds[SampleZoneWords::highNoteByte]
            || velocity < bounds[SampleZoneWords::lowVelocityByte] || velocity > bounds[SampleZoneWords::highVelocityByte])
            continue;
        // Only a zone that accepts the note ends the walk at an empty group slot.
        if (SampleZoneGroupWords::GetZoneSlot (groupWords, z) < 0)
            break;
        const int mode = bounds[SampleZoneWords::selectionModeByte];
        if (mode > maxSelectionMode)
            continue;

        ModuleStateWords zoneWords (*zone);
        // Filled slots are packed together, so k below counts candidates and not slots. Slots 5,
        // empty, 9 give the candidates 5 and 9 with n = 2.
        int candidates[SampleZoneWords::sampleSlotCount];
        int n = 0;
        for (int slot = 0; slot < SampleZoneWords::sampleSlotCount; ++slot)
            if (const int number = SampleZoneWords::GetSampleSlot (zoneWords, slot); number >= 0)
                candidates[n++] = number;

        if (mode == allMode)
        {
            // Once the capacity is reached Take refuses the rest. This mode leaves lastChoice
            // alone.
            for (int k = 0; k < n; ++k)
                selection.Take (candidates[k]);
            continue;
        }
        if (mode == matrixMode)
        {
            const int sizeX = bounds[SampleZoneWords::matrixSizeXByte];
            const int sizeY = bounds[SampleZoneWords::matrixSizeYByte];
            const int sizeZ = bounds[SampleZoneWords::matrixSizeZByte];
            const int ix = MatrixIndex (matrixX, sizeX);
            const int iy = MatrixIndex (matrixY, sizeY);
            const int iz = MatrixIndex ((float) velocity * velocityScale, sizeZ);
            const int entry = ix * sizeY + iy * sizeZ + iz;
            if (entry >= 0 && entry < SampleZoneWords::sampleSlotCount)
                selection.Take (SampleZoneWords::GetSampleSlot (zoneWords, entry));
            continue;
        }
        // The random and cycle choices divide by n, so a zone without samples must be left here.
        if (n == 0)
            continue;

        int k = 0;
        // Cycling moves one candidate on and wraps: with n = 3, a last choice of 2 gives 0. Adding
        // n before the second remainder keeps a negative stored value in range: -5 gives -4 % 3 =
        // -1, then 2.
        if (mode == randomMode)
            k = globals.NextRandom15() % n;
        else if (mode == cycleMode)
            k = (int) ((zoneWords.GetInt (SampleZoneWords::lastChoice) + 1) % n + n) % n;
        else
        {
            // Each threshold reached moves one candidate up. With three candidates and thresholds
            // 40 and 90, velocity 64 passes the first only and takes k = 1. The limit n - 1 keeps
            // k on a candidate however many thresholds are passed.
            const uint8_t* thresholds = zoneWords.GetBlockBytes (SampleZoneWords::firstThresholdByte,
                                                                 SampleZoneWords::thresholdCount);
            while (thresholds != nullptr && k < n - 1 && k < SampleZoneWords::thresholdCount
                   && velocity >= (int) (int8_t) thresholds[k])
                ++k;
        }
        // Remembered only when the stream was granted, so a cycle tries the same candidate again
        // after a refusal. The choice is kept in the zone record and not in the voice, so the next
        // note on that zone continues from it.
        if (selection.Take (candidates[k]))
            zoneWords.SetInt (SampleZoneWords::lastChoice, k);
    }
    return selection.taken;
}

void SamplePlayerModule::MixStreams (SamplePlayerState& state, float modulation, float* left, float* right) noexcept
{
    // Cleared before the early return, so the outputs are silent and not stale when there is no
    // stream server.
    std::fill (left, left + blockFrames, 0.0f);
    std::fill (right, right + blockFrames, 0.0f);
    KernelGlobals* globals = state.globals;
    if (globals == nullptr || globals->sampleStreams == nullptr)
        return;

    const int client = globals->streamClient.load (std::memory_order_relaxed);
    // Read anew each block, as are the Sample values below, so an edit is heard on a note already
    // playing.
    const float playerPitch = (float) VoiceModuleContext::GetBlock (state).GetInt (SamplePlayerWords::pitch);
    float scratchLeft[blockFrames];
    float scratchRight[blockFrames];
    for (int i = 0; i < state.streamCount && i < SamplePlayerState::maxStreams; ++i)
    {
        if (state.streamIds[i] == -1)
            continue;
        const SampleStreamReader::SampleValues sample = SampleStreamReader::ReadSample (state.samples[i]);
        // Renders into scratch buffers, because Render overwrites its outputs and the streams have
        // to be summed.
        state.readers[i].Render (scratchLeft, scratchRight, *globals->sampleStreams, client, state.streamIds[i], sample,
                                 state.note, playerPitch, modulation, state.restart, &globals->streamPrefetchFlag);
        for (int j = 0; j < blockFrames; ++j)
        {
            left[j] += scratchLeft[j];
            right[j] += scratchRight[j];
        }
    }
}

void SamplePlayerModule::Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                                  const uint8_t* inputCounts) noexcept
{
    SamplePlayerState& state = StateOf (slot);

    float modulation = 0.0f;
    if (inputCounts != nullptr && connections != nullptr && sources != nullptr)
    {
        const int gates = inputCounts[gateInput];
        if (inputCounts[pitchInput] > 0)
        {
            float sums[2][4];
            // The entries lie input after input, so the pitch input's begin behind those of the
            // gate: with 2 gate connections, at index 2. The sources are offset by the same amount
            // to stay paired with them.
            state.SumModulationInputs (connections + gates, sources + gates, inputCounts + pitchInput, 2, sums);
            modulation = sums[0][0];
        }
        // The gate bits follow the input; playback itself does not.
        if (gates > 0)
            state.DetectGate (sources, gates);
    }

    // Streams advance even when nothing reads the player.
    float scratchLeft[blockFrames];
    float scratchRight[blockFrames];
    // A port that cannot be written is replaced by scratch memory, each side on its own, so one
    // connected output works without the other.
    float* left = VoiceModuleContext::IsWritable (state.ports[0]) ? state.ports[0]->values : scratchLeft;
    float* right = VoiceModuleContext::IsWritable (state.ports[1]) ? state.ports[1]->values : scratchRight;
    MixStreams (state, modulation, left, right);
    // Cleared only after the mix, so that each stream sees the restart in the same first block.
    state.restart = 0;
}

} // namespace NORVELL_VEXEL
