#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace NORVELL_VEXEL
{
class VXDPresetChunkInterface;
class VXDPresetFilterManager;
class VXDStatusProgress;

/** The user's export and import of exported project files: the target or
    source file asked for, then the writing or reading on a thread of its
    own while the message thread goes on dispatching. */
class VXDProjectExchange
{
public:
    static constexpr int dispatchSliceMs = 20;
    static constexpr const char* exportChooserTitle = "Select the output file";
    static constexpr const char* importChooserTitle = "Select the project to import";

    explicit VXDProjectExchange (VXDPresetFilterManager& filterManager) noexcept : owner (filterManager) {}
    ~VXDProjectExchange();

    /** The current project, written with the instance's chunks; true when it was written. */
    bool ExportProject (VXDPresetChunkInterface* chunks);
    /** True when a project came in. */
    bool ImportProject();
    void SetProgressSink (VXDStatusProgress* sink) noexcept { progressSink = sink; }

private:
    /** Runs the thread to its end while the message thread dispatches in short slices. */
    static void RunWhileDispatching (juce::Thread& thread);

    VXDPresetFilterManager& owner;
    VXDStatusProgress* progressSink = nullptr;
    std::unique_ptr<juce::Thread> exporter, importer;
};

} // namespace NORVELL_VEXEL
