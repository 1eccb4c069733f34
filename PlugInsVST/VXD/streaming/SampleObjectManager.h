#pragma once

#include "AudioFileHelper.h"
#include "SampleObject.h"

#include <memory>

namespace StreamingService
{
/** The fixed tables of sample objects and audio helpers. Lookups by id check
    the id first; the checked lookups print a diagnostic for an id out of range
    and are for the GUI side and the worker. The audio thread uses the silent
    ones. */
class SampleObjectManager
{
public:
    static constexpr int kMaxSampleObjectNb = 576;
    static constexpr int maxAudioHelpers = kMaxSampleObjectNb * 2;

    SampleObjectManager();
    ~SampleObjectManager();

    SampleObjectManager (const SampleObjectManager&) = delete;
    SampleObjectManager& operator= (const SampleObjectManager&) = delete;

    SampleObject* GetSampleObject (int id) noexcept;
    SampleObject* CheckReleaseSampleObject (int id) noexcept;
    AudioFileHelper* GetAudioHelper (int id) noexcept;
    AudioFileHelper* CheckReleaseAudioHelper (int id) noexcept;

    SampleObject* FindSampleObject (int id) noexcept
    {
        return id >= 0 && id < kMaxSampleObjectNb ? &objects[id] : nullptr;
    }
    AudioFileHelper* FindAudioHelper (int id) noexcept
    {
        return id >= 0 && id < maxAudioHelpers ? &helpers[id] : nullptr;
    }

    /** First free object or helper, or -1. Taking it is the caller's. */
    int FindFreeSampleObject() const noexcept;
    int FindFreeAudioHelper() const noexcept;

private:
    std::unique_ptr<SampleObject[]> objects;
    std::unique_ptr<AudioFileHelper[]> helpers;
};

} // namespace StreamingService
