#include "VXDFilterManagerLoadService.h"

#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/NorvellPresetFilterManagerListener.h"
#include "VXD/storage/VXDPresetChunkInterface.h"
#include "VXD/storage/VXDPresetFilterManager.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int bankCount = 4;
constexpr int patternsPerBank = 16;

bool IsBank (int bank) noexcept { return bank >= 0 && bank < bankCount; }
bool IsPattern (int pattern) noexcept { return pattern >= 0 && pattern < patternsPerBank; }
} // namespace

VXDFilterManagerLoadService::VXDFilterManagerLoadService (VXDPresetFilterManager& current, VXDPresetChunkInterface& chunk,
                                                          VXDPatternRecallInfoReader* patternReader)
    : currentProject (current), chunkInterface (chunk), patterns (patternReader)
{
}

NorvellPreset* VXDFilterManagerLoadService::FindPreset (VXDPresetFilterManager* source, int presetIndex)
{
    if (presetIndex != currentPresetIndex)
        return nullptr;
    return (source != nullptr ? *source : currentProject).GetCurrentPreset();
}

bool VXDFilterManagerLoadService::MakeCurrentPreset (NorvellPreset& preset)
{
    currentProject.MakeCurrentPreset (&preset);
    return true;
}

bool VXDFilterManagerLoadService::ReadDataPart (NorvellPreset& preset, const std::function<bool (juce::InputStream&)>& read)
{
    NorvellPreset::FileImage image;
    {
        juce::FileInputStream in (preset.GetFile());
        juce::String error;
        if (! in.openedOk() || ! NorvellPreset::ReadFileImage (in, image, error) || ! image.hasDataPart)
            return false;
    }
    // The message thread may hold the lock for a moment (a host chunk save):
    // wait for it, but not for ever.
    bool locked = false;
    for (int waited = 0; waited < maxLockWaitMs && ! (locked = currentProject.TryLock (true)); ++waited)
        juce::Thread::sleep (1);
    if (! locked)
        return false;
    juce::MemoryInputStream data (image.dataPart, false);
    const bool done = read (data);
    currentProject.TryLock (false);
    return done;
}

bool VXDFilterManagerLoadService::LoadKit (NorvellPreset& preset, bool clearPatterns)
{
    NorvellPreset* target = currentProject.GetCurrentPreset();
    const bool loaded = ReadDataPart (preset, [&] (juce::InputStream& in) {
        if (! chunkInterface.ReadKit (in, &preset, target))
            return false;
        if (clearPatterns && patterns != nullptr)
            for (int bank = 0; bank < bankCount; ++bank)
                patterns->ClearBank ((uint8_t) bank, true);
        return true;
    });
    if (loaded)
        currentProject.HandlePresetManagerEvent (NorvellPresetFilterManagerListener::currentProjectReplaced, 0, 0, target);
    return loaded;
}

bool VXDFilterManagerLoadService::LoadPresetData (NorvellPreset& preset)
{
    return ReadDataPart (preset, [&] (juce::InputStream& in) { return chunkInterface.ReadPatterns (in); });
}

bool VXDFilterManagerLoadService::LoadBankData (NorvellPreset& preset, int sourceBank, int destinationBank)
{
    if (! IsBank (sourceBank) || ! IsBank (destinationBank))
        return false;
    return ReadDataPart (preset, [&] (juce::InputStream& in) { return chunkInterface.ReadBank (in, sourceBank, destinationBank); });
}

bool VXDFilterManagerLoadService::LoadPatternData (NorvellPreset& preset, int sourceBank, int destinationBank, int sourcePattern,
                                                   int destinationPattern)
{
    if (! IsBank (sourceBank) || ! IsBank (destinationBank) || ! IsPattern (sourcePattern) || ! IsPattern (destinationPattern))
        return false;
    return ReadDataPart (preset, [&] (juce::InputStream& in) {
        return chunkInterface.ReadPattern (in, sourceBank, destinationBank, sourcePattern, destinationPattern);
    });
}

bool VXDFilterManagerLoadService::CopyInstrumentFromPreset (NorvellPreset& preset, int sourceTrack, int destinationTrack)
{
    constexpr int trackCount = 16;
    if (sourceTrack < 0 || sourceTrack >= trackCount || destinationTrack < 0 || destinationTrack >= trackCount)
        return false;
    NorvellPreset* target = currentProject.GetCurrentPreset();
    const bool loaded = ReadDataPart (preset, [&] (juce::InputStream& in) {
        return chunkInterface.ReadTrack (in, sourceTrack, destinationTrack, &preset, target);
    });
    if (loaded)
        currentProject.HandlePresetManagerEvent (NorvellPresetFilterManagerListener::instrumentsChanged, destinationTrack, -1, target);
    return loaded;
}

} // namespace NORVELL_VEXEL
