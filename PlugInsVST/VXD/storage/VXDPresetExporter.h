#pragma once

#include "NorvellProgressListener.h"

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class VXDPresetChunkInterface;
class VXDPresetFilterManager;
class VXDStatusProgress;

/** The thread that writes an exported project file: a new file beside the
    target, renamed over it when the whole export is written, so a failed
    export leaves whatever was there. Its progress goes on to `sink`, with
    the text "Exporting project...". */
class VXDPresetExporter : public juce::Thread, public NorvellProgressListener
{
public:
    VXDPresetExporter (VXDPresetFilterManager& manager, VXDPresetChunkInterface* chunk, const juce::File& target,
                       bool replaceExisting, VXDStatusProgress* sink);
    ~VXDPresetExporter() override;

    /** What the status display shows while the thread runs. */
    static constexpr const char* exportingText = "Exporting project...";

    void run() override;
    void SetProgress (double fraction) override;

    /** After the thread has ended: whether the file was written, and why not. */
    bool Succeeded() const noexcept { return succeeded; }
    const juce::String& GetError() const noexcept { return error; }

private:
    VXDPresetFilterManager& manager;
    VXDPresetChunkInterface* const chunk;
    const juce::File target;
    const bool replaceExisting;
    VXDStatusProgress* const sink;
    bool succeeded = false;
    juce::String error;
};

} // namespace NORVELL_VEXEL
