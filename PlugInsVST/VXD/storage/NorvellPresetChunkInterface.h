#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class NorvellPreset;

/** How a preset record reaches the data part of a project without knowing its
    layout. Streams are positioned at the first byte of a data part. */
class NorvellPresetChunkInterface
{
public:
    virtual ~NorvellPresetChunkInterface() = default;
    /** Reads a whole data part into the instance; with no stream the instance
        is set to the built-in default project. False, with the instance
        unchanged, when the data part cannot be read. */
    virtual bool ReadDataPart (juce::InputStream* stream, NorvellPreset* preset) = 0;
    /** Writes the whole data part of the instance. */
    virtual bool WriteDataPart (juce::OutputStream& stream, NorvellPreset* preset) = 0;
};

} // namespace NORVELL_VEXEL
