/*
 * Works through a list of exported project files on a background thread, handing each to the
 * filter manager and passing its progress on to an optional sink.
 */
#include "VXDPresetImporter.h"

#include "VXDPresetFilterManager.h"
#include "VXDStatusProgress.h"

#include "platform/folders/RegularFileInputStream.h"

namespace NORVELL_VEXEL
{
VXDPresetImporter::VXDPresetImporter (VXDPresetFilterManager& m, const juce::Array<juce::File>& f, VXDStatusProgress* s)
    : juce::Thread ("VXDPresetImporter"), manager (m), files (f), sink (s)
{
}

VXDPresetImporter::~VXDPresetImporter()
{
    // Waits without a time limit because run() uses this object's members. The loop looks at the
    // exit request only between files.
    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

void VXDPresetImporter::run()
{
    for (const auto& file : files)
    {
        if (threadShouldExit())
            return;
        platform::RegularFileInputStream in (file);
        juce::String reason = "the file cannot be opened";
        if (in.openedOk() && manager.ReadExportedProject (in, file.getFileNameWithoutExtension(), this, &reason))
            ++imported;
        else
            error = reason;
    }
}

void VXDPresetImporter::SetProgress (double fraction)
{
    if (sink != nullptr)
        sink->ShowProgress (importingText, fraction);
}

} // namespace NORVELL_VEXEL
