#pragma once

#include "DataPartUpgrade.h"
#include "VXDDataPartParser.h"
#include "VXDProjectPreset.h"
#include "VXDProjectSamples.h"

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class VXDParameterHandler;

/** Reads data parts into the instance's sound data: a whole one (a project),
    or single things out of another project's: its sixteen instruments with
    the kit's global records, one instrument into a chosen track, its
    pattern store, one bank or one pattern. Every part is read and checked
    before anything changes; after a read older data is brought up to date
    and the parameters that follow the programs are derived again. */
class VXDDataPartReader
{
public:
    using Parsed = VXDDataPartParser::Parsed;
    static constexpr int programCount = VXDDataPartParser::programCount;
    static constexpr int presetParameterCount = VXDDataPartParser::presetParameterCount;
    static constexpr int firstSamplePathVersion = VXDDataPartParser::firstSamplePathVersion;

    VXDDataPartReader (VXDParameterHandler& handler, VXDProjectPreset& projectPreset, VXDProjectSamples::Programs& trackPrograms,
                       VXDProjectSamples& projectSamples, DataPartUpgrade& dataUpgrade) noexcept
        : parameterHandler (handler), project (projectPreset), programs (trackPrograms), samples (projectSamples), upgrade (dataUpgrade)
    {
    }

    /** No stream: the built-in default project. */
    bool ReadDataPart (juce::InputStream* stream, NorvellPreset* preset);
    /** Makes a data part that the parser read the instance's, as
        ReadDataPart does after its own reading; the bytes it points into
        must still be there. */
    void ApplyDataPart (const Parsed& parsed, NorvellPreset* preset);
    bool ReadKit (juce::InputStream& stream, NorvellPreset* source, NorvellPreset* target);
    /** Tracks 0 to 15. */
    bool ReadTrack (juce::InputStream& stream, int sourceTrack, int targetTrack, NorvellPreset* source, NorvellPreset* target);
    bool ReadPatterns (juce::InputStream& stream);
    bool ReadBank (juce::InputStream& stream, int sourceBank, int targetBank);
    bool ReadPattern (juce::InputStream& stream, int sourceBank, int targetBank, int sourcePattern, int targetPattern);
    /** Why the last read failed; empty after one that succeeded. */
    juce::String GetLastReadError() const { return lastReadError; }

    /** The folder a preset's relative sample paths resolve in; no file without one. */
    static juce::File FolderOf (const NorvellPreset* preset);

private:
    void ApplyPrograms (const Parsed& parsed, NorvellPreset* target, NorvellPreset* source);
    void ApplyParameters (const Parsed& parsed);

    VXDParameterHandler& parameterHandler;
    VXDProjectPreset& project;
    VXDProjectSamples::Programs& programs;
    VXDProjectSamples& samples;
    DataPartUpgrade& upgrade;
    juce::String lastReadError;
};

} // namespace NORVELL_VEXEL
