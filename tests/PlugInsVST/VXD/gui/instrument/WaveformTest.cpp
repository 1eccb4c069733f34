/*
 * Checks the waveform display from its arithmetic up to the whole component. The handle tests turn
 * markers into line positions and drags back into reported markers, and the level tests reduce
 * generated samples to one value per column. The component tests then join the two: a reader is
 * handed over, its levels are computed while the message loop runs, and mouse or file events end
 * in calls to a recording listener. Levels must be waited for before they or the painted bars are
 * examined.
 */
#include "VXD/gui/instrument/VXDWaveformComponent.h"
#include "VXD/gui/instrument/WaveformHandles.h"
#include "VXD/gui/instrument/WaveformLevels.h"

#include "tests/support/MouseEvents.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NORVELL_VEXEL;

namespace
{
constexpr int width = 290;
// The lines travel over the width less a margin at both sides.
constexpr float usable = (float) (width - 2 * WaveformHandles::margin);

// Turns a position from 0 to 1 into the mouse x for a drag. No margin is added, so position 0 is x
// 0 and position 1 is x 290 less both margins.
int XOf (float position) { return (int) std::lround (position * usable); }

/** A reader of generated samples, one value per channel. */
class ConstantReader : public juce::AudioFormatReader
{
public:
    // The base class gets no stream because the samples are made up in readSamples.
    ConstantReader (int64_t length, std::vector<float> channelValues)
        : juce::AudioFormatReader (nullptr, "test"), values (std::move (channelValues))
    {
        sampleRate = 48000.0;
        bitsPerSample = 32;
        // With this flag set, the int buffers passed to readSamples carry the bits of floats.
        usesFloatingPointData = true;
        lengthInSamples = length;
        // Counted from the member, because the parameter has already been moved from.
        numChannels = (unsigned int) values.size();
    }

    bool readSamples (int* const* dest, int numDestChannels, int startOffset, juce::int64 startSample, int numSamples) override
    {
        ++reads;
        largestRead = std::max (largestRead, numSamples);
        for (int c = 0; c < numDestChannels; ++c)
            if (dest[c] != nullptr)
                for (int i = 0; i < numSamples; ++i)
                {
                    // Samples past the end read as silence, so a block may run over the length.
                    const bool inside = startSample + i < lengthInSamples;
                    // A destination channel beyond the last value repeats that value, which means
                    // the reader needs at least one.
                    const float v = inside ? values[(size_t) std::min (c, (int) values.size() - 1)] : 0.0f;
                    // Copied byte by byte because the buffer is typed int but holds floats; a
                    // plain assignment would convert 0.5 to 0.
                    std::memcpy (dest[c] + startOffset + i, &v, sizeof (v));
                }
        return true;
    }

    std::vector<float> values;
    int reads = 0;
    // The longest single request, which shows whether a long sample is read in blocks or all at
    // once.
    int largestRead = 0;
};

// Keeps the calls by kind. The order between a marker report and the end of an edit is not
// recorded.
struct RecordingListener : VXDWaveformComponentListener
{
    void markersChanged (float a, float b, float c, float d) override { markers.push_back ({ a, b, c, d }); }
    void sampleFileDropped (const juce::String& path) override { dropped.add (path); }
    void waveformEditFinished() override { ++finished; }

    std::vector<std::array<float, 4>> markers;
    juce::StringArray dropped;
    int finished = 0;
};
} // namespace

TEST (WaveformHandlesTest, MarkersPlaceTheLinesAndAnEndOfZeroIsTheWholeSample)
{
    struct Case
    {
        bool reversed;
        float a, b, c, d;
        // Start pair, then end pair, as seen from the left. Where a pair disagrees, 0.3 and 0.1
        // give a start of 0.3, and 0.9 and 0.7 give an end of 0.7. Reversing mirrors and swaps the
        // pairs: an end of 0.8 becomes a left line at 1 - 0.8 = 0.2, and a start of 0.1 a right
        // line at 0.9.
        WaveformHandles::Markers expected;
    } cases[] = {
        { false, 0.1f, 0.1f, 0.8f, 0.8f, { 0.1f, 0.1f, 0.8f, 0.8f } },
        { false, 0.3f, 0.1f, 0.9f, 0.7f, { 0.3f, 0.3f, 0.7f, 0.7f } },
        { false, 0.2f, 0.2f, 0.0f, 0.0f, { 0.2f, 0.2f, 1.0f, 1.0f } },
        { true, 0.1f, 0.1f, 0.8f, 0.8f, { 0.2f, 0.2f, 0.9f, 0.9f } },
    };
    for (const Case& c : cases)
    {
        WaveformHandles handles;
        handles.SetReversed (c.reversed);
        handles.SetMarkers (c.a, c.b, c.c, c.d);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR (handles.GetPosition (k), c.expected[(size_t) k], 1e-6f) << k;
    }
}

TEST (WaveformHandlesTest, ADragMovesALineWithItsPartnerAndNeverOntoTheOther)
{
    WaveformHandles handles;
    handles.SetMarkers (0.0f, 0.0f, 0.5f, 0.5f);
    EXPECT_TRUE (handles.Drag (1, XOf (0.25f), width));
    EXPECT_NEAR (handles.GetPosition (0), 0.25f, 0.01f);
    EXPECT_NEAR (handles.GetPosition (1), 0.25f, 0.01f);
    auto reported = handles.Reported();
    EXPECT_NEAR (reported[0], 0.25f, 0.01f);
    // Only the dragged pair carries numbers; the end pair gets the marker for unchanged, so a
    // receiver can leave it alone.
    EXPECT_EQ (reported[2], WaveformHandles::unchanged);
    EXPECT_EQ (reported[3], WaveformHandles::unchanged);

    // Onto and past the end line: refused, nothing moved.
    EXPECT_FALSE (handles.Drag (0, XOf (0.5f), width));
    EXPECT_FALSE (handles.Drag (0, XOf (0.9f), width));
    // The accepted move to 0.25 has been reported by now, and the refused drags do not count as
    // moves.
    EXPECT_FALSE (handles.AnyMoved());
    EXPECT_NEAR (handles.GetPosition (0), 0.25f, 0.01f);
    // The end line cannot come back onto the start.
    EXPECT_FALSE (handles.Drag (3, XOf (0.2f), width));
    EXPECT_FALSE (handles.Drag (2, -40, width));
    EXPECT_FALSE (handles.Drag (WaveformHandles::none, 10, width));
}

TEST (WaveformHandlesTest, OnAReversedWaveformTheLeftLineIsTheSamplesEnd)
{
    WaveformHandles handles;
    handles.SetReversed (true);
    // An end of 0 means the whole sample here too, so the mirrored lines stand at 0 and 1.
    handles.SetMarkers (0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_TRUE (handles.Drag (0, XOf (0.25f), width));
    const auto reported = handles.Reported();
    EXPECT_EQ (reported[0], WaveformHandles::unchanged);
    EXPECT_EQ (reported[1], WaveformHandles::unchanged);
    // The left line at 0.25 is the sample's end at 1 - 0.25 = 0.75, hence the report in the last
    // two slots.
    EXPECT_NEAR (reported[2], 0.75f, 0.01f);
    EXPECT_NEAR (reported[3], 0.75f, 0.01f);
}

TEST (WaveformLevelsTest, EachColumnHoldsItsRootMeanSquareReadInBoundedBlocks)
{
    // The last argument of Compute is a stop flag, so false lets it run to the end.
    const std::atomic<bool> running { false };
    ConstantReader mono (100000, { 0.5f });
    const auto levels = WaveformLevels::Compute (mono, 100, running);
    ASSERT_EQ (levels.values.size(), 100u);
    EXPECT_NEAR (levels.values[0], 0.5f, 1e-5f);
    EXPECT_NEAR (levels.maximum, 0.5f, 1e-5f);
    EXPECT_LE (mono.largestRead, WaveformLevels::readBlockSamples);

    // Stereo: the mean of the two channels' levels; a last short column.
    ConstantReader stereo (1055, { 0.2f, -0.6f });
    const auto both = WaveformLevels::Compute (stereo, 10, running);
    // 1055 samples in 10 columns make 105 each; those cover 1050, and the 5 left over form an
    // eleventh. The levels 0.2 and 0.6 average to 0.4, the sign being lost in the squaring.
    ASSERT_EQ (both.values.size(), 11u);
    EXPECT_NEAR (both.values[3], 0.4f, 1e-5f);

    ConstantReader silent (500, { 0.0f });
    // Silence reports a maximum of 1 instead of 0, which leaves a usable divisor for scaling.
    EXPECT_EQ (WaveformLevels::Compute (silent, 50, running).maximum, 1.0f);
    // No columns gives the same 50 as 100 columns would, and fewer samples than columns still
    // gives 1, so the result can be divided by.
    EXPECT_EQ (WaveformLevels::SamplesPerColumn (5000, 0), 50);
    EXPECT_EQ (WaveformLevels::SamplesPerColumn (3, 290), 1);

    const std::atomic<bool> cancelled { true };
    ConstantReader stopped (100000, { 0.5f });
    EXPECT_TRUE (WaveformLevels::Compute (stopped, 100, cancelled).values.empty());
}

class WaveformComponentTest : public ::testing::Test
{
protected:
    // Runs the message loop in steps of 5 ms, at most 400 times, or about two seconds. It returns
    // even if the levels are not ready, so a test that depends on them should check.
    void WaitForLevels()
    {
        for (int i = 0; i < 400 && waveform.IsComputingLevels(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    juce::ScopedJuceInitialiser_GUI toolkit;
    VXDWaveformComponent waveform;
    // Declared after the waveform and so destroyed before it, which is why the tests unregister it
    // at their end.
    RecordingListener listener;
};

TEST_F (WaveformComponentTest, AReleasedDragReportsTheMovedMarkersAndTheEndOfTheEdit)
{
    waveform.setSize (width, 115);
    waveform.AddListener (&listener);
    waveform.SetReader (std::make_unique<ConstantReader> (48000, std::vector<float> { 0.5f }));
    WaitForLevels();
    EXPECT_FALSE (waveform.IsComputingLevels());
    // 165 samples a column: 290 whole columns and a short last one.
    EXPECT_EQ (waveform.GetLevels().values.size(), (size_t) width + 1);

    vexel_test::MouseEvents mouse (waveform);
    // With no markers set the end line is at position 1. The press lands two pixels beside it and
    // still picks up handle 3.
    waveform.mouseDown (mouse.Press ((float) XOf (1.0f) + 2.0f, 50.0f));
    EXPECT_EQ (waveform.GetDraggedHandle(), 3);
    waveform.mouseDrag (mouse.Drag ((float) XOf (0.6f), 50.0f));
    waveform.mouseUp (mouse.Release ((float) XOf (0.6f), 50.0f));
    // The drag and the release together give one report, not one for the move and another for the
    // release.
    ASSERT_EQ (listener.markers.size(), 1u);
    EXPECT_EQ (listener.markers[0][0], WaveformHandles::unchanged);
    EXPECT_NEAR (listener.markers[0][3], 0.6f, 0.01f);
    EXPECT_EQ (listener.finished, 1);
    EXPECT_EQ (waveform.GetDraggedHandle(), WaveformHandles::none);

    // A press away from the handles reports no markers, only the end of the edit.
    waveform.mouseDown (mouse.Press (100.0f, 50.0f));
    waveform.mouseDrag (mouse.Drag (120.0f, 50.0f));
    waveform.mouseUp (mouse.Release (120.0f, 50.0f));
    EXPECT_EQ (listener.markers.size(), 1u);
    EXPECT_EQ (listener.finished, 2);
    waveform.RemoveListener (&listener);
}

TEST_F (WaveformComponentTest, PaintsItsBarsAndTakesOnlyOneSoundFile)
{
    waveform.setSize (width, 115);
    auto empty = waveform.createComponentSnapshot (waveform.getLocalBounds());
    waveform.SetReader (std::make_unique<ConstantReader> (48000, std::vector<float> { 0.5f }));
    WaitForLevels();
    auto shown = waveform.createComponentSnapshot (waveform.getLocalBounds());
    // A bar stands at mid-width from the bottom margin up to the top margin.
    EXPECT_GT (shown.getPixelAt (width / 2, 100).getAlpha(), 100);
    EXPECT_EQ (empty.getPixelAt (width / 2, 100).getAlpha(), 0);

    // Names only: the component judges a dragged file by its name.
    const juce::String folder (vexel_test::TestFolder().string());
    const auto at = [&folder] (const char* name) { return folder + "/" + name; };
    EXPECT_TRUE (waveform.isInterestedInFileDrag ({ at ("kick.wav") }));
    EXPECT_TRUE (waveform.isInterestedInFileDrag ({ at ("kick.aiff") }));
    EXPECT_FALSE (waveform.isInterestedInFileDrag ({ at ("kick.mp3") }));
    EXPECT_FALSE (waveform.isInterestedInFileDrag ({ at ("a.wav"), at ("b.wav") }));
    waveform.AddListener (&listener);
    // The drop is filtered again by name: the mp3 sent straight to filesDropped does not reach the
    // listener.
    waveform.filesDropped ({ at ("kick.mp3") }, 1, 1);
    waveform.filesDropped ({ at ("kick.wav") }, 1, 1);
    EXPECT_EQ (listener.dropped, juce::StringArray (at ("kick.wav")));
    waveform.RemoveListener (&listener);
}
