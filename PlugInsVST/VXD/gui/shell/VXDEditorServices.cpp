/*
 * Gathers one processor's services, and the shared preset manager, into a plain struct of pointers
 * that the editor can copy and read without asking the processor again.
 */
#include "VXDEditorServices.h"

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/host/VXDAudioProcessor.h"
#include "VXD/storage/VXDPresetManager.h"

namespace NORVELL_VEXEL
{
VXDEditorServices VXDEditorServices::Of (VXDAudioProcessor& processor)
{
    VXDEditorServices services;
    services.processor = &processor;
    services.midiManager = &processor.GetMidiManager();
    services.eventManager = processor.GetUIEventManager();
    // The sender is reached through the event manager, so without a manager this stays null too,
    // and code that sends must allow for that.
    services.commandSender = services.eventManager != nullptr ? &services.eventManager->GetCommandSender() : nullptr;
    services.chunkManager = processor.GetChunkManager();
    services.presetManager = VXDPresetManager::GetInstance();
    services.currentProject = processor.GetFilterManager (0);
    services.libraryContext = processor.GetFilterManager (1);
    services.dispatcher = processor.GetKernelEventDispatcher();
    services.parameterMapper = processor.GetParameterMapper();
    services.blinkTimer = processor.GetBlinkTimer();
    services.undoManager = &processor.GetUndoManager();
    return services;
}

} // namespace NORVELL_VEXEL
