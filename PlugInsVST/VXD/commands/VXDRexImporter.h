#pragma once

#include "VXD/parameters/ParameterId.h"
#include "platform/rex/RexLibrary.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace NORVELL_VEXEL
{
struct Pattern;

/** Imports a REX loop: decodes it with the REX library, writes every slice
    as a 16-bit WAV file in "VXD_Temp" beside the loop and fills a pattern
    with one trig per slice, the slices dealt out over the 16 tracks and up to
    6 layers, so that the editor can load the slice files into the tracks.
    Made for one import: construction loads the library (or finds it loaded),
    destruction releases it. */
class VXDRexImporter
{
public:
    enum Result
    {
        success = 0,
        unusable = 1,        // the library or the loop
        tooManySlices = 2,   // only the first 96 are used
        tooLong = 4,         // slices on step 64 or later get no trig
        notReadWhole = 5,
        libraryNotLoaded = 7,
        libraryNotCompatible = 8
    };

    static constexpr int maxSlices = 96;
    static constexpr int layerCount = 6;
    static constexpr int trackCount = ParameterIds::trackCount;
    static constexpr int maxQuarters = 64;
    static constexpr int outputRate = 44100;
    static constexpr int maxSteps = 64;
    static constexpr int64_t maxFileBytes = 256 << 20;
    /** A slice longer than this many frames (ten minutes at the output rate) is not rendered. */
    static constexpr int64_t maxSliceFrames = (int64_t) outputRate * 600;
    /** More slices than this make the loop unusable: its slice table is not believed. */
    static constexpr int32_t maxSliceCount = 1 << 16;
    static constexpr const char* sliceFolderName = "VXD_Temp";

    /** The library in use by default (RexLibrary::Get), or the one given (not owned). */
    explicit VXDRexImporter (platform::RexLibrary* library = nullptr);
    ~VXDRexImporter();

    VXDRexImporter (const VXDRexImporter&) = delete;
    VXDRexImporter& operator= (const VXDRexImporter&) = delete;

    /** 0 when the library is usable; 1 another load failure; 7 it failed to load
        twice in a row; 8 the installed library is not compatible. */
    int IsLibraryMissing() const noexcept { return loadState; }

    /** Decodes `file`, writes its slices and fills `pattern`. `sliceFiles`
        receives 96 paths (16 tracks x 6 layers, index layer + track x 6),
        empty where no slice goes. The result code. */
    int RenderSlicesToWav (const juce::File& file, juce::StringArray& sliceFiles, Pattern& pattern);

    double GetLengthInBars() const noexcept { return lengthInBars; }
    const platform::RexInfo& GetInfo() const noexcept { return info; }

    /** The two lines the controller panel shows for a result code. */
    static juce::String DescribeResult (int result);

private:
    int Open (const juce::File& file);
    void Close();
    bool RenderSlice (int slice, const juce::File& target);
    void LoadLibrary();

    platform::RexLibrary& library;
    double lengthInBars = 0.0;
    double barPulses = 0.0;
    platform::RexLibrary::Handle rexHandle = 0;
    platform::RexInfo info {};
    std::vector<uint8_t> creatorInfo;
    std::vector<platform::RexSliceInfo> slices;
    int loadState = 1;
};

} // namespace NORVELL_VEXEL
