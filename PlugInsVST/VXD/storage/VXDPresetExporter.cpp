/*
 * Runs a project export on its own thread and writes it through a pending stream that only takes
 * the target's place on Commit. The outcome is left in `succeeded` and `error`, to be read after
 * the thread has ended.
 */
#include "VXDPresetExporter.h"

#include "VXDExportedProject.h"
#include "VXDPresetChunkInterface.h"
#include "VXDPresetFilterManager.h"
#include "VXDStatusProgress.h"

#include "platform/folders/PendingFileStream.h"

namespace NORVELL_VEXEL
{
VXDPresetExporter::VXDPresetExporter (VXDPresetFilterManager& m, VXDPresetChunkInterface* c, const juce::File& t, bool replace,
                                      VXDStatusProgress* s)
    : juce::Thread ("VXDPresetExporter"), manager (m), chunk (c), target (t), replaceExisting (replace), sink (s)
{
}

VXDPresetExporter::~VXDPresetExporter()
{
    // run() uses this object's fields and the manager, so the wait has no timeout: the fields may
    // only go once the thread has ended.
    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

void VXDPresetExporter::run()
{
    if (target.exists() && ! replaceExisting)
    {
        error = "the file exists";
        return;
    }
    // Only over a file or at a free name: a folder, a pipe or a device there is kept.
    platform::PendingFileStream out (target, replaceExisting ? platform::PendingFile::Placement::replace
                                                             : platform::PendingFile::Placement::createNew);
    bool written = out.openedOk() && manager.ExportPresets ({}, out, this, chunk, &error);
    if (written && ! out.Commit())
        written = false;
    // When the stream itself failed, its reason replaces the one ExportPresets gave.
    if (! written && out.HasFailed())
        error = out.GetError();
    succeeded = written;
}

void VXDPresetExporter::SetProgress (double fraction)
{
    if (sink != nullptr)
        sink->ShowProgress (exportingText, fraction);
}

} // namespace NORVELL_VEXEL
