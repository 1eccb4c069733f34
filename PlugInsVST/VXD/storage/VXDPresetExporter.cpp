#include "VXDPresetExporter.h"

#include "VXDExportedProject.h"
#include "VXDPresetChunkInterface.h"
#include "VXDPresetFilterManager.h"
#include "VXDStatusProgress.h"

namespace NORVELL_VEXEL
{
VXDPresetExporter::VXDPresetExporter (VXDPresetFilterManager& m, VXDPresetChunkInterface* c, const juce::File& t, bool replace,
                                      VXDStatusProgress* s)
    : juce::Thread ("VXDPresetExporter"), manager (m), chunk (c), target (t), replaceExisting (replace), sink (s)
{
}

VXDPresetExporter::~VXDPresetExporter()
{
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
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    bool written = false;
    {
        juce::FileOutputStream out (temporary.getFile(), VXDExportedProject::copyBufferBytes);
        written = out.openedOk() && manager.ExportPresets ({}, out, this, chunk, &error);
        out.flush();
        written = written && out.getStatus().wasOk();
    }
    if (written && ! temporary.overwriteTargetFileWithTemporary())
    {
        written = false;
        error = "the file cannot be written";
    }
    succeeded = written;
}

void VXDPresetExporter::SetProgress (double fraction)
{
    if (sink != nullptr)
        sink->ShowProgress (exportingText, fraction);
}

} // namespace NORVELL_VEXEL
