#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class ParameterReaderInterface;
class ZlibPieceCache;

/** How a preset record reaches the data part of a project without knowing its
    layout. Streams are positioned at the first byte of a data part. */
class NorvellPresetChunkInterface
{
public:
    static constexpr int pitchAssignmentCounterCount = 5;

    virtual ~NorvellPresetChunkInterface() = default;
    /** Reads a whole data part into the instance; with no stream the instance
        is set to the built-in default project. False, with the instance
        unchanged, when the data part cannot be read. */
    virtual bool ReadDataPart (juce::InputStream* stream, NorvellPreset* preset) = 0;
    /** Why the last read of a whole data part (a project, a kit, an
        instrument) refused it; empty when it did not. */
    virtual juce::String GetLastReadError() const { return {}; }
    /** Writes the whole data part of the instance. */
    virtual bool WriteDataPart (juce::OutputStream& stream, NorvellPreset* preset) = 0;
    /** The compressed pieces of the data parts this instance wrote, so that
        a data part written again compresses only what changed; none unless
        an implementation keeps them. */
    virtual ZlibPieceCache* GetPieceCache() { return nullptr; }
    /** A diagnostic listing of the instance's pitch assignments with five
        counts; it changes no data. Nothing is listed unless an implementation
        has something to say. */
    virtual void DumpPitchAssignments (ParameterReaderInterface* parameters, bool verbose, juce::OutputStream* out,
                                       int (&counters)[pitchAssignmentCounterCount])
    {
        juce::ignoreUnused (parameters, verbose, out);
        for (int& counter : counters)
            counter = 0;
    }
};

} // namespace NORVELL_VEXEL
