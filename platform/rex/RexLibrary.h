#pragma once

#include <cstdint>
#include <mutex>

namespace platform
{
/** The loop information record of a decoded loop (36 bytes). */
struct RexInfo
{
    int32_t channels;
    int32_t sampleRate;
    int32_t sliceCount;
    int32_t tempo;          // thousandths of a beat per minute
    int32_t originalTempo;
    int32_t ppqLength;      // 15,360 pulses per quarter note
    int32_t timeSignNumerator;
    int32_t timeSignDenominator;
    int32_t bitDepth;
};
static_assert (sizeof (RexInfo) == 36);

/** One slice: its pulse position and its length in frames at the output rate. */
struct RexSliceInfo
{
    int32_t ppqPosition;
    int32_t sampleLength;
};
static_assert (sizeof (RexSliceInfo) == 8);

/** The decoder of REX loops, a shared library of its maker that is not part
    of the program: the operations the importer calls, with the library's
    result codes. The library is found and loaded at run time; the default
    when it is not installed reports it as not found. A process-wide use
    count loads it with its first user and unloads it after the last. */
class RexLibrary
{
public:
    using Handle = intptr_t; // 0 = none

    enum Result
    {
        ok = 1,
        noCreatorInfo = 3, // counts as success
        unableToLoad = 101,
        tooOld = 102,
        notFound = 103,
        tooNew = 104,
        osNotSupported = 109
    };

    static constexpr int32_t pulsesPerQuarter = 15360;
    static constexpr int32_t creatorInfoBytes = 1280;

    virtual ~RexLibrary() = default;

    /** Loads and opens the library: ok, or one of the load failures. */
    virtual int Load() = 0;
    /** Closes and unloads it. */
    virtual void Unload() = 0;
    virtual int Create (Handle* handle, const void* bytes, int32_t byteCount) = 0;
    virtual void Delete (Handle* handle) = 0;
    virtual int GetInfo (Handle handle, int32_t infoSize, RexInfo* info) = 0;
    virtual int GetCreatorInfo (Handle handle, int32_t areaSize, void* area) = 0;
    virtual int GetSliceInfo (Handle handle, int32_t slice, int32_t infoSize, RexSliceInfo* info) = 0;
    virtual int SetOutputSampleRate (Handle handle, int32_t rate) = 0;
    /** Fills `frames` frames of one slice: outputs[0] left, outputs[1] right (unused for mono). */
    virtual int RenderSlice (Handle handle, int32_t slice, int32_t frames, float* outputs[2]) = 0;

    /** A user more: loads the library with the first. The load's result; a
        failed load counts no user. */
    int Acquire();
    /** A user less: unloads the library after the last. */
    void Release();
    int GetUseCount() const;

    /** The library in use: the one set last, else the one installed in the
        search folder, else the missing one. */
    static RexLibrary& Get();
    /** Puts `library` in use (not owned); null goes back to the default. */
    static void Set (RexLibrary* library) noexcept;
    /** Where the default looks for the installed library. */
    static void SetSearchFolder (const char* folder);
    static constexpr const char* sharedObjectName = "librexshared.so";

private:
    mutable std::mutex useMutex;
    int useCount = 0;
};

} // namespace platform
