// The disk page's sample preview: the information shown for a file, the
// files it takes, the source the engine plays (read ahead on a worker, let
// go of before it is freed, within a bound), and the panel's controls.

#include "VXD/gui/browser/AudioSamplePreviewComponent.h"
#include "VXD/gui/browser/BrowserParameterIds.h"
#include "VXD/gui/browser/SampleFileFilter.h"
#include "VXD/gui/browser/SampleInfoText.h"
#include "VXD/gui/browser/SamplePreviewHost.h"
#include "VXD/gui/browser/VXDAudioSource.h"
#include "VXD/kernel/PreviewSourceRegistry.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using namespace NORVELL_VEXEL;
namespace P = BrowserParameterIds;

namespace
{
/** A mono 16-bit WAV file whose sample n is a ramp step, `seconds` long. */
juce::File WriteWav (const juce::File& file, double seconds, double rate = 44100.0)
{
    // A JUCE FileOutputStream appends to an existing file, so an older file has to go first.
    file.deleteFile();
    juce::WavAudioFormat wav;
    // Once created, the writer owns the stream. Both close when the function returns, so the
    // caller finds a complete file.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 1, 16, {}, 0));
    // Rounding keeps a product that falls just below a whole number from losing a frame. For
    // example, 90.5 s at 44100 Hz gives 3991050 frames.
    const int frames = (int) std::llround (seconds * rate);
    juce::AudioBuffer<float> buffer (1, frames);
    // Frame i holds 0.5 * sin (0.05 * i), so a test can work out the expected value of a frame
    // from its index alone.
    for (int i = 0; i < frames; ++i)
        buffer.setSample (0, i, 0.5f * std::sin ((float) i * 0.05f));
    writer->writeFromAudioSampleBuffer (buffer, 0, frames);
    return file;
}

// The reader takes over the input stream, and the final true has the stream deleted if the reader
// cannot be created. The result is null for data that is not WAV.
std::unique_ptr<juce::AudioFormatReader> ReaderFor (const juce::File& file)
{
    juce::WavAudioFormat wav;
    return std::unique_ptr<juce::AudioFormatReader> (wav.createReaderFor (file.createInputStream().release(), true));
}

/** An instance as the preview sees it: parameters, hand-overs, notes and in-patch loads, recorded. */
struct RecordingPreviewHost : SamplePreviewHost
{
    // A parameter that was never set reads as 0, except the sample rate, which reads as 44100.
    // Switches such as auto preview are therefore off until a test turns them on.
    float GetParameter (int id) override { return values.count (id) ? values[id] : (id == P::sampleRate ? 44100.0f : 0.0f); }
    void SetParameter (int id, float value) override { values[id] = value; }
    void SendPreviewObject (uint32_t handle) override
    {
        // The handle is recorded even when it no longer resolves, so tests can count hand-overs
        // whatever became of the source.
        handOvers.push_back (handle);
        // As the engine takes a playing source and lets go of a stopped one.
        if (auto* handed = PreviewSourceRegistry::Resolve (handle))
            handed->SetInUse (handed->IsPlaying());
    }
    void PreviewInstrumentNote() override { ++notes; }
    void LoadPreviewedSample (const juce::File& file) override { loaded.push_back (file); }
    void ReloadPendingSamples() override { ++reloads; }
    // The three kinds of answer are a full path, a bare file name and an empty string, which
    // together exercise how the layer box derives its item texts.
    juce::String GetLayerSamplePath (int instrument, int layer) override
    {
        return layer == 0 ? "/samples/kit" + juce::String (instrument) + "/kick.wav" : layer == 1 ? "snare.wav" : juce::String();
    }

    std::map<int, float> values;
    std::vector<uint32_t> handOvers;
    std::vector<juce::File> loaded;
    int notes = 0, reloads = 0;
};

class SamplePreviewTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI toolkit;
    juce::File folder { vexel_test::FreshTestFolder().string() };
    RecordingPreviewHost host;
};
} // namespace

TEST (SampleInfoTextTest, DurationRateAndDepthAsThePanelShowsThem)
{
    // Fractions of a second are dropped, not rounded: 90.5 s shows as 01:30, and 44099 frames, one
    // short of a second, as 00:00.
    EXPECT_EQ (SampleInfoText::Duration ((int64_t) (90.5 * 44100), 44100.0), "01:30");
    EXPECT_EQ (SampleInfoText::Duration (44099, 44100.0), "00:00");
    // 3600 s + 61 s = 3661 s, shown as 61 minutes and 1 second: minutes run past 59 and there is
    // no hour field.
    EXPECT_EQ (SampleInfoText::Duration ((int64_t) 3600 * 48000 + 48000 * 61, 48000.0), "61:01");
    // A rate of 0 must give a zero duration instead of a division by zero.
    EXPECT_EQ (SampleInfoText::Duration (1000, 0.0), "00:00");
    EXPECT_EQ (SampleInfoText::SampleRate (44100.0), "44.1 kHz");
    EXPECT_EQ (SampleInfoText::SampleRate (48000.0), "48 kHz");
    EXPECT_EQ (SampleInfoText::SampleRate (22050.0), "22.05 kHz");
    EXPECT_EQ (SampleInfoText::SampleRate (88200.0), "88.2 kHz");
    EXPECT_EQ (SampleInfoText::BitDepth (24), "24 bits");
}

TEST (SampleFileFilterTest, WavAndAiffFilesWhateverTheCaseOfTheirExtension)
{
    const struct
    {
        const char* name;
        // Only the last extension counts, so "kick.wav.44100" is refused, and a file named just
        // "wav" has no extension at all.
        bool taken;
    } files[] = { { "kick.wav", true },  { "KICK.WAV", true },  { "Snare.Wav", true },     { "hat.aif", true },
                  { "hat.AIFF", true },  { "pad.aifc", true },  { "kick.wav.44100", false }, { "notes.txt", false },
                  { "wav", false },      { "loop.mp3", false } };
    for (const auto& f : files)
        EXPECT_EQ (SampleFileFilter::IsSampleFile (juce::File ("/samples").getChildFile (f.name)), f.taken) << f.name;
    EXPECT_TRUE (SampleFileFilter().isDirectorySuitable (juce::File ("/samples")));
}

TEST_F (SamplePreviewTest, TheSourceIsReadAheadAndTheEngineOnlyCopiesWhatIsDecoded)
{
    const juce::File file = WriteWav (folder.getChildFile ("tone.wav"), 1.0);
    VXDAudioSource source;
    // The block starts out as ones, so the silence check passes only if the source writes zeros
    // rather than leaving the buffer alone.
    std::vector<float> block (32, 1.0f);
    source.ReadNextBlock (block.data(), 32);
    EXPECT_EQ (block, std::vector<float> (32, 0.0f)) << "no file: silence";

    source.SetReader (ReaderFor (file), 44100.0);
    // Decoding runs on a worker and ReadNextBlock copies only what is already decoded. Without
    // this wait the samples compared below might still be missing.
    ASSERT_TRUE (source.WaitUntilDecoded (10000));
    EXPECT_EQ (source.GetTotalLength(), 44100);
    EXPECT_NEAR (source.getLengthInSeconds(), 1.0, 1e-9);
    source.StartPreview();
    EXPECT_TRUE (source.IsPlaying());
    source.SetNextReadPosition (100);
    source.ReadNextBlock (block.data(), 32);
    // The tolerance leaves ample room for 16-bit rounding, whose step is about 0.00003.
    for (int i = 0; i < 32; ++i)
        ASSERT_NEAR (block[(size_t) i], 0.5f * std::sin ((float) (100 + i) * 0.05f), 1e-3f) << i;
    EXPECT_EQ (source.GetNextReadPosition(), 132);

    // At twice the file's rate the engine steps two frames at a time; the gain scales it.
    source.SetReader (ReaderFor (file), 22050.0);
    ASSERT_TRUE (source.WaitUntilDecoded (10000));
    source.setGain (2.0f);
    source.StartPreview();
    source.SetNextReadPosition (0);
    source.ReadNextBlock (block.data(), 32);
    EXPECT_NEAR (block[10], 2.0f * 0.5f * std::sin (20.0f * 0.05f), 2e-3f);
    EXPECT_EQ (source.GetNextReadPosition(), 64);

    // Played to its end: it stops there by itself.
    source.SetNextReadPosition (44100 - 40);
    source.ReadNextBlock (block.data(), 32);
    EXPECT_FALSE (source.IsPlaying());
    EXPECT_EQ (block[31], 0.0f);
}

TEST_F (SamplePreviewTest, ASourceIsFreedOnlyOnceTheEngineLetsGoAndTheWaitForItIsBounded)
{
    const juce::File file = WriteWav (folder.getChildFile ("tone.wav"), 0.2);
    // The first pass has an engine that lets go when asked, the second one that never does, so
    // both ways out of the wait are covered.
    for (const bool engineLetsGo : { true, false })
    {
        std::vector<uint32_t> handed;
        // The callback resolves the handle without a null check, so Dispose must hand the source
        // over before taking it out of the registry.
        auto source = std::make_unique<VXDAudioSource> ([&] (uint32_t handle) {
            handed.push_back (handle);
            if (engineLetsGo)
                PreviewSourceRegistry::Resolve (handle)->SetInUse (false);
        });
        const uint32_t handle = source->GetHandle();
        ASSERT_NE (handle, PreviewSourceRegistry::none);
        source->SetReader (ReaderFor (file), 44100.0);
        source->StartPreview();
        source->SetInUse (true); // the engine took it
        source->SetReleaseWaitMs (60);
        // This pointer outlives the unique_ptr and may dangle after Dispose. It is used only in
        // the pass where the engine holds on and the source has to stay alive.
        VXDAudioSource* kept = source.get();
        // The wait ends: with the engine holding on, Dispose returns after its
        // 60 ms (a wait without end would hold the test to its time-out).
        VXDAudioSource::Dispose (std::move (source));
        // Exactly one entry is expected: StartPreview hands nothing over by itself, so the single
        // hand-over comes from Dispose.
        EXPECT_EQ (handed, std::vector<uint32_t> { handle }) << "handed over stopped, so the engine lets go";
        EXPECT_EQ (PreviewSourceRegistry::Resolve (handle), nullptr) << "never to be taken again";
        if (! engineLetsGo)
        {
            EXPECT_TRUE (kept->IsInUse()) << "kept alive for the engine that still holds it";
            // An engine that has not let go may still ask for a block, and this read must find
            // live memory.
            kept->ReadNextBlock (std::vector<float> (32).data(), 32);
        }
    }
}

TEST_F (SamplePreviewTest, TheInformationOfAGeneratedFileAndOnlyTheLastOfTwoQuickSelections)
{
    AudioSamplePreviewComponent panel (host, 3);
    panel.setSize (300, 280);
    const juce::File first = WriteWav (folder.getChildFile ("first.wav"), 0.1);
    const juce::File loud = WriteWav (folder.getChildFile ("LONG TAKE.WAV"), 90.5);
    panel.SetFile (first, true);
    // SetFile only notes the file, and the open timer does the work. The second call replaces the
    // first before the timer fires, so "first.wav" is never opened. Calling OnTimer directly
    // spares the test the real delay.
    panel.SetFile (loud, true);
    panel.OnTimer (AudioSamplePreviewComponent::openTimer);
    EXPECT_EQ (panel.GetCurrentFile(), loud);
    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.GetValueLabel (0).getText(), "WAV file");
    EXPECT_EQ (panel.GetValueLabel (1).getText(), "01:30");
    EXPECT_EQ (panel.GetValueLabel (2).getText(), "44.1 kHz");
    EXPECT_EQ (panel.GetValueLabel (3).getText(), "16 bits");
    EXPECT_FALSE (panel.GetSource().IsPlaying()) << "auto preview is off";
    // The length is checked without waiting for the decoder, so it has to be known as soon as the
    // file is opened.
    EXPECT_EQ (panel.GetSource().GetTotalLength(), (int64_t) std::llround (90.5 * 44100));

    const juce::File bad = folder.getChildFile ("broken.wav");
    // The file starts with the right four letters but has no valid header, so the failure comes
    // from reading it and not from its extension. The labels must be emptied too, or the previous
    // file's details would remain.
    bad.replaceWithText ("RIFF and nothing else");
    panel.SetFile (bad, true);
    panel.OnTimer (AudioSamplePreviewComponent::openTimer);
    EXPECT_FALSE (panel.isVisible()) << "a file no format reads hides the panel";
    EXPECT_EQ (panel.GetValueLabel (1).getText(), "");
}

TEST_F (SamplePreviewTest, PlayHandsTheSourceToTheEngineOrPlaysTheInstrumentInPatch)
{
    AudioSamplePreviewComponent panel (host, 0);
    panel.setSize (300, 280);
    const juce::File file = WriteWav (folder.getChildFile ("hit.wav"), 0.5);

    // The synchronous notification runs the handler inside this call. The switch has to be on
    // before the timer opens the file, since that is when auto preview is decided.
    panel.GetAutoPreview().setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (host.values[P::sampleAutoPreview], 1.0f);
    panel.SetFile (file, true);
    panel.OnTimer (AudioSamplePreviewComponent::openTimer);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20); // the transport's change message
    EXPECT_TRUE (panel.GetSource().IsPlaying()) << "auto preview of a file the user chose";
    EXPECT_TRUE (panel.GetPlayButton().getToggleState());
    ASSERT_FALSE (host.handOvers.empty());
    EXPECT_TRUE (panel.GetSource().IsInUse()) << "the engine took it";

    // Play while playing: from its start again, handed to the engine again.
    panel.GetSource().SetNextReadPosition (5000);
    const auto before = host.handOvers.size();
    panel.GetPlayButton().triggerClick();
    // Both the click and the transport's change message are asynchronous, so the loop has to run
    // before the hand-overs are counted again.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_GT (host.handOvers.size(), before);
    EXPECT_TRUE (panel.GetSource().IsPlaying());
    EXPECT_EQ (host.notes, 0);

    // In patch: the option loads the file into the layer at once, and Play plays a note.
    panel.GetInPatchPreview().setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (host.values[P::inPatchPreview], 1.0f);
    EXPECT_EQ (host.loaded, std::vector<juce::File> { file });
    // Calling the handler directly avoids the message queue, so the note can be checked on the
    // next line.
    panel.buttonClicked (&panel.GetPlayButton());
    EXPECT_EQ (host.notes, 1);
}

TEST_F (SamplePreviewTest, TheBoxesSetTheInstrumentAndLayerAndTheStateComesBack)
{
    AudioSamplePreviewComponent panel (host, 2);
    // Combo box ids start at 1 because JUCE reserves 0 for "nothing selected", so instrument 2 has
    // id 3.
    EXPECT_EQ (panel.GetInstrumentBox().getSelectedId(), 3);
    EXPECT_EQ (panel.GetLayerBox().getItemText (0), "Layer 1: kick.wav");
    EXPECT_EQ (panel.GetLayerBox().getItemText (1), "Layer 2: snare.wav");
    EXPECT_EQ (panel.GetLayerBox().getItemText (2), "Layer 3: ");
    // The instrument parameter is normalised over 16 instruments as (id - 1) / 15: id 16 gives 1,
    // id 10 gives 0.6 and id 1 gives 0. The layer parameter below is a plain index instead, so id
    // 4 gives 3.
    for (const auto& [item, value] : { std::pair (16, 1.0f), std::pair (10, 9.0f / 15.0f), std::pair (1, 0.0f) })
    {
        panel.GetInstrumentBox().setSelectedId (item, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (host.values[P::selectedDrum], value) << item;
    }
    panel.GetLayerBox().setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (host.values[P::selectedLayer], 3.0f);
    // Choosing another instrument puts the layer box back on its first item, although layer 4 was
    // selected just before.
    panel.SelectInstrument (7);
    EXPECT_EQ (host.reloads, 1);
    EXPECT_EQ (panel.GetInstrumentBox().getSelectedId(), 8);
    EXPECT_EQ (panel.GetLayerBox().getSelectedId(), 1);

    panel.GetGainKnob().setValue (1.5, juce::sendNotificationSync);
    // The parameter is half the knob's value: 1.5 becomes 0.75. The saved state below keeps the
    // knob's own 1.5.
    EXPECT_FLOAT_EQ (host.values[P::secondPreviewVelocity], 0.75f);
    // No handler runs for this change, so the saved auto_play_state has to come from the button
    // itself.
    panel.GetAutoPreview().setToggleState (true, juce::dontSendNotification);
    const auto state = panel.SaveState();
    EXPECT_EQ (state->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<PreviewSampleButtonState auto_play_state=\"1\" inPatch_state=\"0\" volume=\"1.5\"/>");

    AudioSamplePreviewComponent restored (host, 0);
    restored.RestoreState (state.get());
    EXPECT_TRUE (restored.GetAutoPreview().getToggleState());
    EXPECT_FALSE (restored.GetInPatchPreview().getToggleState());
    EXPECT_EQ (restored.GetGainKnob().getValue(), 1.5);
    // The foreign element carries a valid volume attribute, so the test fails if the tag name is
    // not checked before the attributes are read.
    juce::XmlElement other ("SomethingElse");
    other.setAttribute ("volume", 0.2);
    restored.RestoreState (&other);
    EXPECT_EQ (restored.GetGainKnob().getValue(), 1.5) << "another element is ignored";
}
