#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** Renders a pattern, or the 16 patterns of a bank (pattern -1), to a WAV
    file: the processor's offline export, reached by the export thread. */
class AudioExportTarget
{
public:
    virtual ~AudioExportTarget() = default;
    /** True when the file was written whole. Export thread. */
    virtual bool ExportAudio (const juce::File& file, int bank, int pattern) = 0;
};

} // namespace NORVELL_VEXEL
