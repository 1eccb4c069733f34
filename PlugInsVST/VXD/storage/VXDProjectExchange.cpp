/*
 * Lets the user pick a file, then writes or reads an exported project on a worker thread while the
 * calling method waits for it. Export and import follow one path: ask through the dialog service,
 * return false on a cancelled choice, replace the previous thread object, and block in
 * RunWhileDispatching before asking the finished thread for its result. The thread object then
 * stays in its member until the next run or the destructor.
 */
#include "VXDProjectExchange.h"

#include "NorvellPreset.h"
#include "PresetFileName.h"
#include "VXDExportedProject.h"
#include "VXDPresetExporter.h"
#include "VXDPresetFilterManager.h"
#include "VXDPresetImporter.h"
#include "platform/dialogs/DialogService.h"

#include <juce_events/juce_events.h>

namespace NORVELL_VEXEL
{
VXDProjectExchange::~VXDProjectExchange() = default;

void VXDProjectExchange::RunWhileDispatching (juce::Thread& thread)
{
    thread.startThread();
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    while (thread.isThreadRunning())
    {
        // On the message thread a plain wait would hold up repaints and posted messages, so each
        // slice dispatches them instead. Elsewhere, or without a message manager, the wait ends
        // early when the worker exits.
        if (messages != nullptr && messages->isThisTheMessageThread())
            messages->runDispatchLoopUntil (dispatchSliceMs);
        else
            thread.waitForThreadToExit (dispatchSliceMs);
    }
}

bool VXDProjectExchange::ExportProject (VXDPresetChunkInterface* chunks)
{
    NorvellPreset* current = owner.GetCurrentPreset();
    if (current == nullptr)
        return false;
    platform::FileChooserRequest request;
    request.kind = platform::FileChooserRequest::Kind::saveFile;
    request.title = exportChooserTitle;
    request.patterns = VXDExportedProject::exportFilter;
    request.initialLocation = juce::File::getSpecialLocation (juce::File::userDesktopDirectory)
                                  .getChildFile (PresetFileName::Plain (current->GetDisplayName()) + VXDExportedProject::exportExtension);
    const auto chosen = platform::DialogService::Get().ChooseFile (request);
    if (! chosen.has_value() || *chosen == juce::File())
        return false;
    // Whatever extension was typed is replaced: "Song .txt" becomes "Song" plus the export
    // extension in the same folder.
    const juce::File target = chosen->getParentDirectory().getChildFile (chosen->getFileNameWithoutExtension().trim()
                                                                         + VXDExportedProject::exportExtension);
    exporter.reset();
    // The raw pointer keeps the derived type, because the member is a plain juce::Thread without
    // Succeeded.
    auto* thread = new VXDPresetExporter (owner, chunks, target, true, progressSink);
    exporter.reset (thread);
    RunWhileDispatching (*thread);
    return thread->Succeeded();
}

bool VXDProjectExchange::ImportProject()
{
    platform::FileChooserRequest request;
    request.kind = platform::FileChooserRequest::Kind::openFile;
    request.title = importChooserTitle;
    request.patterns = VXDExportedProject::importFilter;
    const auto chosen = platform::DialogService::Get().ChooseFile (request);
    if (! chosen.has_value() || *chosen == juce::File())
        return false;
    importer.reset();
    auto* thread = new VXDPresetImporter (owner, { *chosen }, progressSink);
    importer.reset (thread);
    RunWhileDispatching (*thread);
    return thread->GetImportedCount() > 0;
}

} // namespace NORVELL_VEXEL
