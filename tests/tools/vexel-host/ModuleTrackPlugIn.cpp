// A test plug-in library: the plug-in itself, its kit changed for hearing the
// synthesis modules and the effects. VEXEL_TEST_INSERT ("kind" or
// "kind:column=value,...", nested record columns) puts an effect on the first
// insert of every track; VEXEL_TEST_VOICES ("track=kind/source,...", the
// source tone, noise or burst) replaces tracks with test voices that
// play through one module of that kind (any other kind: none).

#include "tests/support/ModuleTrackPrograms.h"

#include "VXD/commands/FactoryKit.h"
#include "VXD/commands/TrackProgramSource.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/host/VXDAudioProcessor.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace
{
using namespace NORVELL_VEXEL;
using vexel_test::ModuleTrackPrograms;

class ModuleTrackProcessor : public VXDAudioProcessor, public TrackProgramSource
{
public:
    ModuleTrackProcessor()
    {
        if (const char* text = std::getenv ("VEXEL_TEST_INSERT"))
            insert = ModuleTrackPrograms::ParseInsert (text);
        if (const char* text = std::getenv ("VEXEL_TEST_VOICES"))
            voices = ModuleTrackPrograms::ParseVoices (text);
    }

    ~ModuleTrackProcessor() override
    {
        if (auto* manager = GetUIEventManager())
            manager->SetTrackProgramSource (nullptr);
    }

    bool Initialise() override
    {
        if (! VXDAudioProcessor::Initialise())
            return false;
        if (auto* manager = GetUIEventManager())
        {
            manager->SetTrackProgramSource (this);
            manager->ReloadProject();
        }
        return true;
    }

    std::optional<TrackProgramBuilder> GetTrackProgram (int track, float) override
    {
        std::optional<TrackProgramBuilder> program;
        for (const auto& voice : voices)
            if (voice.track == track)
                program = ModuleTrackPrograms::Voice (track, voice.source, voice.kind);
        if (insert)
        {
            if (! program)
                program = FactoryKit::ForTrack (track);
            ModuleTrackPrograms::SetInsert (*program, insert->kind, insert->columns);
        }
        return program;
    }

private:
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
