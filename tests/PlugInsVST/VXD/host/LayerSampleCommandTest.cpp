// The test command that loads a sound file into a drum's layer does what a
// file dropped on the instrument editor's layer does: the drum's generator
// parameter, which every view of the drum reads, becomes the sample one.

#include "ProcessorTestSupport.h"

#include "VXD/commands/VXDSampleInstrumentEditor.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/host/HostTestProbe.h"
#include "VXD/parameters/ParameterId.h"
#include "tests/support/SampleTestFiles.h"

#include <cstring>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
class LayerSampleCommandTest : public ProcessorTest
{
protected:
    /** The command's words: track and layer from 0, then the path four bytes a word. */
    static int Load (VXDAudioProcessor& processor, int track, int layer, const std::string& path)
    {
        std::vector<int32_t> words (4 + path.size() / 4, 0);
        words[0] = HostTestProbe::testLoadLayerSample;
        words[1] = track;
        words[2] = layer;
        std::memcpy (words.data() + 3, path.data(), path.size());
        return processor.TestCommand (words.data(), (int) words.size());
    }
};
} // namespace

TEST_F (LayerSampleCommandTest, AnAnalogDrumBecomesASampleDrumWhoseGeneratorTheViewsRead)
{
    auto processor = Open();
    ASSERT_NE (processor, nullptr);
    VXDUIEventManager& events = *processor->GetUIEventManager();
    const auto tone = WriteSineWav (std::filesystem::path (DataFolder().getFullPathName().toStdString()) / "tone.wav", 44100, 440.0, 0.5);
    constexpr int track = 1;
    events.SetParameter (P::generatorCode + track, 1.0f, true, true, true, false, false, false, false);
    const float otherBefore = events.GetParameter (P::generatorCode + track + 1);

    ASSERT_EQ (Load (*processor, track, 2, tone.string()), 1);
    EXPECT_EQ ((int) events.GetParameter (P::generatorCode + track), VXDSampleInstrumentEditor::sampleGenerator);
    EXPECT_EQ (events.GetParameter (P::generatorCode + track + 1), otherBefore) << "only the loaded drum changes";
    EXPECT_TRUE (events.GetSampleInstrumentEditor().GetLayerSampleFile (track, 2).getFullPathName().startsWith (tone.string()));

    // A second file into another layer of the now sample drum keeps the first.
    const auto second = WriteSineWav (std::filesystem::path (DataFolder().getFullPathName().toStdString()) / "second.wav", 44100, 220.0, 0.5);
    ASSERT_EQ (Load (*processor, track, 4, second.string()), 1);
    EXPECT_TRUE (events.GetSampleInstrumentEditor().GetLayerSampleFile (track, 2).getFullPathName().startsWith (tone.string()));
    EXPECT_TRUE (events.GetSampleInstrumentEditor().GetLayerSampleFile (track, 4).getFullPathName().startsWith (second.string()));
    EXPECT_EQ ((int) events.GetParameter (P::generatorCode + track), VXDSampleInstrumentEditor::sampleGenerator);
}

TEST_F (LayerSampleCommandTest, AMissingFileLeavesTheDrumAsItWas)
{
    auto processor = Open();
    ASSERT_NE (processor, nullptr);
    VXDUIEventManager& events = *processor->GetUIEventManager();
    constexpr int track = 3;
    events.SetParameter (P::generatorCode + track, 1.0f, true, true, true, false, false, false, false);
    const auto missing = DataFolder().getChildFile ("missing.wav").getFullPathName().toStdString();
    EXPECT_EQ (Load (*processor, track, 0, missing), 0);
    EXPECT_EQ ((int) events.GetParameter (P::generatorCode + track), 1);
}
