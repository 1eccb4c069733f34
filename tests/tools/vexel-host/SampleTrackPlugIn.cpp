// A test plug-in library: the plug-in itself, with one track of its kit
// replaced by a sample track. The track (VEXEL_TEST_SAMPLE_TRACK, 1 by
// default) streams the file named by VEXEL_TEST_SAMPLE_FILE through the
// stream server, from its copy at the engine's rate when the file's rate is
// another, and plays it at its own pitch on the track's pad.

#include "tests/support/SampleTrackPrograms.h"

#include "VXD/commands/TrackProgramSource.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/host/VXDAudioProcessor.h"
#include "VXD/streaming/ResampledSampleCopy.h"
#include "VXD/streaming/StreamFacade.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace
{
using namespace NORVELL_VEXEL;

class SampleTrackProcessor : public VXDAudioProcessor, public TrackProgramSource
{
public:
    SampleTrackProcessor()
    {
        if (const char* file = std::getenv ("VEXEL_TEST_SAMPLE_FILE"))
            path = file;
        if (const char* number = std::getenv ("VEXEL_TEST_SAMPLE_TRACK"))
            track = std::atoi (number);
    }

    ~SampleTrackProcessor() override
    {
        if (auto* manager = GetUIEventManager())
        {
            manager->SetTrackProgramSource (nullptr);
            if (object >= 0)
                StreamingService::StreamReleaseSampleObject (manager->GetStreamClient(), object);
        }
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

    std::optional<TrackProgramBuilder> GetTrackProgram (int programTrack, float sampleRate) override
    {
        auto* manager = GetUIEventManager();
        if (programTrack != track || path.empty() || manager == nullptr)
            return std::nullopt;
        const int rate = (int) sampleRate;
        if (object < 0 || openedRate != rate)
        {
            const int client = manager->GetStreamClient();
            if (object >= 0)
                StreamingService::StreamReleaseSampleObject (client, object);
            object = -1;
            auto opened = StreamingService::ResampledSampleCopy::Open (path, sampleRate);
            if (! opened.IsOpen())
                return std::nullopt;
            const uint16_t id = StreamingService::StreamOpenSampleObject (client, opened.file, {}, opened.format);
            if (id == 65535)
            {
                std::fclose (opened.file);
                return std::nullopt;
            }
            object = id;
            openedRate = rate;
        }
        return vexel_test::SampleTrackPrograms::StreamedSample (track, object, (float) (60 + track - 1));
    }

private:
    std::string path;
    int track = 1;
    int object = -1;
    int openedRate = 0;
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto processor = std::make_unique<SampleTrackProcessor>();
    if (! processor->Initialise())
        return nullptr;
    return processor.release();
}
