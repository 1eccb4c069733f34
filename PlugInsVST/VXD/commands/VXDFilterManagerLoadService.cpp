/*
 * Brings whole projects or parts of them into the current project, copies, swaps and moves
 * instruments within it, and carries out a save in steps. Loads from a file go through
 * ReadDataPart and changes within the project through ReadFromCurrent; both hold the project lock
 * while the chunk interface reads. Listeners are told of changed kits and instruments after that
 * lock is released. A save runs PrepareSave, then WriteProject, then EndSave, which share the
 * rollback record and the error text.
 */
#include "VXDFilterManagerLoadService.h"

#include "VXD/parameters/ParameterId.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/NorvellPresetFilterManagerListener.h"
#include "VXD/storage/PresetFileName.h"
#include "VXD/storage/VXDParameterStore.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetAttributes.h"
#include "VXD/storage/VXDProjectSamples.h"
#include "VXD/storage/VXDPresetChunkInterface.h"
#include "VXD/storage/VXDPresetFilterManager.h"

#include "platform/dialogs/MessageThreadDialogs.h"
#include "platform/folders/RegularFileInputStream.h"

#include <memory>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int bankCount = 4;
constexpr int patternsPerBank = 16;

bool IsBank (int bank) noexcept { return bank >= 0 && bank < bankCount; }
bool IsPattern (int pattern) noexcept { return pattern >= 0 && pattern < patternsPerBank; }
} // namespace

// The pattern reader, the samples and the parameter store may each be null; the step that needs
// one is then left out.
VXDFilterManagerLoadService::VXDFilterManagerLoadService (VXDPresetFilterManager& current, VXDPresetChunkInterface& chunk,
                                                          VXDPatternRecallInfoReader* patternReader, VXDProjectSamples* projectSamples,
                                                          const VXDParameterStore* parameterStore)
    : currentProject (current), chunkInterface (chunk), patterns (patternReader), samples (projectSamples), store (parameterStore)
{
}

NorvellPreset* VXDFilterManagerLoadService::FindPreset (VXDPresetFilterManager* source, int presetIndex)
{
    VXDPresetFilterManager& manager = source != nullptr ? *source : currentProject;
    // The two special indices are tested before the range check. Other negative indices give null.
    if (presetIndex == currentPresetIndex)
        return manager.GetCurrentPreset();
    if (presetIndex == previewCopyIndex)
        return manager.GetPreviewCopy();
    return presetIndex >= 0 ? manager.GetResult (presetIndex) : nullptr;
}

void VXDFilterManagerLoadService::TellNotLoaded (const NorvellPreset& preset, const char* what, const juce::String& why)
{
    const juce::String name = preset.GetName().isNotEmpty() ? preset.GetName() : preset.GetFile().getFileNameWithoutExtension();
    const juce::String subject = what != nullptr ? juce::String (what) + " of the project \"" + name + "\""
                                                 : "The project \"" + name + "\"";
    platform::MessageThreadDialogs::Warn ("Error", subject + " cannot be loaded (" + why + "). The current project stays as it was.");
}

bool VXDFilterManagerLoadService::MakeCurrentPreset (NorvellPreset& preset)
{
    juce::String why;
    if (currentProject.MakeCurrentPreset (&preset, &why))
        return true;
    TellNotLoaded (preset, nullptr, why);
    return false;
}

// Reads the file's data part into memory, then runs the reader on it under the project lock. A
// failure at any stage is shown to the user with its reason and returns false.
bool VXDFilterManagerLoadService::ReadDataPart (NorvellPreset& preset, const char* what,
                                                const std::function<bool (juce::InputStream&)>& read)
{
    // The image outlives the inner block, but the file stream does not, so the file is closed
    // before the lock is taken. No time is spent on the disk while the lock is held.
    NorvellPreset::FileImage image;
    {
        platform::RegularFileInputStream in (preset.GetFile());
        juce::String error = in.GetError();
        // A file can be read without error and still hold no data part. The error text is then
        // empty and the general reason is shown.
        if (! in.openedOk() || ! NorvellPreset::ReadFileImage (in, image, error) || ! image.hasDataPart)
        {
            TellNotLoaded (preset, what, error.isNotEmpty() ? error : juce::String ("the file holds no project data"));
            return false;
        }
    }
    if (! Lock())
    {
        TellNotLoaded (preset, what, "the current project is busy");
        return false;
    }
    // The stream does not copy the bytes, so the image has to live until the reader is done.
    juce::MemoryInputStream data (image.dataPart, false);
    const bool done = read (data);
    // Released before a failure is reported, so that the dialog does not come up under the lock.
    currentProject.TryLock (false);
    if (! done)
    {
        const juce::String why = chunkInterface.GetLastReadError();
        TellNotLoaded (preset, what, why.isNotEmpty() ? why : juce::String ("its data is damaged"));
    }
    return done;
}

// Tries about once a millisecond, up to maxLockWaitMs times, and blocks the calling thread
// meanwhile. After true, the caller has to release the lock with TryLock (false) on each way out.
bool VXDFilterManagerLoadService::Lock()
{
    // The message thread may hold the lock for a moment (a host chunk save):
    // wait for it, but not for ever.
    for (int waited = 0; waited < maxLockWaitMs; ++waited)
    {
        if (currentProject.TryLock (true))
            return true;
        juce::Thread::sleep (1);
    }
    return false;
}

// Writes the current project to memory and hands the reader that image, so a track inside the
// project is read the same way as one from a file. The copy of the preset lives only for this
// call, so a reader must not keep a reference to it.
bool VXDFilterManagerLoadService::ReadFromCurrent (
    const std::function<bool (const juce::MemoryBlock&, NorvellPreset&, NorvellPreset*)>& read)
{
    NorvellPreset* current = currentProject.GetCurrentPreset();
    if (current == nullptr || ! Lock())
        return false;
    // Both tracks are read from the project as it was before either changed.
    const std::unique_ptr<NorvellPreset> before = current->Clone();
    juce::MemoryOutputStream data;
    // The reader runs only when the image was written. Its failure and a failed write give the
    // same false, and the lock is released in both cases.
    const bool done = chunkInterface.WriteDataPart (data, current) && read (data.getMemoryBlock(), *before, current);
    currentProject.TryLock (false);
    return done;
}

bool VXDFilterManagerLoadService::LoadKit (NorvellPreset& preset, bool clearPatterns)
{
    NorvellPreset* target = currentProject.GetCurrentPreset();
    const bool loaded = ReadDataPart (preset, "The kit", [&] (juce::InputStream& in) {
        if (! chunkInterface.ReadKit (in, &preset, target))
            return false;
        // The patterns are cleared only once the kit has been read, so a kit that fails to load
        // leaves them alone. This still happens under the lock.
        if (clearPatterns && patterns != nullptr)
            for (int bank = 0; bank < bankCount; ++bank)
                patterns->ClearBank ((uint8_t) bank, true);
        return true;
    });
    // Sent after ReadDataPart has released the lock, and only when the kit did load.
    if (loaded)
        currentProject.HandlePresetManagerEvent (NorvellPresetFilterManagerListener::currentProjectReplaced, 0, 0, target);
    return loaded;
}

bool VXDFilterManagerLoadService::LoadPresetData (NorvellPreset& preset)
{
    return ReadDataPart (preset, "The patterns", [&] (juce::InputStream& in) { return chunkInterface.ReadPatterns (in); });
}

bool VXDFilterManagerLoadService::LoadBankData (NorvellPreset& preset, int sourceBank, int destinationBank)
{
    // Checked before the file is opened, so a wrong bank returns false without a dialog.
    if (! IsBank (sourceBank) || ! IsBank (destinationBank))
        return false;
    return ReadDataPart (preset, "The bank",
                         [&] (juce::InputStream& in) { return chunkInterface.ReadBank (in, sourceBank, destinationBank); });
}

bool VXDFilterManagerLoadService::LoadPatternData (NorvellPreset& preset, int sourceBank, int destinationBank, int sourcePattern,
                                                   int destinationPattern)
{
    // Banks run from 0 to 3 and patterns from 0 to 15, for the source as well as the destination.
    if (! IsBank (sourceBank) || ! IsBank (destinationBank) || ! IsPattern (sourcePattern) || ! IsPattern (destinationPattern))
        return false;
    return ReadDataPart (preset, "The pattern", [&] (juce::InputStream& in) {
        return chunkInterface.ReadPattern (in, sourceBank, destinationBank, sourcePattern, destinationPattern);
    });
}

bool VXDFilterManagerLoadService::CopyInstrumentFromPreset (NorvellPreset& preset, int sourceTrack, int destinationTrack)
{
    constexpr int trackCount = ParameterIds::trackCount;
    if (sourceTrack < 0 || sourceTrack >= trackCount || destinationTrack < 0 || destinationTrack >= trackCount)
        return false;
    NorvellPreset* target = currentProject.GetCurrentPreset();
    const bool loaded = ReadDataPart (preset, "The instrument", [&] (juce::InputStream& in) {
        return chunkInterface.ReadTrack (in, sourceTrack, destinationTrack, &preset, target);
    });
    // One track changed, so the second track number of the event is -1.
    if (loaded)
        currentProject.HandlePresetManagerEvent (NorvellPresetFilterManagerListener::instrumentsChanged, destinationTrack, -1, target);
    return loaded;
}

// Overwrites trackB with trackA's instrument. CopyInstrument (2, 5) reads track 2 from the image
// into track 5 and reports 5 and -1. The same track twice is refused.
bool VXDFilterManagerLoadService::CopyInstrument (int trackA, int trackB)
{
    constexpr int trackCount = 16;
    if (trackA < 0 || trackA >= trackCount || trackB < 0 || trackB >= trackCount || trackA == trackB)
        return false;
    const bool copied = ReadFromCurrent ([&] (const juce::MemoryBlock& data, NorvellPreset& before, NorvellPreset* current) {
        juce::MemoryInputStream in (data, false);
        return chunkInterface.ReadTrack (in, trackA, trackB, &before, current);
    });
    if (copied)
        currentProject.HandlePresetManagerEvent (NorvellPresetFilterManagerListener::instrumentsChanged, trackB, -1,
                                                 currentProject.GetCurrentPreset());
    return copied;
}

bool VXDFilterManagerLoadService::SwapInstruments (int trackA, int trackB)
{
    constexpr int trackCount = 16;
    if (trackA < 0 || trackA >= trackCount || trackB < 0 || trackB >= trackCount || trackA == trackB)
        return false;
    const bool swapped = ReadFromCurrent ([&] (const juce::MemoryBlock& data, NorvellPreset& before, NorvellPreset* current) {
        // Two streams over the same image, since each ReadTrack has to start at its beginning and
        // the first call moves its stream on.
        juce::MemoryInputStream first (data, false), second (data, false);
        // When 3 and 7 are swapped, the first call overwrites track 7. The second can still read
        // the old track 7, because it takes it from the image and not from the project.
        return chunkInterface.ReadTrack (first, trackA, trackB, &before, current)
            && chunkInterface.ReadTrack (second, trackB, trackA, &before, current);
    });
    if (swapped)
        currentProject.HandlePresetManagerEvent (NorvellPresetFilterManagerListener::instrumentsChanged, trackA, trackB,
                                                 currentProject.GetCurrentPreset());
    return swapped;
}

bool VXDFilterManagerLoadService::MoveInstrument (int trackA, int trackB, int generatorKind)
{
    constexpr int trackCount = 16;
    if (trackA < 0 || trackA >= trackCount || trackB < 0 || trackB >= trackCount || trackA == trackB)
        return false;
    const bool moved = ReadFromCurrent ([&] (const juce::MemoryBlock& data, NorvellPreset& before, NorvellPreset* current) {
        juce::MemoryInputStream in (data, false);
        // The source is reset only after its instrument has arrived on the other track; a failed
        // read leaves the source as it was.
        if (! chunkInterface.ReadTrack (in, trackA, trackB, &before, current))
            return false;
        // The source track keeps nothing of its instrument: a fresh program of its generator.
        auto* project = dynamic_cast<VXDPreset*> (current);
        // The two ResetTrack methods take the track and the generator in opposite order.
        return project != nullptr ? project->ResetTrack (&chunkInterface, trackA, generatorKind)
                                  : chunkInterface.ResetTrack (generatorKind, trackA);
    });
    if (moved)
        currentProject.HandlePresetManagerEvent (NorvellPresetFilterManagerListener::instrumentsChanged, trackA, trackB,
                                                 currentProject.GetCurrentPreset());
    return moved;
}

// First step of a save: writes the project's attributes and, if asked, copies the samples of its
// sample tracks into the project's folder. False means the save must not go on, and EndSave with
// false then undoes what was copied and shows the reason.
bool VXDFilterManagerLoadService::PrepareSave (NorvellPreset& preset, bool copySamples, bool tagAsLibrary)
{
    // Comes before the first check that can fail, so EndSave finds a rollback that belongs to this
    // save.
    rollback.Begin();
    auto* project = dynamic_cast<VXDPreset*> (&preset);
    // The cast is tested first, so a preset of another type returns without taking the lock and
    // leaves nothing to release.
    if (project == nullptr || ! Lock())
    {
        saveError = "the current project is busy";
        return false;
    }
    if (store != nullptr)
        store->WriteProjectAttributes (*project);
    // Stays true when there is nothing to copy, so such a save goes ahead.
    bool copied = true;
    if (copySamples && samples != nullptr)
    {
        const bool factory = project->GetAttribute (NorvellPreset::factoryUserKey) == NorvellPreset::factoryValue;
        // The test of copied ends this loop as well, once the break below has left the inner one.
        for (int track = 0; track < VXDPreset::trackCount && copied; ++track)
        {
            if (project->GetTrackAttribute (track, VXDProjectAttributes::generatorKey) != VXDProjectAttributes::sampleGenerator)
                continue;
            // Counts the track's samples from 0, including those that need no copy. If the first
            // two are already in the folder, the third is still copied as layer 2.
            int layer = 0;
            // The sample maps count tracks from 1, the attributes from 0. The entries are taken by
            // reference because they are changed in place.
            for (auto& [instance, entry] : samples->GetTrackSampleMap (track + 1))
            {
                if (layer >= maxCopiedLayers)
                    break;
                // A sample already in the project's folder was copied before.
                const juce::File file = juce::File::isAbsolutePath (entry.path) ? juce::File (entry.path) : juce::File();
                if (file.existsAsFile() && ! PresetFileName::IsInside (file, preset.GetFolder()))
                {
                    const juce::File target = VXDPresetFilterManager::SampleCopyTarget (preset, file, track, layer);
                    // Has to be asked before the copy is made, since the target exists afterwards.
                    const bool fresh = target != juce::File() && ! target.exists();
                    const juce::File copy = currentProject.CopySampleToPresetFolder (preset, file, track, layer, &saveError);
                    if (copy == juce::File())
                    {
                        // A sample the project cannot take with it: the save cannot finish.
                        copied = false;
                        break;
                    }
                    // Only a file this save created is recorded. One that was there before must
                    // survive a rollback.
                    if (fresh)
                        rollback.FileMade (copy);
                    // Recorded before the three assignments, while the entry still holds its old
                    // values.
                    rollback.EntryChanged (track + 1, instance, entry);
                    entry.path = copy.getFullPathName();
                    entry.relative = true;
                    entry.factory = factory;
                }
                ++layer;
            }
        }
    }
    // The tag is set only when every copy succeeded, and still under the lock.
    if (copied && tagAsLibrary)
        project->SetByGenreVersion (VXDPresetAttributes::factoryTag, true);
    // The lock is not kept between the steps; WriteProject takes it again.
    currentProject.TryLock (false);
    return copied;
}

// Second step: writes the header anew and then saves the preset, both under one lock. It shows no
// dialog but leaves the reason in saveError for EndSave.
bool VXDFilterManagerLoadService::WriteProject (NorvellPreset& preset, bool notify)
{
    if (! Lock())
    {
        saveError = "the current project is busy";
        return false;
    }
    currentProject.RewriteHeader (&preset);
    const bool saved = currentProject.SavePreset (&preset, notify);
    // The preset's own write error comes first; the general text stands in when it has none.
    if (! saved)
        saveError = preset.GetLastWriteError().isNotEmpty() ? preset.GetLastWriteError() : juce::String ("its file cannot be written");
    currentProject.TryLock (false);
    return saved;
}

// Last step, for a save that worked and for one that failed at either earlier step. Success drops
// the rollback record and keeps the save copy; failure undoes the sample changes, discards the
// copy and tells the user why.
void VXDFilterManagerLoadService::EndSave (NorvellPreset& preset, bool finished)
{
    if (finished)
    {
        // From here on the copied samples and changed entries stay.
        rollback.Forget();
        currentProject.KeepSaveCopy (&preset);
        return;
    }
    // The dialog says that nothing was kept, so the samples and the save copy are dealt with
    // before it is shown.
    rollback.TakeBack (samples, preset.GetFolder());
    currentProject.DiscardSaveCopy (&preset);
    platform::MessageThreadDialogs::Warn ("Error", "The project \"" + preset.GetName() + "\" cannot be saved ("
                                                       + (saveError.isNotEmpty() ? saveError : juce::String ("its file cannot be written"))
                                                       + "). Nothing of this save was kept.");
    // Cleared once it has been shown, so a later failure without a reason of its own does not
    // repeat this one.
    saveError.clear();
}

} // namespace NORVELL_VEXEL
