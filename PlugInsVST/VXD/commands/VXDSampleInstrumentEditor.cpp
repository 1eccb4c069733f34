#include "VXDSampleInstrumentEditor.h"

#include "VXDUIEventManager.h"

#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDTrackProgramAccess.h"
#include "VXD/streaming/ResampledSampleCopy.h"
#include "VXD/streaming/SampleFileFormat.h"
#include "VXD/streaming/SampleRange.h"
#include "VXD/streaming/StreamFacade.h"

#include <algorithm>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int trackTypeBase = 3096;

bool IsTrack (int track) noexcept { return track >= 1 && track <= VXDSampleInstrumentEditor::trackCount; }

float ReadFloat (const uint8_t* bytes) noexcept
{
    float value;
    std::memcpy (&value, bytes, sizeof (value));
    return value;
}

StreamingService::SampleRange RangeOf (const uint8_t* record) noexcept
{
    StreamingService::SampleRange range;
    range.mode = record[VXDSampleInstrumentEditor::sampleRangeFlagByte];
    range.startPercent = (int32_t) ReadFloat (record + VXDSampleInstrumentEditor::sampleStartByte);
    range.endPercent = (int32_t) ReadFloat (record + VXDSampleInstrumentEditor::sampleEndByte);
    return range;
}

int16_t ReadSlot (const uint8_t* zone, int slot) noexcept
{
    int16_t value;
    std::memcpy (&value, zone + VXDSampleInstrumentEditor::zoneFirstSlotByte + 2 * slot, sizeof (value));
    return value;
}

void WriteSlot (uint8_t* zone, int slot, int16_t value) noexcept
{
    std::memcpy (zone + VXDSampleInstrumentEditor::zoneFirstSlotByte + 2 * slot, &value, sizeof (value));
}
} // namespace

VXDSampleInstrumentEditor::VXDSampleInstrumentEditor (VXDUIEventManager& manager) : eventManager (manager) {}

uint8_t* VXDSampleInstrumentEditor::RecordBytes (int track, int instance, int minimumBytes)
{
    VXDTrackProgramAccess* programs = eventManager.GetProgramAccess();
    if (programs == nullptr || ! IsTrack (track))
        return nullptr;
    int length = 0;
    int16_t* record = programs->GetRecord (track, instance, length);
    if (record == nullptr || length * 2 < minimumBytes)
        return nullptr;
    return reinterpret_cast<uint8_t*> (record);
}

std::FILE* VXDSampleInstrumentEditor::OpenForEngine (const juce::File& file, StreamingService::SampleFileFormat& format)
{
    // The engine plays every sample at its own rate: other rates go through the resampled copy.
    auto opened = StreamingService::ResampledSampleCopy::Open (file.getFullPathName().toStdString(), eventManager.GetEngineSampleRate());
    if (! opened.IsOpen())
        return nullptr;
    format = opened.format;
    return opened.file;
}

int VXDSampleInstrumentEditor::AddSample (const juce::File& file, int track, int zone, int slot, bool spread)
{
    VXDTrackProgramAccess* programs = eventManager.GetProgramAccess();
    if (programs == nullptr || ! IsTrack (track) || slot < 0 || slot >= zoneSlotCount)
        return -1;
    if (RecordBytes (track, zone, zoneFirstSlotByte + 2 * zoneSlotCount) == nullptr && programs->AddModule (track, zone) != 0)
        return -1;

    // The lowest free sample instance.
    int instance = -1;
    for (int candidate = firstSample; candidate <= lastSample && instance < 0; ++candidate)
    {
        int length = 0;
        const int16_t* record = programs->GetRecord (track, candidate, length);
        const bool taken = record != nullptr && samplePaths[track].count (candidate) != 0;
        if (! taken && programs->AddModule (track, candidate) == 0)
            instance = candidate;
    }
    if (instance < 0)
    {
        juce::Logger::writeToLog ("Sample Instrument Editor: Too Many Samples");
        return -1;
    }

    uint8_t* sample = RecordBytes (track, instance, sampleEndByte + 4);
    StreamingService::SampleFileFormat format;
    std::FILE* opened = sample != nullptr ? OpenForEngine (file, format) : nullptr;
    if (opened == nullptr)
    {
        // Nothing of a sample that cannot be played stays taken.
        programs->RemoveModule (track, instance);
        return -1;
    }
    const uint16_t handle = StreamingService::StreamOpenSampleObject (eventManager.GetStreamClient(), opened, RangeOf (sample), format);
    if (handle == noStreamHandle)
        std::fclose (opened); // the server took nothing; the project send opens it again
    std::memcpy (sample + sampleHandleByte, &handle, sizeof (handle));
    samplePaths[track][instance] = file;
    eventManager.ResendModuleRecord (track, instance);

    uint8_t* zoneBytes = RecordBytes (track, zone, zoneFirstSlotByte + 2 * zoneSlotCount);
    if (zoneBytes == nullptr)
        return instance;
    WriteSlot (zoneBytes, slot, (int16_t) (instance - firstSample));
    if (spread)
        Spread (track, zone, (int) samplePaths[track].size());
    eventManager.ResendModuleRecord (track, zone);
    return instance;
}

void VXDSampleInstrumentEditor::Spread (int track, int zone, int sampleCount)
{
    uint8_t* zoneBytes = RecordBytes (track, zone, zoneFirstSlotByte + 2 * zoneSlotCount);
    if (zoneBytes == nullptr)
        return;
    std::memset (zoneBytes + zoneFirstBoundaryByte, noBoundary, zoneBoundaryBytes);
    for (int k = 0; k + 1 < sampleCount && k < zoneBoundaryBytes; ++k)
        zoneBytes[zoneFirstBoundaryByte + k] = (uint8_t) ((k + 1) * (127 / sampleCount));
}

int VXDSampleInstrumentEditor::SampleCount (int track, int zone)
{
    const uint8_t* zoneBytes = RecordBytes (track, zone, zoneFirstSlotByte + 2 * zoneSlotCount);
    int count = 0;
    for (int slot = 0; zoneBytes != nullptr && slot < zoneSlotCount; ++slot)
        if (ReadSlot (zoneBytes, slot) >= 0)
            ++count;
    return count;
}

void VXDSampleInstrumentEditor::RemoveSample (int track, int zone, int sampleInstance, int slot, bool spread)
{
    VXDTrackProgramAccess* programs = eventManager.GetProgramAccess();
    if (programs == nullptr || ! IsTrack (track) || slot < 0 || slot >= zoneSlotCount || sampleInstance < firstSample
        || sampleInstance > lastSample)
        return;
    if (uint8_t* zoneBytes = RecordBytes (track, zone, zoneFirstSlotByte + 2 * zoneSlotCount))
    {
        WriteSlot (zoneBytes, slot, -1);
        if (spread)
            Spread (track, zone, SampleCount (track, zone));
        eventManager.ResendModuleRecord (track, zone);
    }
    uint16_t handle = noStreamHandle;
    if (const uint8_t* sample = RecordBytes (track, sampleInstance, sampleHandleByte + 2))
        std::memcpy (&handle, sample + sampleHandleByte, sizeof (handle));
    samplePaths[track].erase (sampleInstance);
    programs->RemoveModule (track, sampleInstance);
    if (handle != noStreamHandle)
        StreamingService::StreamReleaseSampleObject (eventManager.GetStreamClient(), handle);
}

bool VXDSampleInstrumentEditor::ChangeSampleFile (int track, int sampleInstance, const juce::File& file)
{
    const uint8_t* sample = RecordBytes (track, sampleInstance, sampleEndByte + 4);
    if (sample == nullptr || samplePaths[track].count (sampleInstance) == 0)
        return false;
    StreamingService::SampleFileFormat format;
    std::FILE* opened = OpenForEngine (file, format);
    if (opened == nullptr)
    {
        juce::Logger::writeToLog ("Sample Instrument Editor: Unsupported File Format (Must Be uncompressed AIFF/WAV)");
        return false;
    }
    uint16_t handle = noStreamHandle;
    std::memcpy (&handle, sample + sampleHandleByte, sizeof (handle));
    const StreamingService::SampleRange range = RangeOf (sample);
    if (handle != noStreamHandle && StreamingService::StreamOpenAudioHelper (eventManager.GetStreamClient(), handle, opened, &range, format) < 0)
    {
        juce::Logger::writeToLog ("Sample Instrument Editor: Unsupported File Format (Must Be uncompressed AIFF/WAV)");
        return false;
    }
    if (handle == noStreamHandle)
        std::fclose (opened);
    samplePaths[track][sampleInstance] = file;
    return true;
}

juce::File VXDSampleInstrumentEditor::GetSampleFile (int track, int sampleInstance) const
{
    const auto t = samplePaths.find (track);
    if (t == samplePaths.end())
        return {};
    const auto found = t->second.find (sampleInstance);
    return found != t->second.end() ? found->second : juce::File();
}

juce::File VXDSampleInstrumentEditor::GetLayerSampleFile (int track, int layer)
{
    const uint8_t* zoneBytes = RecordBytes (track + 1, firstZone, zoneFirstSlotByte + 2 * zoneSlotCount);
    if (zoneBytes == nullptr || layer < 0 || layer >= layerCount)
        return {};
    const int number = ReadSlot (zoneBytes, layer);
    return number >= 0 ? GetSampleFile (track + 1, firstSample + number) : juce::File();
}

bool VXDSampleInstrumentEditor::SetLayerSample (int track, int layer, int type, const juce::File& file, bool resetType, bool loadSample)
{
    if (track < 0 || track >= trackCount || layer < 0 || layer >= layerCount)
        return false;
    if (resetType)
        eventManager.ResetTrackType (track, type);
    if (! loadSample || type != sampleGenerator)
        return true;
    const uint8_t* zoneBytes = RecordBytes (track + 1, firstZone, zoneFirstSlotByte + 2 * zoneSlotCount);
    const int number = zoneBytes != nullptr ? ReadSlot (zoneBytes, layer) : -1;
    if (file != juce::File())
    {
        if (number >= 0)
            RemoveSample (track + 1, firstZone, firstSample + number, layer, false);
        AddSample (file, track + 1, firstZone, layer, true);
    }
    else if (number >= 0)
    {
        RemoveSample (track + 1, firstZone, firstSample + number, layer, true);
    }
    return true;
}

bool VXDSampleInstrumentEditor::UnloadSample (int track, int layer) { return SetLayerSample (track, layer, sampleGenerator, {}, false, true); }

int VXDSampleInstrumentEditor::LoadSampleFiles (const juce::Array<juce::File>& files)
{
    VXDTrackProgramAccess* programs = eventManager.GetProgramAccess();
    if (programs == nullptr)
        return 0;
    int received[trackCount] {};
    bool reached[trackCount] {};
    int placed = 0;
    for (int i = 0; i < files.size() && i < trackCount * layerCount; ++i)
    {
        const int track = i / layerCount, layer = i % layerCount;
        if (! reached[track])
        {
            reached[track] = true;
            programs->ResetToGenerator (track + 1, sampleGenerator);
            samplePaths[track + 1].clear();
            eventManager.SetParameter (trackTypeBase + track, (float) sampleGenerator, false, true, false, false, false, false, false);
        }
        if (files[i] == juce::File())
            continue;
        if (AddSample (files[i], track + 1, firstZone, layer, false) >= 0)
        {
            ++received[track];
            ++placed;
        }
    }
    for (int track = 0; track < trackCount; ++track)
    {
        uint8_t* zoneBytes = RecordBytes (track + 1, firstZone, zoneFirstSlotByte + 2 * zoneSlotCount);
        if (zoneBytes == nullptr)
            continue;
        zoneBytes[zoneSelectionModeByte] = velocityStepMode;
        const int n = received[track];
        for (int k = 0; k + 1 < n; ++k)
            zoneBytes[zoneFirstBoundaryByte + k] = (uint8_t) ((127 / n) * (k + 1));
    }
    return placed;
}

} // namespace NORVELL_VEXEL
