/*
 * Starts the plug-in's processor and, when it comes up with the default project, loads the test
 * kit and groove into it. The kit's track programs go in first, then the parameter settings, then
 * the pattern, and only after that is the project sent and the display refreshed.
 */
#include "TestGrooveProcessor.h"

#include "DrumVoiceRecipes.h"
#include "TestDemoGroove.h"

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/formats/PatternStore.h"
#include "VXD/storage/NorvellPreferedPresetManager.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDPresetManager.h"

namespace vexel_test
{
using namespace NORVELL_VEXEL;

bool TestGrooveProcessor::Initialise()
{
    if (! VXDAudioProcessor::Initialise())
        return false;
    const NorvellPreset* current = GetFilterManager (0) != nullptr ? GetFilterManager (0)->GetCurrentPreset() : nullptr;
    VXDUIEventManager* events = GetUIEventManager();
    // Leaving here still counts as success: the instance just keeps the project it started with.
    if (events == nullptr || current == nullptr || current->GetId() != VXDPresetManager::defaultProjectId)
        return true;
    // Tracks count from 1 here, while the groove's track constants start at 0.
    for (int track = 1; track <= DrumVoiceRecipes::kitTracks; ++track)
        StoreTrackProgram (track, DrumVoiceRecipes::KitTrack (track));
    for (const DrumVoiceRecipes::Setting& setting : DrumVoiceRecipes::KitSettings())
        events->SetParameter (setting.id, setting.value, false, true, false, false, false, false, false);
    for (const TestDemoGroove::Setting& setting : TestDemoGroove::GetSettings())
        events->SetParameter (setting.id, setting.value, false, true, false, false, false, false, false);
    VXDPatternRecallInfoReader& patterns = GetChunkManager()->GetPatternReader();
    if (PatternStore::IsPatternEmpty (patterns.GetPatternStore().GetPattern (TestDemoGroove::bank, TestDemoGroove::pattern)))
        TestDemoGroove::Write (patterns.GetPatternStore());
    events->RequestProjectSend();
    events->RefreshDisplayValues();
    return true;
}

bool TestGrooveProcessor::StartWithTheDefaultProject (const juce::File& libraryFolder)
{
    // Deleting comes first because create() leaves an existing file's contents alone.
    const juce::File list = NorvellPreferedPresetManager::FileFor (libraryFolder, 0);
    return list.deleteFile() && list.create().wasOk();
}

} // namespace vexel_test
