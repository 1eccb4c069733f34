#pragma once

#include "NorvellPresetChunkInterface.h"

namespace NORVELL_VEXEL
{
/** The drum machine's chunk interface: besides whole data parts it takes
    single things out of another project's data part into the instance.
    Each stream is positioned at the first byte of that other data part;
    tracks are 0 to 15, banks 0 to 3, patterns 0 to 15. Each returns false,
    with the instance unchanged, when it cannot take what it was asked for. */
class VXDPresetChunkInterface : public NorvellPresetChunkInterface
{
public:
    /** One instrument of another project replaces the target track's. */
    virtual bool ReadTrack (juce::InputStream& stream, int sourceTrack, int targetTrack, NorvellPreset* source,
                            NorvellPreset* target) = 0;
    /** The track's program is rebuilt from the generator template of that kind. */
    virtual bool ResetTrack (int generatorKind, int track) = 0;
    /** The sixteen instruments of another project replace the current ones. */
    virtual bool ReadKit (juce::InputStream& stream, NorvellPreset* source, NorvellPreset* target) = 0;
    /** The whole pattern store of another project replaces the current one. */
    virtual bool ReadPatterns (juce::InputStream& stream) = 0;
    virtual bool ReadBank (juce::InputStream& stream, int sourceBank, int targetBank) = 0;
    virtual bool ReadPattern (juce::InputStream& stream, int sourceBank, int targetBank, int sourcePattern, int targetPattern) = 0;
};

} // namespace NORVELL_VEXEL
