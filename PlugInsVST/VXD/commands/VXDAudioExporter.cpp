/*
 * Runs one export on its own thread and leaves its outcome in two atomic flags.
 */
#include "VXDAudioExporter.h"

#include "AudioExportTarget.h"

namespace NORVELL_VEXEL
{
VXDAudioExporter::VXDAudioExporter (AudioExportTarget* target, const juce::File& targetFile, int bankToRender, int patternToRender)
    : juce::Thread ("Audio Exporter"), exportTarget (target), file (targetFile), bank (bankToRender), pattern (patternToRender)
{
}

VXDAudioExporter::~VXDAudioExporter()
{
    // The wait of -1 has no limit, because the thread still uses the members.
    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

bool VXDAudioExporter::Stop (int waitMs)
{
    signalThreadShouldExit();
    return waitForThreadToExit (waitMs);
}

void VXDAudioExporter::run()
{
    // Without an attached editor at this moment nothing is rendered.
    if (auto* target = exportTarget.load())
    {
        // Set before the export, so a failed one counts as rendered too.
        rendered.store (true);
        succeeded.store (target->ExportAudio (file, bank, pattern));
    }
}

} // namespace NORVELL_VEXEL
