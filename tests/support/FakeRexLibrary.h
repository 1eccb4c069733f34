#pragma once

#include "platform/rex/RexLibrary.h"

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace vexel_test
{
/** A REX library for tests: it "decodes" any bytes into the loop it was
    given, renders each slice as a constant (or as `sample` says), and answers
    loads from a script. Any call named in `failing` returns an error. It
    records what was called and keeps count of open handles. */
class FakeRexLibrary : public platform::RexLibrary
{
public:
    platform::RexInfo info { 2, 44100, 0, 120000, 120000, 0, 4, 4, 16 };
    std::vector<platform::RexSliceInfo> slices;
    std::deque<int> loadResults; // then ok
    std::vector<std::string> failing;
    std::function<float (int slice, int channel, int frame)> sample = [] (int, int, int) { return 0.5f; };
    int creatorResult = ok;

    int loads = 0, unloads = 0, openHandles = 0, created = 0;
    int32_t outputRate = 0;
    std::vector<uint8_t> lastBytes;

    /** A loop of `quarters` quarter notes with `count` slices spread evenly, each `frames` long. */
    void MakeLoop (int quarters, int count, int frames)
    {
        info.ppqLength = quarters * pulsesPerQuarter;
        info.sliceCount = count;
        slices.clear();
        for (int i = 0; i < count; ++i)
            slices.push_back ({ (int32_t) ((int64_t) info.ppqLength * i / count), frames });
    }

    int Load() override
    {
        ++loads;
        if (loadResults.empty())
            return ok;
        const int result = loadResults.front();
        loadResults.pop_front();
        return result;
    }
    void Unload() override { ++unloads; }
    int Create (Handle* handle, const void* bytes, int32_t count) override
    {
        if (Fails ("Create"))
            return 100;
        lastBytes.assign (static_cast<const uint8_t*> (bytes), static_cast<const uint8_t*> (bytes) + count);
        *handle = ++created;
        ++openHandles;
        return ok;
    }
    void Delete (Handle* handle) override
    {
        if (*handle != 0)
            --openHandles;
        *handle = 0;
    }
    int GetInfo (Handle, int32_t size, platform::RexInfo* out) override
    {
        if (Fails ("GetInfo") || size != (int32_t) sizeof (platform::RexInfo))
            return 100;
        *out = info;
        return ok;
    }
    int GetCreatorInfo (Handle, int32_t size, void* area) override
    {
        if (Fails ("GetCreatorInfo") || size != creatorInfoBytes)
            return 100;
        std::memset (area, 0, (size_t) size);
        return creatorResult;
    }
    int GetSliceInfo (Handle, int32_t slice, int32_t size, platform::RexSliceInfo* out) override
    {
        if (Fails ("GetSliceInfo") || size != (int32_t) sizeof (platform::RexSliceInfo) || slice < 0 || slice >= (int32_t) slices.size())
            return 100;
        *out = slices[(size_t) slice];
        return ok;
    }
    int SetOutputSampleRate (Handle, int32_t rate) override
    {
        outputRate = rate;
        return Fails ("SetOutputSampleRate") ? 100 : ok;
    }
    int RenderSlice (Handle, int32_t slice, int32_t frames, float* outputs[2]) override
    {
        if (Fails ("RenderSlice"))
            return 100;
        for (int c = 0; c < info.channels; ++c)
            for (int f = 0; f < frames; ++f)
                outputs[c][f] = sample (slice, c, f);
        return ok;
    }

private:
    bool Fails (const std::string& name) const
    {
        for (const auto& f : failing)
            if (f == name)
                return true;
        return false;
    }
};

} // namespace vexel_test
