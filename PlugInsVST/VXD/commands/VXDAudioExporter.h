#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace NORVELL_VEXEL
{
class AudioExportTarget;

/** The thread ("Audio Exporter") that renders one export through its target,
    so that the many seconds it takes never block the message thread. A stop
    asks the render to end (it watches the request, restores the processor's
    state and ends soon after) and waits at most a second; the object is kept
    until the thread has ended, whatever the wait gave. */
class VXDAudioExporter : public juce::Thread
{
public:
    static constexpr int stopWaitMs = 1000;

    VXDAudioExporter (AudioExportTarget* target, const juce::File& file, int bank, int pattern);
    /** Asks the render to end and waits for the thread, however long it takes. */
    ~VXDAudioExporter() override;

    /** Message thread: the target to use from now on; null when no editor is attached. */
    void SetTarget (AudioExportTarget* target) noexcept { exportTarget.store (target); }
    /** Asks the render to end; true when the thread ended within `waitMs`. */
    bool Stop (int waitMs = stopWaitMs);

    /** After the thread ended: whether an export ran and whether it wrote the file whole. */
    bool HasRendered() const noexcept { return rendered.load(); }
    bool Succeeded() const noexcept { return succeeded.load(); }

    void run() override;

private:
    std::atomic<AudioExportTarget*> exportTarget;
    const juce::File file;
    const int bank;
    const int pattern;
    std::atomic<bool> rendered { false };
    std::atomic<bool> succeeded { false };
};

} // namespace NORVELL_VEXEL
