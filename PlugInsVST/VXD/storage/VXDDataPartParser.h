#pragma once

#include "NorvellPreset.h"
#include "SamplePathList.h"

#include "VXD/parameters/ParameterId.h"

#include <juce_core/juce_core.h>

#include <array>
#include <span>
#include <utility>
#include <vector>

namespace NORVELL_VEXEL
{
/** The reader of a project's data part:

        version (16-bit, 1 to 6), the project blob (32-bit length, bytes),
        the sample-path list "SPth" (from version 6 on), the 16 program blobs
        (each 32-bit length, bytes), the preset parameters as "VstParams" XML
        and a zero byte.

    Data parts come from files: each one is read and checked whole (a
    version outside 1 to 6, a blob running past the part, a damaged
    sample-path list or parameter list refuse it). A stored length of 0
    stands for the built-in default project or program. */
class VXDDataPartParser
{
public:
    static constexpr int dataPartVersion = 6;
    static constexpr int firstSamplePathVersion = 6;
    static constexpr int programCount = ParameterIds::trackCount;
    static constexpr int presetParameterCount = ParameterIds::presetCount;
    static constexpr size_t maxDataPartBytes = NorvellPreset::maxDataPartBytes;
    /** The parameter list's text and elements: a list written here is some
        250 KB of 2984 elements; past these limits it is refused. */
    static constexpr size_t maxParameterListBytes = (size_t) 4 << 20;
    static constexpr int maxParameterElements = 2 * (presetParameterCount + 1);

    /** A data part read and checked, nothing applied yet. The spans point
        into the bytes it was read from. */
    struct Parsed
    {
        int version = 0;
        std::span<const uint8_t> projectBlob;   // empty: the built-in default
        bool hasSamplePaths = false;
        SamplePathList::Slots samplePaths;
        std::array<std::span<const uint8_t>, programCount> programBlobs; // empty: the default program
        bool hasParameters = false;
        std::vector<std::pair<int, float>> parameters;
    };

    /** True for 0 to 2982 except 767 and 768 (the next-pattern and next-bank commands). */
    static constexpr bool IsPresetParameterId (int id) noexcept { return id >= 0 && id < presetParameterCount && id != 767 && id != 768; }

    /** Reads and checks a data part without applying it; false with `error` set. */
    static bool Parse (const void* data, size_t size, Parsed& parsed, juce::String& error);
    /** The bytes of a data part from the stream's position to its end: its
        own memory when it has any, else a copy in `copy`. */
    static std::span<const uint8_t> Bytes (juce::InputStream& stream, juce::MemoryBlock& copy);
    /** Reads the version and the project blob's frame only (the partial pattern reads). */
    static bool ReadVersionAndProjectBlob (juce::InputStream& stream, int& version, juce::MemoryBlock& copy,
                                           std::span<const uint8_t>& blob);
};

} // namespace NORVELL_VEXEL
