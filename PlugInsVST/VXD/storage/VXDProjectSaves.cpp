/*
 * Starts project saves through the save host, deciding whether samples are copied along and
 * whether a new user project has to be made first. Saving under a new name, or saving a project
 * that is not the user's, first adds a copy to the library and remembers it in saveCopy, which is
 * guarded by the lock. That copy is settled once: KeepSaveCopy lets it stay, DiscardSaveCopy
 * removes its files and its library record. The last two methods work out where a sample goes
 * inside the project folder and copy it there.
 */
#include "VXDProjectSaves.h"

#include "NorvellPresetManager.h"
#include "PresetFileName.h"
#include "VXDPreset.h"
#include "VXDPresetAttributes.h"
#include "VXDPresetChunkManager.h"
#include "VXDPresetFilterManager.h"
#include "VXDPresetSaveHost.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/parameters/ParameterId.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/MessageThreadDialogs.h"
#include "platform/folders/AtomicFileWriter.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
bool VXDProjectSaves::SaveWithSamplePrompt (VXDPresetSaveHost* saveHost, NorvellPreset* preset)
{
    if (saveHost == nullptr || preset == nullptr)
        return false;
    constexpr int never = 0, always = 1, ask = 2;
    bool hasSamples = false;
    // The search stops at the first track with a sample. With another kind of chunk interface
    // hasSamples stays false, so nothing is asked and no samples are copied.
    if (auto* chunks = dynamic_cast<VXDPresetChunkManager*> (owner.GetChunkInterface()))
        for (int track = 1; track <= VXDPreset::trackCount && ! hasSamples; ++track)
            hasSamples = ! chunks->GetSamples().GetTrackSampleMap (track).empty();
    bool copySamples = false;
    const int setting = (int) saveHost->GetSetting (ParameterIds::saveSamplesSetting);
    if (hasSamples && setting == always)
    {
        copySamples = true;
    }
    else if (hasSamples && setting == ask)
    {
        // The button lives on the stack and the request only points to it, so the box must have
        // closed before this block ends. Its state is read after the answer is in.
        juce::ToggleButton dontAsk (dontAskText);
        dontAsk.setSize (100, 20);
        platform::MessageBoxRequest request;
        request.title = saveCopyTitle;
        request.message = saveCopyMessage;
        request.buttons = { { "Yes", 1 }, { "No", 0 } };
        request.extraComponent = &dontAsk;
        copySamples = platform::DialogService::Get().ShowMessageBox (request) == 1;
        // The tick stores the answer just given: Yes is kept as 1 and No as 0, and later saves
        // then follow it without asking.
        if (dontAsk.getToggleState())
            saveHost->StoreSetting (ParameterIds::saveSamplesSetting, copySamples ? (float) always : (float) never);
    }
    // The last argument is true when the preset saved is not the one currently loaded.
    return saveHost->SavePreset (preset, copySamples, preset != owner.GetCurrentPreset());
}

bool VXDProjectSaves::StartSave (VXDPresetSaveHost* saveHost, NorvellPreset* preset, bool copySamples)
{
    return saveHost != nullptr && preset != nullptr && saveHost->SavePreset (preset, copySamples, preset != owner.GetCurrentPreset());
}

bool VXDProjectSaves::SaveProjectAsUser (NorvellPreset* preset, VXDPresetSaveHost* saveHost)
{
    if (preset == nullptr || saveHost == nullptr)
        return false;
    if (preset->IsUser())
        return StartSave (saveHost, preset, true);
    NorvellPresetManager* presetManager = owner.GetPresetManager();
    if (presetManager == nullptr)
        return false;
    // A factory project is never written over: a user copy of it is saved,
    // under its own name unless the User bank already has a folder of that
    // name (then a number goes after it).
    const juce::File user = presetManager->GetFolders().GetLibraryFolder().getChildFile (NorvellPreset::userValue);
    // Only a free name is looked for; no folder is made here. With "Beat" already present the
    // result is "Beat2".
    const juce::String name = user.getNonexistentChildFile (PresetFileName::Plain (preset->GetName()), {}, false).getFileName();
    return SaveAsNewUserProject (preset, name, saveHost);
}

bool VXDProjectSaves::SaveProjectAs (NorvellPreset* preset, const juce::String& name, VXDPresetSaveHost* saveHost)
{
    NorvellPresetManager* presetManager = owner.GetPresetManager();
    // The manager is tested first because it supplies the unique name; a null preset or host is
    // caught in SaveAsNewUserProject.
    return presetManager != nullptr && SaveAsNewUserProject (preset, presetManager->UniqueName (name), saveHost);
}

bool VXDProjectSaves::SaveAsNewUserProject (NorvellPreset* preset, const juce::String& name, VXDPresetSaveHost* saveHost)
{
    NorvellPresetManager* presetManager = owner.GetPresetManager();
    if (preset == nullptr || saveHost == nullptr || presetManager == nullptr)
        return false;
    const auto copy = presetManager->AddPresetCopy (owner.GetChunkInterface(), *preset, false, name);
    if (copy == nullptr)
    {
        platform::MessageThreadDialogs::Warn ("Error", "The project \"" + name + "\" cannot be saved: its copy cannot be written in the library.");
        return false;
    }
    {
        // The copy is recorded before the save starts, because KeepSaveCopy and DiscardSaveCopy
        // act only on the preset recorded here. The lock is let go before the host is called.
        const juce::ScopedLock scope (lock);
        saveCopy = copy;
    }
    if (StartSave (saveHost, copy.get(), true))
        return true;
    // Refused (a load is under way): the copy made for it goes again.
    DiscardSaveCopy (copy.get());
    return false;
}

void VXDProjectSaves::DiscardSaveCopy (NorvellPreset* preset)
{
    std::shared_ptr<NorvellPreset> copy;
    {
        const juce::ScopedLock scope (lock);
        // A preset other than the recorded copy is left alone, so no other project's files can be
        // deleted here. The null test is needed because an empty saveCopy also compares equal to
        // null.
        if (preset == nullptr || preset != saveCopy.get())
            return;
        // Moving it out under the lock means that a second call finds nothing, and the slow file
        // work runs without the lock.
        copy = std::move (saveCopy);
    }
    // The files go at once, with the folder made for them when nothing else
    // is left there; the library (message thread only) forgets the record.
    const juce::File folder = copy->GetFolder();
    // Read before the project file is deleted. The image is removed only if its name is plain, so
    // a name with a path in it cannot reach outside the folder.
    const juce::String image = copy->GetAttribute (VXDPresetAttributes::authorImageKey);
    copy->DeleteFile();
    if (image.isNotEmpty() && PresetFileName::IsPlain (image))
        folder.getChildFile (image).deleteFile();
    if (folder.isDirectory() && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
        folder.deleteFile();
    // The lambda shares ownership of the copy, which keeps the record alive until the message
    // thread has run it.
    auto forget = [manager = owner.GetPresetManager(), copy] {
        if (manager != nullptr)
            manager->DeletePreset (copy.get(), false);
    };
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr || messages->isThisTheMessageThread())
        forget();
    else
        juce::MessageManager::callAsync (std::move (forget));
}

void VXDProjectSaves::KeepSaveCopy (NorvellPreset* preset)
{
    // Lets go of the reference without touching files; a later DiscardSaveCopy for the same preset
    // then does nothing.
    const juce::ScopedLock scope (lock);
    if (preset != nullptr && preset == saveCopy.get())
        saveCopy.reset();
}

juce::File VXDProjectSaves::SampleCopyTarget (const NorvellPreset& preset, const juce::File& file, int track, int layer)
{
    // Track and layer count from 0 but the folders from 1: track 2, layer 0 and "kick.wav" give
    // Audio/Drum3/Layer1/kick.wav. An empty file means that there is no target.
    if (track < 0 || layer < 0 || ! PresetFileName::IsPlain (file.getFileName()))
        return {};
    return preset.GetFolder()
        .getChildFile ("Audio")
        .getChildFile ("Drum" + juce::String (track + 1))
        .getChildFile ("Layer" + juce::String (layer + 1))
        .getChildFile (file.getFileName());
}

juce::File VXDProjectSaves::CopySampleToPresetFolder (const NorvellPreset& preset, const juce::File& file, int track, int layer,
                                                      juce::String* error)
{
    const juce::File target = SampleCopyTarget (preset, file, track, layer);
    if (target == juce::File() || ! file.existsAsFile())
    {
        if (error != nullptr)
            *error = "\"" + file.getFullPathName() + "\" is no sample file to copy";
        return {};
    }
    // A sample already in its place is a success and is not copied onto itself.
    if (target == file)
        return target;
    // Every byte checked, synced and renamed into place: a full disk leaves no cut copy.
    if (! platform::AtomicFileWriter::Copy (file, target, error))
        return {};
    return target;
}

} // namespace NORVELL_VEXEL
