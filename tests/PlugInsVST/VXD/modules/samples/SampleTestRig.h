/*
 * Supplies in-memory substitutes for what a sample module reads: voice notes, audio streams,
 * loaded slots and the records that describe samples, zones and groups. A test fills these objects
 * first, hands them to the code under test, then inspects the public logs and counters they kept.
 * SampleInstrumentAreas writes raw value blocks at the offsets of the SampleWords headers, so the
 * records are read as real program data would be. The pointers handed out are borrowed, so each
 * object has to outlive the code that uses it.
 */
#pragma once

// What the sample module tests put around a module: a track's sample
// instrument records, a kernel stand-in that answers the voice's note and
// velocity, and a stream server stand-in that serves frames from memory.

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/KernelMessenger.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/SampleStreamAccess.h"
#include "VXD/modules/samples/SampleInstrumentLayout.h"
#include "VXD/modules/samples/SampleSlotStore.h"
#include "VXD/modules/samples/SampleWords.h"
#include "VXD/modules/samples/SampleZoneGroupWords.h"
#include "VXD/modules/samples/SampleZoneWords.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace vexel_test
{
/** Answers GetVoiceNoteFields with the note and velocity set per voice. */
class NoteKernel : public NORVELL_VEXEL::KernelMessenger
{
public:
    NORVELL_VEXEL::KernelMessage* AllocOutgoing (int) override { return nullptr; }
    NORVELL_VEXEL::ModuleInstance* GetInstanceRecord (int, int) noexcept override { return nullptr; }
    int GetVoiceState (int) const noexcept override { return 0; }
    void GetVoiceNoteFields (int voice, int& note, int& velocity) const noexcept override
    {
        // No range check is made: voice must be 0 to 15, the size of both arrays.
        note = notes[voice];
        velocity = velocities[voice];
    }

    /** Makes `globals` ask this kernel for the notes of its 16 voices. */
    void Attach (NORVELL_VEXEL::KernelGlobals& globals)
    {
        // The globals keep a plain pointer to this kernel, so it has to stay alive while they are
        // in use.
        globals.kernel = this;
        // The pointer does not refer to a real Voice and must not be dereferenced; it only makes
        // the table non-null.
        globals.voiceTable = reinterpret_cast<NORVELL_VEXEL::Voice*> (this); // only tested against null
        globals.registeredVoiceCount = NORVELL_VEXEL::KernelGlobals::voiceCount;
    }

    int notes[16] {};
    int velocities[16] {};
};

/** Sample objects held in memory; streams read them from the start of the
    object and deliver silence past its end. Stream ids are object x 65536 +
    a slot number, as the server makes them. */
class MemoryStreams : public NORVELL_VEXEL::SampleStreamAccess
{
public:
    struct Object
    {
        std::vector<float> left, right; // right empty: one channel
    };

    void AddObject (int id, std::vector<float> left, std::vector<float> right = {})
    {
        // Adding an id again replaces the object, and streams already open on it read the new data
        // from their current position.
        objects[id] = Object { std::move (left), std::move (right) };
    }

    int RequestStream (int client, int object) noexcept override
    {
        // Logged before the checks, so refused requests appear in the list as well.
        requests.push_back (object);
        // Returns -1 for an object that was not added, one the test put in refused, or when open
        // streams have reached capacity.
        if (objects.count (object) == 0 || refused.count (object) != 0 || (int) open.size() >= capacity)
            return -1;
        // Object 3 with slot 2 gives 3 x 65536 + 2 = 196610, and shifting right by 16 gives 3
        // back. Slot numbers are not reused, so a stale id stays unknown after release; they must
        // stay below 65536 or they would spill into the object part.
        const int id = object * 65536 + nextSlot++;
        open[id] = 0;
        lastClient = client;
        return id;
    }

    int GetAudio (int, int id, float* left, float* right, int frames, int restart, int* outChannels,
                  int*) noexcept override
    {
        // Counts every call, including those for unknown streams.
        ++reads;
        auto stream = open.find (id);
        if (stream == open.end())
        {
            // An unknown or released id yields silence and -1, and outChannels is left unwritten.
            std::fill (left, left + frames, 0.0f);
            if (right != nullptr)
                std::fill (right, right + frames, 0.0f);
            return -1;
        }
        const Object& object = objects[id >> 16];
        if (restart != 0)
            stream->second = 0;
        const bool stereo = ! object.right.empty();
        *outChannels = stereo ? 2 : 1;
        for (int i = 0; i < frames; ++i)
        {
            // With a 100-frame object at position 96, a read of 8 frames delivers 4 samples and 4
            // zeros and leaves the position at 104. For a one-channel object the right buffer is
            // not touched.
            const size_t at = (size_t) (stream->second + i);
            left[i] = at < object.left.size() ? object.left[at] : 0.0f;
            if (stereo)
                right[i] = at < object.right.size() ? object.right[at] : 0.0f;
        }
        stream->second += frames;
        return 1;
    }

    bool ReleaseStream (int, int id) noexcept override
    {
        // Every call is logged, so a second release of one stream shows up here, while the return
        // value is true only for the first. Erasing the entry also frees room under capacity.
        released.push_back (id);
        return open.erase (id) == 1;
    }

    std::map<int, Object> objects;
    std::map<int, int> open; // stream id -> position
    std::set<int> refused;
    std::vector<int> requests, released;
    int capacity = 1024;
    int nextSlot = 0;
    int lastClient = -1;
    int reads = 0;
};

/** Slots filled by the test, as the loader would fill them; staged requests
    by ticket. */
class MemorySlotStore : public NORVELL_VEXEL::SampleSlotStore
{
public:
    struct Slot
    {
        std::vector<float> left, right;
        float rate = 44100.0f;
    };
    struct Staged
    {
        NORVELL_VEXEL::SampleLayerRecord record;
    };

    bool GetSlotData (int index, SlotData& data) const noexcept override
    {
        auto found = slots.find (index);
        // A slot without left samples counts as not loaded, and data is then left as it was.
        if (found == slots.end() || found->second.left.empty())
            return false;
        // The pointers lead into the slot's own vectors and hold until the test changes them. The
        // frame count comes from the left channel, so a right channel must be at least as long.
        data.channels[0] = found->second.left.data();
        data.channels[1] = found->second.right.empty() ? nullptr : found->second.right.data();
        data.channelCount = found->second.right.empty() ? 1 : 2;
        data.frames = (int) found->second.left.size();
        data.rate = found->second.rate;
        return true;
    }
    uint8_t GetBusyTag() const noexcept override { return busyTag; }
    // Begin and end must pair up: reading returns to 0 after balanced calls, so a test can detect
    // a missing end.
    void BeginSlotRead() noexcept override { ++reading; }
    void EndSlotRead() noexcept override { --reading; }
    int PostRequest (int ticket, int instrument, int layer, int column, int row, bool& hasFile,
                     NORVELL_VEXEL::SampleLayerRecord& record) noexcept override
    {
        // Each entry holds ticket, instrument, layer, column and row in that order, and is kept
        // even if the request is then refused.
        posted.push_back ({ ticket, instrument, layer, column, row });
        hasFile = false;
        // Refusal wins over everything else. After it, noFile succeeds with hasFile false, an
        // unstaged ticket fails with -1, and a staged one succeeds with hasFile true. Only that
        // last case writes record.
        if (refuse)
            return -1;
        if (ticket == noFile)
            return 0;
        auto found = staged.find (ticket);
        if (found == staged.end())
            return -1;
        hasFile = true;
        record = found->second.record;
        return 0;
    }
    void StopLoading() noexcept override { ++stops; }

    std::map<int, Slot> slots;
    std::map<int, Staged> staged;
    std::vector<std::vector<int>> posted;
    uint8_t busyTag = idleTag;
    int reading = 0;
    int stops = 0;
    bool refuse = false;
};

/** The Sample, SampleZone, SampleZoneGroup and SampleInstrument records of a
    track's program, laid out as the program image lays them out (consecutive
    headers, each with its own value block). */
class SampleInstrumentAreas
{
public:
    static constexpr int sampleBytes = 48;
    static constexpr int zoneBytes = 120; // payload and the last-choice word
    static constexpr int groupBytes = 168;

    // The byte blocks are sized from the instance vectors, which works because members are
    // initialised in declaration order and samples, zones and groups are declared first. Keep that
    // order.
    SampleInstrumentAreas()
        : samples (NORVELL_VEXEL::SampleInstrumentLayout::sampleCount), zones (NORVELL_VEXEL::SampleInstrumentLayout::zoneCount),
          groups (NORVELL_VEXEL::SampleInstrumentLayout::groupCount),
          sampleData (samples.size() * sampleBytes), zoneData (zones.size() * zoneBytes), groupData (groups.size() * groupBytes)
    {
        for (size_t i = 0; i < samples.size(); ++i)
            Bind (samples[i], sampleData.data() + i * sampleBytes, sampleBytes);
        for (size_t i = 0; i < zones.size(); ++i)
        {
            Bind (zones[i], zoneData.data() + i * zoneBytes, zoneBytes);
            SetLastChoice ((int) i, -1);
        }
        for (size_t i = 0; i < groups.size(); ++i)
        {
            Bind (groups[i], groupData.data() + i * groupBytes, groupBytes);
            // All bits set makes each 16-bit slot read as -1, meaning empty; 128 bytes are 64
            // slots. Zeros would instead name zone 0 in each of them.
            std::memset (groups[i].dspValues + NORVELL_VEXEL::SampleZoneGroupWords::firstZoneSlotByte, 0xff, 128);
        }
        // Every zone starts empty, answering no note.
        for (size_t i = 0; i < zones.size(); ++i)
        {
            std::memset (zones[i].dspValues + NORVELL_VEXEL::SampleZoneWords::firstSampleSlotByte, 0xff, 72);
            // With the low note above the high note, no note can lie in the range.
            zones[i].dspValues[NORVELL_VEXEL::SampleZoneWords::lowNoteByte] = 127;
            zones[i].dspValues[NORVELL_VEXEL::SampleZoneWords::highNoteByte] = 0;
        }
    }

    NORVELL_VEXEL::ProgramAreas Areas()
    {
        NORVELL_VEXEL::ProgramAreas areas;
        areas.samples = samples.data();
        areas.zones = zones.data();
        areas.groups = groups.data();
        return areas;
    }

    void SetSample (int n, int objectId, float pitch = 60.0f, int pitchMode = 0, float gain = 1.0f)
    {
        // Only these four fields are written; the rest of the block keeps its zeros or earlier
        // values. memcpy is used because the block is plain bytes.
        uint8_t* p = samples[(size_t) n].dspValues;
        const int32_t id = objectId;
        std::memcpy (p + NORVELL_VEXEL::SampleWords::sampleIdByte, &id, 4);
        std::memcpy (p + NORVELL_VEXEL::SampleWords::pitchByte, &pitch, 4);
        p[NORVELL_VEXEL::SampleWords::pitchModeByte] = (uint8_t) pitchMode;
        std::memcpy (p + NORVELL_VEXEL::SampleWords::gainByte, &gain, 4);
    }

    // By default a zone answers every note and velocity from 0 to 127 but names no sample.
    struct Zone
    {
        int lowNote = 0, highNote = 127, lowVelocity = 0, highVelocity = 127;
        int mode = 0;
        int sizeX = 0, sizeY = 0, sizeZ = 0;
        std::vector<int> thresholds;
        std::vector<int> slots; // sample numbers in slot order, -1 for an empty slot
    };

    /** Zone `z` and, unless `inGroup` is false, group 0's slot `z` naming it. */
    void SetZone (int z, const Zone& zone, bool inGroup = true)
    {
        uint8_t* p = zones[(size_t) z].dspValues;
        namespace W = NORVELL_VEXEL::SampleZoneWords;
        p[W::lowNoteByte] = (uint8_t) zone.lowNote;
        p[W::highNoteByte] = (uint8_t) zone.highNote;
        p[W::lowVelocityByte] = (uint8_t) zone.lowVelocity;
        p[W::highVelocityByte] = (uint8_t) zone.highVelocity;
        p[W::selectionModeByte] = (uint8_t) zone.mode;
        p[W::matrixSizeXByte] = (uint8_t) zone.sizeX;
        p[W::matrixSizeYByte] = (uint8_t) zone.sizeY;
        p[W::matrixSizeZByte] = (uint8_t) zone.sizeZ;
        // Thresholds are signed bytes, so -3 is stored as 0xFD. Only the given ones are written: a
        // shorter list in a later call leaves the old tail in place.
        for (size_t k = 0; k < zone.thresholds.size(); ++k)
            p[W::firstThresholdByte + k] = (uint8_t) (int8_t) zone.thresholds[k];
        // Slots, unlike thresholds, are cleared first, so those beyond the list become empty. A
        // list may hold at most 36 entries, the 72 bytes cleared here; the last-choice word
        // follows them and is not reset by this method.
        std::memset (p + W::firstSampleSlotByte, 0xff, 72);
        for (size_t k = 0; k < zone.slots.size(); ++k)
        {
            const int16_t value = (int16_t) zone.slots[k];
            std::memcpy (p + W::firstSampleSlotByte + 2 * k, &value, 2);
        }
        // This uses z as a slot number too, so z must be below 64, the number of slots in a group.
        // Passing inGroup as false also removes a zone that was there before.
        SetGroupSlot (z, inGroup ? z : -1);
    }

    void SetGroupSlot (int slot, int zone)
    {
        // Slot and zone may differ, which lets a test reorder zones or name one twice; -1 empties
        // the slot.
        const int16_t value = (int16_t) zone;
        std::memcpy (groups[0].dspValues + NORVELL_VEXEL::SampleZoneGroupWords::firstZoneSlotByte + 2 * slot, &value, 2);
    }

    void SetMatrix (float x, float y)
    {
        std::memcpy (groups[0].dspValues + NORVELL_VEXEL::SampleZoneGroupWords::matrixXByte, &x, 4);
        std::memcpy (groups[0].dspValues + NORVELL_VEXEL::SampleZoneGroupWords::matrixYByte, &y, 4);
    }

    int GetLastChoice (int z)
    {
        int32_t value;
        // Byte 116 is the first after the zone payload. These blocks start at the payload, so it
        // matches word 35 of a state image, where 24 more bytes come first.
        std::memcpy (&value, zones[(size_t) z].dspValues + 116, 4);
        return value;
    }
    void SetLastChoice (int z, int32_t value) { std::memcpy (zones[(size_t) z].dspValues + 116, &value, 4); }

    std::vector<NORVELL_VEXEL::ModuleInstance> samples, zones, groups;

private:
    static void Bind (NORVELL_VEXEL::ModuleInstance& instance, uint8_t* dsp, size_t bytes)
    {
        // The instance only borrows the block, so the byte vectors must not be resized once bound.
        instance.dspValues = dsp;
        instance.dspCapacity = (uint32_t) bytes;
    }

    std::vector<uint8_t> sampleData, zoneData, groupData;
};

} // namespace vexel_test
