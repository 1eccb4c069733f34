// A test plug-in library: the plug-in playing the tests' own kit and groove
// (TestGrooveProcessor), its kit changed for hearing the synthesis modules and
// the effects. VEXEL_TEST_INSERT ("kind" or
// "kind:column=value,...", nested record columns) puts an effect on the first
// insert of every track; VEXEL_TEST_VOICES ("track=kind/source,...", the
// source tone, noise or burst) replaces tracks with test voices that
// play through one module of that kind (any other kind: none).

#include "tests/support/DrumVoiceRecipes.h"
#include "tests/support/ModuleTrackPrograms.h"
#include "tests/support/TestGrooveProcessor.h"

#include "VXD/commands/VXDUIEventManager.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace
{
using namespace NORVELL_VEXEL;
using vexel_test::ModuleTrackPrograms;

class ModuleTrackProcessor : public vexel_test::TestGrooveProcessor
{
public:
    ModuleTrackProcessor()
    {
        if (const char* text = std::getenv ("VEXEL_TEST_INSERT"))
            insert = ModuleTrackPrograms::ParseInsert (text);
        if (const char* text = std::getenv ("VEXEL_TEST_VOICES"))
            voices = ModuleTrackPrograms::ParseVoices (text);
    }

    bool Initialise() override
    {
        if (! TestGrooveProcessor::Initialise())
            return false;
        // The project holds the changed tracks, as one loaded from a file would.
        bool changed = false;
        for (int track = 1; track <= DrumVoiceRecipes::kitTracks; ++track)
            if (const std::optional<TrackProgramBuilder> program = TestProgram (track))
                changed = StoreTrackProgram (track, *program) || changed;
        if (auto* manager = GetUIEventManager(); manager != nullptr && changed)
            manager->ReloadProject();
        return true;
    }

private:
    std::optional<TrackProgramBuilder> TestProgram (int track) const
    {
        std::optional<TrackProgramBuilder> program;
        for (const auto& voice : voices)
            if (voice.track == track)
                program = ModuleTrackPrograms::Voice (track, voice.source, voice.kind);
        if (insert)
        {
            if (! program)
                program = DrumVoiceRecipes::KitTrack (track);
            ModuleTrackPrograms::SetInsert (*program, insert->kind, insert->columns);
        }
        return program;
    }

    std::optional<ModuleTrackPrograms::InsertText> insert;
    std::vector<ModuleTrackPrograms::VoiceText> voices;
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto processor = std::make_unique<ModuleTrackProcessor>();
    if (! processor->Initialise())
        return nullptr;
    return processor.release();
}
