#include "UIEventManagerRig.h"

#include "VXD/commands/VXDSampleInstrumentEditor.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/streaming/ResampledSampleCopy.h"
#include "tests/support/ScriptedDialogService.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
using Editor = VXDSampleInstrumentEditor;

class SampleInstrumentEditorTest : public ::testing::Test
{
protected:
    SampleInstrumentEditorTest() : folder (TestFolder().string())
    {
        for (int track = 1; track <= 16; ++track)
            rig.programs.Put (track, Editor::firstZone);
    }

    /** A short mono 16-bit WAV at `rate`. */
    juce::File Wav (const juce::String& name, double rate = 44100.0)
    {
        const juce::File file = folder.getChildFile (name);
        juce::WavAudioFormat wav;
        auto* stream = new juce::FileOutputStream (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream, rate, 1, 16, {}, 0));
        juce::AudioBuffer<float> buffer (1, 441);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, 0.5f * std::sin (0.05f * (float) i));
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
        return file;
    }

    const uint8_t* Zone (int track)
    {
        int length = 0;
        return reinterpret_cast<const uint8_t*> (rig.programs.GetRecord (track, Editor::firstZone, length));
    }
    std::vector<int> Boundaries (int track)
    {
        std::vector<int> out;
        const uint8_t* zone = Zone (track);
        for (int k = 0; k < Editor::zoneBoundaryBytes; ++k)
            if (zone[Editor::zoneFirstBoundaryByte + k] != Editor::noBoundary)
                out.push_back (zone[Editor::zoneFirstBoundaryByte + k]);
        return out;
    }
    int Slot (int track, int slot)
    {
        int16_t value;
        std::memcpy (&value, Zone (track) + Editor::zoneFirstSlotByte + 2 * slot, 2);
        return value;
    }
    bool HasSample (int track, int instance) { return rig.programs.records.count ({ track, instance }) != 0; }

    UIEventManagerRig rig;
    juce::File folder;
};
} // namespace

TEST_F (SampleInstrumentEditorTest, DroppedFilesAreDealtToTheLayersAndEachTrackSplitsItsVelocities)
{
    juce::Array<juce::File> files;
    for (int i = 0; i < 8; ++i)
        files.add (Wav ("drop" + juce::String (i) + ".wav"));
    ASSERT_TRUE (rig.events->LoadSampleFiles (files));
    EXPECT_FALSE (rig.events->LoadSampleFiles (files)); // the project send is under way

    EXPECT_EQ (Boundaries (1), (std::vector<int> { 21, 42, 63, 84, 105 }));
    EXPECT_EQ (Boundaries (2), (std::vector<int> { 63 }));
    for (int layer = 0; layer < 6; ++layer)
        EXPECT_EQ (Slot (1, layer), layer) << layer;
    EXPECT_EQ (Slot (2, 0), 0);
    EXPECT_EQ (Slot (2, 1), 1);
    EXPECT_EQ (Slot (2, 2), -1);
    for (int track = 3; track <= 16; ++track)
    {
        EXPECT_EQ (Zone (track)[Editor::zoneSelectionModeByte], Editor::velocityStepMode) << track;
        EXPECT_TRUE (Boundaries (track).empty()) << track;
    }
    EXPECT_EQ (rig.events->GetSampleInstrumentEditor().GetLayerSampleFile (1, 1), files[7]);
    // Both reached tracks became sample instruments.
    EXPECT_EQ (std::count (rig.programs.log.begin(), rig.programs.log.end(), "reset 1 3"), 1);
    EXPECT_EQ (std::count (rig.programs.log.begin(), rig.programs.log.end(), "reset 2 3"), 1);
    EXPECT_EQ (rig.events->GetParameter (3096 + 1), 3.0f);
}

TEST_F (SampleInstrumentEditorTest, AnEmptyEntrySkipsALayerAndSpreadSplitsAmongTheTracksSamples)
{
    const juce::Array<juce::File> files { Wav ("a.wav"), juce::File(), Wav ("b.wav") };
    ASSERT_TRUE (rig.events->LoadSampleFiles (files));
    EXPECT_EQ (Slot (1, 0), 0);
    EXPECT_EQ (Slot (1, 1), -1);
    EXPECT_EQ (Slot (1, 2), 1);
    EXPECT_EQ (Boundaries (1), (std::vector<int> { 63 }));

    // Three samples with spread on an empty zone: 42 and 84.
    Editor& editor = rig.events->GetSampleInstrumentEditor();
    for (int slot = 0; slot < 3; ++slot)
        ASSERT_GE (editor.AddSample (Wav ("s" + juce::String (slot) + ".wav"), 5, Editor::firstZone, slot, true), 0);
    EXPECT_EQ (Boundaries (5), (std::vector<int> { 42, 84 }));
    // Taking the middle one out splits the range in two.
    editor.RemoveSample (5, Editor::firstZone, Editor::firstSample + 1, 1, true);
    EXPECT_EQ (Boundaries (5), (std::vector<int> { 63 }));
    EXPECT_FALSE (HasSample (5, Editor::firstSample + 1));
}

TEST_F (SampleInstrumentEditorTest, ASampleThatCannotBeOpenedLeavesNoInstanceTaken)
{
    Editor& editor = rig.events->GetSampleInstrumentEditor();
    const juce::File text = folder.getChildFile ("notes.wav");
    ASSERT_TRUE (text.replaceWithText ("not a sample"));
    for (const juce::File& bad : { text, folder.getChildFile ("missing.wav") })
    {
        EXPECT_EQ (editor.AddSample (bad, 3, Editor::firstZone, 0, true), -1);
        EXPECT_FALSE (HasSample (3, Editor::firstSample));
        EXPECT_EQ (Slot (3, 0), -1);
    }
    // The instance is free for the next sample.
    EXPECT_EQ (editor.AddSample (Wav ("good.wav"), 3, Editor::firstZone, 0, true), Editor::firstSample);
    EXPECT_EQ (editor.AddSample (Wav ("x.wav"), 0, Editor::firstZone, 0, true), -1);
    EXPECT_EQ (editor.AddSample (Wav ("y.wav"), 3, Editor::firstZone, Editor::zoneSlotCount, true), -1);
}

TEST_F (SampleInstrumentEditorTest, AtAnotherEngineRateSamplesAndChangedFilesPlayTheirResampledCopies)
{
    rig.globals.sampleRate = 48000.0f;
    Editor& editor = rig.events->GetSampleInstrumentEditor();
    const juce::File first = Wav ("first.wav");
    const int instance = editor.AddSample (first, 4, Editor::firstZone, 0, true);
    ASSERT_EQ (instance, Editor::firstSample);
    EXPECT_TRUE (juce::File (StreamingService::ResampledSampleCopy::CopyPathFor (first.getFullPathName().toStdString(), 48000)).existsAsFile());

    const juce::File second = Wav ("second.wav", 22050.0);
    ASSERT_TRUE (editor.ChangeSampleFile (4, instance, second));
    EXPECT_TRUE (juce::File (StreamingService::ResampledSampleCopy::CopyPathFor (second.getFullPathName().toStdString(), 48000)).existsAsFile());
    EXPECT_EQ (editor.GetSampleFile (4, instance), second);

    // A file that cannot be read keeps the previous one.
    const juce::File broken = folder.getChildFile ("broken.wav");
    ASSERT_TRUE (broken.replaceWithText ("RIFF"));
    EXPECT_FALSE (editor.ChangeSampleFile (4, instance, broken));
    EXPECT_EQ (editor.GetSampleFile (4, instance), second);
}

TEST_F (SampleInstrumentEditorTest, AFileGoesIntoTheSelectedLayerAsAnUndoableLoadAndAnyOtherFileIsSaidNotSupported)
{
    ScriptedDialogService dialogs;
    platform::DialogService::Set (&dialogs);
    const juce::File text = folder.getChildFile ("readme.txt");
    ASSERT_TRUE (text.replaceWithText ("words"));
    EXPECT_FALSE (rig.events->LoadFile (text));
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].title, "File not supported");
    EXPECT_EQ (dialogs.messageBoxes[0].message, "The file you selected is not supported by the application");
    EXPECT_TRUE (rig.host.performedNames.empty());

    rig.events->SetParameter (ParameterIds::selectedDrum, 2.0f / 15.0f, false, true, false, false, false, false, false);
    rig.events->SetParameter (ParameterIds::selectedLayer, 4.0f, false, true, false, false, false, false, false);
    const juce::File wav = Wav ("kick.wav");
    EXPECT_TRUE (rig.events->LoadFile (wav));
    EXPECT_EQ (rig.host.performedNames.size(), 1u);
    EXPECT_EQ (rig.events->GetParameter (ParameterIds::generatorCode + 2), 3.0f);
    EXPECT_EQ (rig.events->GetSampleInstrumentEditor().GetLayerSampleFile (2, 4), wav);
    platform::DialogService::Set (nullptr);
}
