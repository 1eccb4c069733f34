// An instrument of the library loaded into a track of a real instance, as the
// browser's audition, its Open and its Cancel do: the loaded drum sounds on its
// pad and every other pad goes on sounding as before.

#include "ProcessorTestSupport.h"

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/kernel/KernelBase.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPresetFilterManager.h"

#include "controller/ControllerEvent.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
constexpr int block = 64, hitBlocks = 120, tailBlocks = 500;
constexpr int kickTrack = 0, snareTrack = 2; // of the start project

class LibraryInstrumentLoadSoundTest : public ProcessorTest
{
public:
    void SetUp() override
    {
        ASSERT_TRUE (StartWithTheFactoryStartProject());
        processor = std::make_unique<VXDAudioProcessor>();
        ASSERT_TRUE (processor->Initialise());
        processor->prepareToPlay (44100.0, block);
        ASSERT_TRUE (Settle());
        // The browser's instrument page: the library's drums, one row per track of each project.
        library().SetFilterKey (3, "Drum");
        ASSERT_GT (library().GetResultCount(), 0);
    }

    VXDUIEventManager& Events() { return *processor->GetUIEventManager(); }
    VXDPresetFilterManager& library() { return *processor->GetFilterManager (1); }

    /** Blocks and message loop until nothing is loading or being sent. */
    bool Settle (int maxBlocks = 3000)
    {
        const auto settled = [&] {
            if (Events().IsSendPending() || Events().GetLoadBusy() != 0)
                return false;
            for (int t = 0; t < P::trackCount; ++t)
                if (processor->GetKernel()->GetTrackState (t) != KernelBase::trackPlayable)
                    return false;
            return true;
        };
        for (int b = 0; b < maxBlocks; ++b)
        {
            Render (*processor, block);
            Pump (1);
            if (settled())
                return true;
        }
        return false;
    }

    /** The library's row of the drum of `name` ("Boom Kick (Analog Heat)"). */
    int RowOf (const juce::String& name)
    {
        juce::StringArray names;
        library().GetResultNames (names);
        return names.indexOf (name);
    }

    /** The level of the main pair block by block over one pad hit (a noisy drum's
        samples differ from hit to hit, its envelope does not), then its tail rung out. */
    std::vector<float> Hit (int track)
    {
        std::vector<float> out;
        EXPECT_TRUE (processor->PostControllerEvent (ControllerEvent::controlEvent, P::pad + track, 0x90 | (110 << 16), 0));
        for (int b = 0; b < hitBlocks; ++b)
        {
            Render (*processor, block);
            out.push_back (buffer.getRMSLevel (0, 0, block) + buffer.getRMSLevel (1, 0, block));
        }
        EXPECT_TRUE (processor->PostControllerEvent (ControllerEvent::controlEvent, P::pad + track, 0x80, 0));
        for (int b = 0; b < tailBlocks; ++b)
            Render (*processor, block);
        return out;
    }

    std::vector<std::vector<float>> HitEveryPad()
    {
        std::vector<std::vector<float>> hits;
        for (int t = 0; t < P::trackCount; ++t)
            hits.push_back (Hit (t));
        return hits;
    }

    static double Rms (const std::vector<float>& a)
    {
        double sum = 0.0;
        for (float x : a)
            sum += (double) x * x;
        return std::sqrt (sum / (double) a.size());
    }
    /** How unlike two hits are: the RMS of their envelopes' difference over the first's. */
    static double Unlike (const std::vector<float>& a, const std::vector<float>& b)
    {
        double sum = 0.0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            sum += (double) (a[i] - b[i]) * (a[i] - b[i]);
        return std::sqrt (sum / (double) a.size()) / std::max (Rms (a), 1e-12);
    }

    /** The instance plays: no engine stop, every track playable, nothing left loading. */
    void ExpectPlaying()
    {
        EXPECT_FALSE (processor->GetKernel()->IsStopped())
            << "engine stopped with " << processor->GetKernel()->GetFatalError().GetFirstCode() << ", "
            << processor->GetKernel()->GetFatalError().GetSecondCode();
        for (int t = 0; t < P::trackCount; ++t)
            EXPECT_EQ (processor->GetKernel()->GetTrackState (t), KernelBase::trackPlayable) << "track " << t + 1;
    }

    /** Every pad sounds; every pad but `loaded` (none when -1) as it did, and `loaded` like `expected`. */
    void ExpectPads (const std::vector<std::vector<float>>& before, const std::vector<std::vector<float>>& after, int loaded,
                     const std::vector<float>& expected)
    {
        for (int t = 0; t < P::trackCount; ++t)
        {
            SCOPED_TRACE (testing::Message() << "pad of track " << t + 1);
            EXPECT_GT (20.0 * std::log10 (std::max (Rms (after[(size_t) t]), 1e-12)), -50.0) << "silent";
            if (t != loaded)
            {
                EXPECT_LT (Unlike (before[(size_t) t], after[(size_t) t]), 0.5);
            }
        }
        if (loaded < 0)
            return;
        // Much nearer the drum it was loaded from than the one it replaced.
        EXPECT_LT (3.0 * Unlike (expected, after[(size_t) loaded]), Unlike (before[(size_t) loaded], after[(size_t) loaded]));
    }

    std::unique_ptr<VXDAudioProcessor> processor;
};
} // namespace

TEST_F (LibraryInstrumentLoadSoundTest, ALoadedInstrumentSoundsOnItsPadAndEveryOtherPadStillSounds)
{
    // The start project's own kick loaded over its snare: the snare's pad then plays that kick.
    struct Case
    {
        const char* how;
        std::function<bool (LibraryInstrumentLoadSoundTest&, int row)> load;
    };
    const Case cases[] = {
        { "auditioned in the current slot",
          [] (LibraryInstrumentLoadSoundTest& test, int row) { return test.Events().LoadInstrumentIntoCurrentSlot (row); } },
        { "opened from the library",
          [] (LibraryInstrumentLoadSoundTest& test, int row) {
              return test.Events().LoadInstrumentFromLibrary (row, snareTrack, &test.library(), false);
          } },
    };
    Events().SetParameter (P::selectedDrum, (float) snareTrack / 15.0f, false, true, false, false, false, false, false);
    const int row = RowOf ("Boom Kick (Analog Heat)");
    ASSERT_GE (row, 0);
    ASSERT_EQ (library().GetResultTrack (row), kickTrack);
    const auto before = HitEveryPad();
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.how);
        ASSERT_TRUE (c.load (*this, row));
        ASSERT_TRUE (Settle());
        ExpectPlaying();
        ExpectPads (before, HitEveryPad(), snareTrack, before[kickTrack]);
        if (HasFailure())
            return;
        // The next case starts from the start project's snare again.
        ASSERT_TRUE (Events().LoadInstrumentFromLibrary (RowOf ("Hot Snare (Analog Heat)"), snareTrack, &library(), false));
        ASSERT_TRUE (Settle());
    }
}

TEST_F (LibraryInstrumentLoadSoundTest, CancellingAnAuditionBringsTheTracksOwnDrumBack)
{
    Events().SetParameter (P::selectedDrum, (float) snareTrack / 15.0f, false, true, false, false, false, false, false);
    const auto before = HitEveryPad();
    // Two auditions, as a user walks the list, then Cancel.
    for (const char* name : { "Boom Kick (Analog Heat)", "Agogo (Hand Drums)" })
    {
        ASSERT_TRUE (Events().LoadInstrumentIntoCurrentSlot (RowOf (name))) << name;
        ASSERT_TRUE (Settle());
        ExpectPlaying();
    }
    ASSERT_TRUE (Events().WaitAndRestoreInstrument());
    ASSERT_TRUE (Settle());
    ExpectPlaying();
    EXPECT_EQ (Events().GetCurrentProject().GetPreviewCopy(), nullptr) << "done with once the track is back";
    ExpectPads (before, HitEveryPad(), -1, {});
}
