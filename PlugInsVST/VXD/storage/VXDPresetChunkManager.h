#pragma once

#include "NorvellPreset.h"
#include "VXDGlobalModuleRecords.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/ParameterId.h"
#include "VXDPresetChunkInterface.h"

#include "VXDParameterMapperSource.h"

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace NORVELL_VEXEL
{
class VXDParameterHandler;

/** Owner of the editable sound data of one plug-in instance and the one place
    that knows the layout of a project's data part (version 6): the version,
    the project blob, the sample-path list "SPth", the 16 program blobs and
    the preset parameters as "VstParams" XML.

    What is here so far: the project's pattern reader and the preset
    parameters. The project blob (pattern store and global module records),
    the sample paths and the programs are not built yet: they are written
    empty (a blob of length 0, 16 empty sample slots, 16 programs of length 0)
    and skipped when read, so only the parameters of a data part take effect.

    A data part is checked whole before anything changes: one that cannot be
    read leaves the instance as it was. */
class VXDPresetChunkManager : public VXDPresetChunkInterface, public VXDParameterMapperSource
{
public:
    static constexpr int dataPartVersion = 6;
    static constexpr int firstSamplePathVersion = 6;
    static constexpr int programCount = 16;
    static constexpr int presetParameterCount = ParameterIds::presetCount;
    static constexpr int emptySamplePathListBytes = 4 + 16 * 24;
    static constexpr size_t maxDataPartBytes = NorvellPreset::maxDataPartBytes;
    /** The parameter list's text and elements: a list written here is some
        250 KB of 2984 elements; past these limits it is refused. */
    static constexpr size_t maxParameterListBytes = (size_t) 4 << 20;
    static constexpr int maxParameterElements = 2 * (presetParameterCount + 1);

    /** The parts of a data part that apply, read and checked. */
    struct ParsedDataPart
    {
        int version = 0;
        bool hasParameters = false;
        std::vector<std::pair<int, float>> parameters;
    };

    explicit VXDPresetChunkManager (VXDParameterHandler& handler);
    ~VXDPresetChunkManager() override;

    VXDPresetChunkManager (const VXDPresetChunkManager&) = delete;
    VXDPresetChunkManager& operator= (const VXDPresetChunkManager&) = delete;

    bool ReadDataPart (juce::InputStream* stream, NorvellPreset* preset) override;
    bool WriteDataPart (juce::OutputStream& stream, NorvellPreset* preset) override;

    // Pieces of other projects: the project blob and the programs they come
    // from are not read yet, so these refuse and change nothing.
    bool ReadTrack (juce::InputStream& stream, int sourceTrack, int targetTrack, NorvellPreset* source, NorvellPreset* target) override;
    bool ResetTrack (int generatorKind, int track) override;
    bool ReadKit (juce::InputStream& stream, NorvellPreset* source, NorvellPreset* target) override;
    bool ReadPatterns (juce::InputStream& stream) override;
    bool ReadBank (juce::InputStream& stream, int sourceBank, int targetBank) override;
    bool ReadPattern (juce::InputStream& stream, int sourceBank, int targetBank, int sourcePattern, int targetPattern) override;

    /** Reads and checks a data part without applying it; false with `error`
        set when it cannot be read. */
    static bool ParseDataPart (const void* data, size_t size, ParsedDataPart& parsed, juce::String& error);

    /** True for 0 to 2982 except 767 and 768 (the next-pattern and next-bank commands). */
    static constexpr bool IsPresetParameterId (int id) noexcept { return id >= 0 && id < presetParameterCount && id != 767 && id != 768; }

    VXDPatternRecallInfoReader& GetPatternReader() noexcept { return patternReader; }
    VXDGlobalModuleRecords& GetGlobalRecords() noexcept { return globalRecords; }

    // VXDParameterMapperSource. The project's global records are those its
    // instances start from; there are no stored programs yet, so track
    // records read as absent and assignment values as 0.
    VXDParameterHandler& GetParameterHandler() override { return parameterHandler; }
    const int16_t* GetModuleRecord (int track, int instance, int& lengthWords) const override
    {
        lengthWords = 0;
        return track == 0 ? globalRecords.Get (instance, lengthWords) : nullptr;
    }
    float GetAssignmentValue (int, int, int) const override { return 0.0f; }
    const PatternInfoReader* GetPatternReader() const override { return &patternReader; }

    /** The instance's stream server client, set by the GUI event manager. */
    void SetStreamClient (int client) noexcept { streamClient = client; }
    int GetStreamClient() const noexcept { return streamClient; }

private:
    void ApplyProjectAttributes (NorvellPreset* preset);
    juce::String CreateParameterXml();

    VXDParameterHandler& parameterHandler;
    VXDGlobalModuleRecords globalRecords;
    VXDPatternRecallInfoReader patternReader;
    int streamClient = -1;
};

} // namespace NORVELL_VEXEL
