#include "VXDHostTestCommands.h"

#include "HostTestProbe.h"
#include "HostTestQueries.h"
#include "VXDAudioProcessor.h"

#include "controller/ControllerEvent.h"
#include "VXD/commands/VXDAudioExporter.h"
#include "VXD/commands/VXDGuiMessageRelay.h"
#include "VXD/commands/VXDKernelEventDispatcher.h"
#include "VXD/commands/VXDPresetLoader.h"
#include "VXD/commands/VXDSampleInstrumentEditor.h"
#include "VXD/commands/VXDSampleLoadAction.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDPresetManager.h"
#include "platform/dialogs/MessageThreadDialogs.h"
#include "platform/folders/PendingFileStream.h"
#include "platform/folders/RegularFileInputStream.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <string>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

/** The path's bytes, 4 a word from the low byte, up to the first zero; false without one. */
bool UnpackPath (const int32_t* words, int count, std::string& path)
{
    path.clear();
    for (int w = 0; w < count; ++w)
        for (int b = 0; b < 4; ++b)
        {
            const char c = (char) ((uint32_t) words[w] >> (8 * b) & 0xffu);
            if (c == 0)
                return true;
            path.push_back (c);
        }
    return false;
}

float FloatFromBits (int32_t bits) noexcept
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

/** Keeps the message thread's messages moving while a worker runs, or sleeps off it. */
void WaitASlice (int sliceMs)
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages != nullptr && messages->isThisTheMessageThread())
        messages->runDispatchLoopUntil (sliceMs);
    else
        juce::Thread::sleep (sliceMs);
}
} // namespace

int VXDHostTestCommands::Command (const int32_t* words, int count)
{
    if (words == nullptr || count < 1)
        return -1;
    switch (words[0])
    {
        case HostTestProbe::testPad:
            // A pad press or release as the controller link queues it: a control event for 3040 + track.
            if (count < 3 || words[1] < 0 || words[1] >= VXDAudioProcessor::padCount || words[2] < 0 || words[2] > 127)
                return -1;
            return processor.PostControllerEvent (ControllerEvent::controlEvent, P::pad + words[1],
                                                  (words[2] > 0 ? 0x90 : 0x80) | (words[2] << 16), 0)
                       ? 1
                       : 0;
        case HostTestProbe::testSetParameter:
        {
            VXDUIEventManager* eventManager = processor.GetUIEventManager();
            if (count < 3 || words[1] < 0 || words[1] >= VXDAudioProcessor::parameterCount || eventManager == nullptr)
                return -1;
            const float value = FloatFromBits (words[2]);
            if (! std::isfinite (value))
                return -1;
            if (! eventManager->SetParameter (words[1], value, true, true, true, false, false, false, false))
                return 0;
            // The editor tells its own views of what it writes: an open one hears this write too.
            eventManager->GetGuiMessageRelay().NotifyParameterChange (words[1], value);
            return 1;
        }
        case HostTestProbe::testExportAudio:
            return ExportAudio (words, count);
        case HostTestProbe::testExportProject:
        case HostTestProbe::testImportProject:
            return ExportOrImportProject (words, count);
        case HostTestProbe::testSaveProject:
        case HostTestProbe::testLoadProject:
            return SaveOrLoadProject (words, count);
        case HostTestProbe::testLoadLayerSample:
            return LoadLayerSample (words, count);
        case HostTestProbe::testUndo:
            // What the controller's undo and redo keys end in (its message 9811).
            if (count < 2 || (words[1] != 0 && words[1] != 1))
                return -1;
            if (words[1] == 1)
                processor.Undo();
            else
                processor.Redo();
            return 1;
        case HostTestProbe::testMenuAnswer:
            return QueueMenuAnswer (words, count);
        case HostTestProbe::testSendsPending:
        {
            // Without an audio path the kernel never runs, so nothing sent to
            // it is ever taken: such an instance has nothing left to send.
            VXDUIEventManager* eventManager = processor.GetUIEventManager();
            return processor.IsAudioPathEnabled() && eventManager != nullptr && eventManager->IsSendPending() ? 1 : 0;
        }
        default:
            return -1;
    }
}

int VXDHostTestCommands::ExportAudio (const int32_t* words, int count)
{
    if (count < 4)
        return -1;
    std::string path;
    if (! UnpackPath (words + 3, count - 3, path) || path.empty() || ! juce::CharPointer_UTF8::isValidString (path.c_str(), (int) path.size())
        || ! juce::File::isAbsolutePath (path))
        return -1;
    VXDAudioExporter exporter (&processor, juce::File (path), words[1], words[2]);
    exporter.startThread();
    // The message thread stays responsive meanwhile: a load the
    // export waits for is sent from here.
    while (! exporter.waitForThreadToExit (0))
        WaitASlice (loaderWaitSliceMs);
    return exporter.Succeeded() ? 1 : 0;
}

int VXDHostTestCommands::LoadLayerSample (const int32_t* words, int count)
{
    VXDUIEventManager* eventManager = processor.GetUIEventManager();
    std::string path;
    if (count < 4 || words[1] < 0 || words[1] >= P::trackCount || words[2] < 0 || words[2] > 5
        || ! UnpackPath (words + 3, count - 3, path) || ! juce::CharPointer_UTF8::isValidString (path.c_str(), (int) path.size())
        || ! juce::File::isAbsolutePath (path) || eventManager == nullptr)
        return -1;
    const juce::File file (juce::String::fromUTF8 (path.c_str(), (int) path.size()));
    if (! file.existsAsFile())
        return 0;
    // As the instrument editor loads a dropped file: undoable, the track made
    // a sample instrument first when it is not one, its generator written
    // (the views read it, and a next load must not reset the drum again) and
    // told to an open editor before the load.
    VXDSampleLoadAction::Request request;
    request.track = words[1];
    request.layer = words[2];
    request.resetType = eventManager->MakeSampleType (words[1]);
    if (request.resetType)
        eventManager->GetGuiMessageRelay().NotifyParameterChange (P::generatorCode + words[1],
                                                                  (float) VXDSampleInstrumentEditor::sampleGenerator);
    request.loadSample = true;
    request.file = file;
    processor.PerformUndoableAction (std::make_unique<VXDSampleLoadAction> (*eventManager, request));
    const juce::File loaded = eventManager->GetSampleInstrumentEditor().GetLayerSampleFile (words[1], words[2]);
    return loaded.getFullPathName().startsWith (file.getFullPathName()) ? 1 : 0;
}

int VXDHostTestCommands::ExportOrImportProject (const int32_t* words, int count)
{
    VXDPresetFilterManager* filterManager = processor.GetFilterManager (0);
    std::string path;
    if (count < 2 || ! UnpackPath (words + 1, count - 1, path) || path.empty()
        || ! juce::CharPointer_UTF8::isValidString (path.c_str(), (int) path.size()) || ! juce::File::isAbsolutePath (path)
        || filterManager == nullptr)
        return -1;
    const bool exporting = words[0] == HostTestProbe::testExportProject;
    const juce::File file (juce::String::fromUTF8 (path.c_str(), (int) path.size()));
    juce::String error;
    bool done = false;
    if (exporting)
    {
        // A new file renamed over the target, which must be a file or a
        // free name: a failed export leaves what was there.
        platform::PendingFileStream out (file);
        error = out.GetError();
        done = out.openedOk() && filterManager->ExportPresets ({}, out, nullptr, processor.GetChunkManager(), &error);
        if (done && ! out.Commit())
        {
            error = out.GetError();
            done = false;
        }
    }
    else
    {
        platform::RegularFileInputStream in (file);
        error = in.GetError();
        done = in.openedOk() && filterManager->ReadExportedProject (in, file.getFileNameWithoutExtension(), nullptr, &error);
    }
    if (! done)
        platform::MessageThreadDialogs::Warn ("Error", juce::String (exporting ? "The export to \"" : "The import of \"")
                                                           + file.getFullPathName() + "\" failed ("
                                                           + (error.isNotEmpty() ? error : juce::String ("unknown reason")) + ").");
    return done ? 1 : 0;
}

int VXDHostTestCommands::SaveOrLoadProject (const int32_t* words, int count)
{
    VXDUIEventManager* eventManager = processor.GetUIEventManager();
    VXDPresetFilterManager* current = processor.GetFilterManager (0);
    std::string text;
    if (! UnpackPath (words + 1, count - 1, text) || ! juce::CharPointer_UTF8::isValidString (text.c_str(), (int) text.size())
        || eventManager == nullptr || current == nullptr || processor.GetPresetManager() == nullptr)
        return -1;
    const juce::String name = juce::String::fromUTF8 (text.c_str(), (int) text.size()).trim();
    if (words[0] == HostTestProbe::testSaveProject)
    {
        if (! StartProjectSave (name) || ! AwaitLoaderWork())
            return 0;
        // The name may not be the one asked for (one the library has gets a number): say which it is.
        if (NorvellPreset* saved = current->GetCurrentPreset())
            std::cout << "Vexel: the project was saved as \"" << saved->GetName() << "\" in " << saved->GetFile().getFullPathName()
                      << std::endl;
        return 1;
    }
    NorvellPreset* found = processor.GetFilterManager (1)->FindPresetByIdOrName (name);
    if (found == nullptr)
    {
        platform::MessageThreadDialogs::Warn ("Error", "The library has no project \"" + name + "\".");
        return 0;
    }
    // Before the host renders, the instance is still sending the project
    // it started with: the project is made current as the start does.
    if (eventManager->IsLoadBusy() && eventManager->GetLoaderThread() == nullptr)
    {
        juce::String why;
        if (! current->MakeCurrentPreset (found, &why))
        {
            platform::MessageThreadDialogs::Warn ("Error", "The project \"" + found->GetName() + "\" cannot be loaded (" + why
                                                               + "). The current project stays as it was.");
            return 0;
        }
        eventManager->RequestProjectSend();
        return 1;
    }
    return StartProjectLoad (*found) && AwaitLoaderWork() ? 1 : 0;
}

int VXDHostTestCommands::QueueMenuAnswer (const int32_t* words, int count)
{
    std::string text;
    if (! UnpackPath (words + 1, count - 1, text) || text.empty())
        return -1;
    menuAnswers.AddMenuAnswer (juce::String::fromUTF8 (text.c_str()));
    if (menuAnswersInUse == nullptr)
        menuAnswersInUse = std::make_unique<platform::ScopedDialogService> (menuAnswers);
    return 1;
}

int VXDHostTestCommands::Query (const int32_t* words, int count, char* text, int capacity)
{
    return HostTestQueries (processor.GetParameterHandler(), processor.GetPresetManager(), processor.GetPatternEditor(),
                            &processor.GetUndoManager())
        .WithPrograms (processor.GetChunkManager())
        .Answer (words, count, text, capacity);
}

int VXDHostTestCommands::PopEvent (uint32_t* words, int capacity)
{
    VXDKernelEventDispatcher* dispatcher = processor.GetKernelEventDispatcher();
    return dispatcher != nullptr ? dispatcher->PopDeliveredEvent (words, capacity) : 0;
}

bool VXDHostTestCommands::StartProjectSave (const juce::String& name)
{
    VXDPresetFilterManager* filterManager = processor.GetFilterManager (0);
    NorvellPreset* current = filterManager->GetCurrentPreset();
    if (current == nullptr)
        return false;
    if (name.isEmpty())
        return filterManager->SaveProjectAsUser (current, processor.GetUIEventManager());
    return filterManager->SaveProjectAs (current, name, processor.GetUIEventManager());
}

bool VXDHostTestCommands::StartProjectLoad (NorvellPreset& preset)
{
    VXDPresetFilterManager* library = processor.GetFilterManager (1);
    const int index = library->IndexOfPreset (&preset);
    return index >= 0 && processor.GetUIEventManager()->LoadPreset (1, index, library, false);
}

bool VXDHostTestCommands::AwaitLoaderWork()
{
    // Only the loader's own work is waited for: the sends that follow need
    // the engine's blocks, which the host renders after this call.
    VXDPresetLoader* loader = processor.GetUIEventManager()->GetLoaderThread();
    for (int waited = 0; loader != nullptr && ! loader->HasWorkReturned() && waited < maxLoaderWaitMs; waited += loaderWaitSliceMs)
        WaitASlice (loaderWaitSliceMs);
    const bool done = loader != nullptr && loader->HasWorkReturned() && loader->WorkSucceeded();
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages != nullptr && messages->isThisTheMessageThread())
        messages->runDispatchLoopUntil (loaderWaitSliceMs); // the loader's reports and the new project's event
    processor.RefreshPresetTexts();
    return done;
}

} // namespace NORVELL_VEXEL
