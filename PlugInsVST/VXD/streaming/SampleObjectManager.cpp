/*
 * Holds the fixed tables of sample objects and file helpers and gives out pointers into them by
 * id. The tables are allocated once and never grow, so a pointer stays good as long as the manager
 * lives. There are two helpers for each object, which leaves room to bind a replacement file while
 * the old one is still in use.
 */
#include "SampleObjectManager.h"

#include <cstdio>

namespace StreamingService
{
SampleObjectManager::SampleObjectManager()
    : objects (new SampleObject[kMaxSampleObjectNb]), helpers (new AudioFileHelper[maxAudioHelpers])
{
    for (int i = 0; i < kMaxSampleObjectNb; ++i)
        objects[i].index = (uint16_t) i;
    for (int i = 0; i < maxAudioHelpers; ++i)
        helpers[i].SetIndex ((uint16_t) i);
}

SampleObjectManager::~SampleObjectManager()
{
    // Files still bound when the server goes are closed, not leaked.
    for (int i = 0; i < maxAudioHelpers; ++i)
        if (helpers[i].GetFile() != nullptr)
            helpers[i].Release();
}

SampleObject* SampleObjectManager::GetSampleObject (int id) noexcept
{
    if (auto* object = FindSampleObject (id))
        return object;
    std::printf ("SampleObjectManager::GetSampleObject (inSampleUID (%d) >= kMaxSampleObjectNb)\n", id);
    return nullptr;
}

// Differs from GetSampleObject only in the printed text, which tells a bad release from a bad
// lookup.
SampleObject* SampleObjectManager::CheckReleaseSampleObject (int id) noexcept
{
    if (auto* object = FindSampleObject (id))
        return object;
    std::printf ("SampleObjectManager::ReleaseSampleObject (inSampleUID (%d) >= kMaxSampleObjectNb)\n", id);
    return nullptr;
}

AudioFileHelper* SampleObjectManager::GetAudioHelper (int id) noexcept
{
    if (auto* helper = FindAudioHelper (id))
        return helper;
    std::printf ("SampleObjectManager::GetAudioHelper ((unsigned)inHelperId (%d) < (kMaxSampleObjectNb*2))\n", id);
    return nullptr;
}

AudioFileHelper* SampleObjectManager::CheckReleaseAudioHelper (int id) noexcept
{
    if (auto* helper = FindAudioHelper (id))
        return helper;
    std::printf ("SampleObjectManager::ReleaseAudioHelper ((unsigned)inHelperId (%d) < (kMaxSampleObjectNb*2))\n", id);
    return nullptr;
}

// Scans from index 0 and reserves nothing: two callers could get the same index unless they share
// a lock, as the stream server's do.
int SampleObjectManager::FindFreeSampleObject() const noexcept
{
    for (int i = 0; i < kMaxSampleObjectNb; ++i)
        if (objects[i].IsFree())
            return i;
    return -1;
}

int SampleObjectManager::FindFreeAudioHelper() const noexcept
{
    for (int i = 0; i < maxAudioHelpers; ++i)
        if (helpers[i].IsFree())
            return i;
    return -1;
}

} // namespace StreamingService
