// Pattern playback driven block by block through a fake kernel: note onsets,
// step offsets, repeats, accents, pattern switches, the song chain, the roller.

#include "SequencerRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace NORVELL_VEXEL;

namespace
{
constexpr int gridShift = 128;

// The block in which global step k (k >= 1) begins: the first block whose end
// passes the half-step point k - 0.5, at `stepsPerBlock` steps per block.
int StepStartBlock (int k, double stepsPerBlock)
{
    return (int) std::ceil ((k - 0.5) / stepsPerBlock) - 1;
}
} // namespace

TEST (SequencerPlaybackTest, SixteenStepsAt120BpmSoundOnTheirGridBlocks)
{
    SequencerRig rig (44100.0, 120.0f);
    for (int s = 0; s < 16; ++s)
        rig.Trig (0, s, 100);
    rig.Play();
    rig.RunBlocks (2 * 2756 + 200);

    const double blockSeconds = rig.globals->blockSeconds;
    const int stepBlocks = (int) (0.125 / blockSeconds);
    ASSERT_EQ (stepBlocks, 172);
    const double stepsPerBlock = blockSeconds / 0.125;

    const auto ons = rig.kernel.NoteOns (0);
    ASSERT_GE (ons.size(), 32u);
    // The first step sounds at once; every later one half a step (in whole
    // blocks) after it begins, or one block more: always in the block that
    // holds its grid point, never in the one before.
    const int firstBlocks[] = { 0, 172, 344, 516, 689, 861, 1033 };
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ (ons[(size_t) k].block, firstBlocks[k]) << "step " << k;
    for (int k = 0; k < 32; ++k)
    {
        const double gridFrame = k * 0.125 * 44100.0;
        EXPECT_EQ (ons[(size_t) k].block, (int) std::floor (gridFrame / 32.0)) << "step " << k;
        if (k > 0)
        {
            EXPECT_LE (ons[(size_t) k].block - StepStartBlock (k, stepsPerBlock) - stepBlocks / 2, 1) << "step " << k;
        }
        EXPECT_EQ (ons[(size_t) k].Velocity(), 100);
    }

    // Each note is released 31 blocks after it started.
    const auto offs = rig.kernel.NoteOffs (0);
    ASSERT_GE (offs.size(), 31u);
    for (size_t i = 0; i < 31; ++i)
        EXPECT_EQ (offs[i].block, ons[i].block + 31);
}

TEST (SequencerPlaybackTest, StepPositionPlacesTheNoteInsideTheStep)
{
    // 50 BPM, one step per beat, 48 kHz: a step is 1800 blocks. The position
    // byte counts from the grid (128) at the half step 900, by 1800 / 255 blocks
    // per unit: int(128 / 255 x 1800) = 903 would put the grid 3 blocks late.
    struct Case { uint8_t shift; bool shiftLane; int offset; };
    const Case cases[] = {
        { gridShift, true, 900 }, { gridShift, false, 900 }, { 0, true, 1 },
        { 255, true, 1796 }, { 64, true, 449 }, { 255, false, 900 }, { 129, true, 907 },
    };
    for (const auto& c : cases)
    {
        SequencerRig rig (48000.0, 50.0f);
        rig.Header (0, 0).resolution = 1;
        rig.engine->BindParameterReader();
        rig.Trig (0, 1, 90, 0, c.shift);
        rig.SetLaneEnabled (0, PatternStep::shiftLane, c.shiftLane);
        rig.Play();
        rig.RunBlocks (3800);

        const int began = rig.BlockStepBegan (1);
        ASSERT_GT (began, 0);
        ASSERT_EQ (rig.engine->GetPlayState().stepBlocks, 1800);
        const auto ons = rig.kernel.NoteOns (0);
        ASSERT_EQ (ons.size(), 1u) << (int) c.shift;
        EXPECT_EQ (ons[0].block - began, c.offset) << "shift " << (int) c.shift << " lane " << c.shiftLane;
    }
}

TEST (SequencerPlaybackTest, RepeatsSpreadOverTheRestOfTheStepOnlyWithTheRepeatLane)
{
    struct Case { uint8_t repeat; bool repeatLane; std::vector<int> offsets; };
    // 172 blocks per step, note at 86: repeats every (172 - 86 - 1) / repeat blocks.
    const Case cases[] = {
        { 3, true, { 86, 114, 142, 170 } },
        { 3, false, { 86 } },
        { 1, true, { 86, 171 } },
        { 9, true, { 86, 95, 104, 113, 122, 131, 140, 149, 158, 167 } },
        { 200, true, { 86, 95, 104, 113, 122, 131, 140, 149, 158, 167 } },  // a stored byte past the ten triggers
    };
    for (const auto& c : cases)
    {
        SequencerRig rig;
        rig.Trig (3, 2, 80, 0, gridShift, c.repeat);
        rig.SetLaneEnabled (3, PatternStep::repeatLane, c.repeatLane);
        rig.Play();
        rig.RunBlocks (700);

        const int began = rig.BlockStepBegan (2);
        std::vector<int> offsets;
        for (const auto& e : rig.kernel.NoteOns (3))
            offsets.push_back (e.block - began);
        EXPECT_EQ (offsets, c.offsets) << "repeat " << (int) c.repeat;
    }
}

TEST (SequencerPlaybackTest, EveryNoteOnGetsItsOwnNoteOffBeforeTheNextOfItsTrack)
{
    // A note-off follows 31 blocks after its note-on, unless the track's next note comes
    // first: repeats closer than that (fast tempos) end the note before them in their block.
    struct Case { float tempo; uint8_t repeat; };
    for (const Case& c : { Case { 120.0f, 3 }, Case { 200.0f, 2 }, Case { 300.0f, 2 }, Case { 300.0f, 9 } })
    {
        SCOPED_TRACE (testing::Message() << c.tempo << " BPM, " << (int) c.repeat << " repeats");
        SequencerRig rig (44100.0, c.tempo);
        rig.Trig (2, 2, 90, 0, gridShift, c.repeat);
        rig.Trig (2, 3, 90);
        rig.SetLaneEnabled (2, PatternStep::repeatLane, true);
        rig.Play();
        rig.RunBlocks ((int) (6 * 44100.0 * 15.0 / c.tempo / 32.0));

        std::string order;
        std::vector<int> onBlocks;
        for (const auto& e : rig.kernel.events)
            if ((e.IsNoteOn() || e.IsNoteOff()) && e.Note() == 62)
            {
                order += e.IsNoteOn() ? '+' : '-';
                if (e.IsNoteOn())
                    onBlocks.push_back (e.block);
            }
        const std::string expected = [&] { std::string x; for (int k = 0; k < c.repeat + 2; ++k) x += "+-"; return x; }();
        EXPECT_EQ (order, expected);
        const auto offs = rig.kernel.NoteOffs (2);
        ASSERT_EQ (offs.size(), onBlocks.size());
        for (size_t k = 0; k < offs.size(); ++k)
        {
            const int due = onBlocks[k] + 31;
            const int next = k + 1 < onBlocks.size() ? onBlocks[k + 1] : due;
            EXPECT_EQ (offs[k].block, std::min (due, next)) << "note " << k;
        }
    }
}

TEST (SequencerPlaybackTest, AccentPlaysAtFullVelocityAndVelocityIsKeptInRange)
{
    struct Case { uint8_t velocity; uint8_t accent; uint8_t heard; };
    const Case cases[] = { { 100, 0, 100 }, { 100, 1, 127 }, { 1, 200, 127 }, { 255, 0, 127 }, { 0, 1, 0 } };
    for (const auto& c : cases)
    {
        SequencerRig rig;
        rig.Trig (5, 0, c.velocity, c.accent);
        rig.Play();
        rig.RunBlocks (10);
        const auto ons = rig.kernel.NoteOns (5);
        if (c.heard == 0)
        {
            EXPECT_TRUE (ons.empty());
            continue;
        }
        ASSERT_EQ (ons.size(), 1u);
        EXPECT_EQ (ons[0].Velocity(), c.heard) << (int) c.velocity << "/" << (int) c.accent;
        EXPECT_EQ (ons[0].Note(), 65);
    }
}

TEST (SequencerPlaybackTest, QueuedPatternWaitsForThePatternEndAndIsReported)
{
    SequencerRig rig;
    rig.Trig (0, 0, 100);                 // pattern 0: note 60 on step 0
    rig.Trig (1, 0, 100, 0, gridShift, 0, 0, 1);  // pattern 1: note 61 on step 0
    rig.Play();
    rig.RunBlocks (600);                  // into step 3

    rig.kernel.SetParameter (ParameterIds::nextPatternSelection, 1.0f);
    EXPECT_EQ (rig.engine->GetPattern(), 0);
    EXPECT_EQ (rig.engine->GetPendingPattern(), 1);
    const int selectedAt = rig.kernel.block;

    rig.RunBlocks (2756 * 2 - 600 + 100);
    const auto first = rig.kernel.NoteOns (0);
    const auto second = rig.kernel.NoteOns (1);
    ASSERT_EQ (first.size(), 1u);   // pattern 0 played once
    ASSERT_EQ (second.size(), 2u);  // then pattern 1, twice
    const int passStart = StepStartBlock (16, rig.globals->blockSeconds / 0.125);
    EXPECT_EQ (second[0].block, passStart + 86);
    EXPECT_EQ (rig.engine->GetPattern(), 1);

    // The change is reported once, at the grid point of the new pattern's first step.
    const auto patternWrites = rig.kernel.WritesOf (ParameterIds::currentPattern);
    ASSERT_EQ (patternWrites.size(), 1u);
    EXPECT_GT (patternWrites[0].block, selectedAt);
    EXPECT_EQ (patternWrites[0].value, 1.0f);
    EXPECT_NEAR (patternWrites[0].block, second[0].block, 1);
    EXPECT_EQ (rig.kernel.GetParameter (ParameterIds::nextPatternSelection), -1.0f);
}

TEST (SequencerPlaybackTest, InstantSwitchTakesEffectAtOnceUnlessInSongMode)
{
    struct Case { bool instantly; bool songMode; int patternAfter; };
    const Case cases[] = { { true, false, 1 }, { false, false, 0 }, { true, true, 0 } };
    for (const auto& c : cases)
    {
        SequencerRig rig;
        rig.kernel.Preset (ParameterIds::switchPatternInstantly, c.instantly ? 1.0f : 0.0f);
        rig.Play();
        rig.RunBlocks (300);
        rig.kernel.Preset (ParameterIds::songMode, c.songMode ? 1.0f : 0.0f);
        rig.engine->SelectPattern (1, SequencerEngine::keepBankFlag);
        EXPECT_EQ (rig.engine->GetPattern(), c.patternAfter) << c.instantly << c.songMode;
        EXPECT_EQ (rig.engine->HasStepChanged(), c.patternAfter == 1);
    }

    // Stopped, any selection is immediate, and a bank byte without the keep flag moves the bank.
    SequencerRig stopped;
    stopped.engine->SelectPattern (7, 2);
    EXPECT_EQ (stopped.engine->GetPattern(), 7);
    EXPECT_EQ (stopped.engine->GetBank(), 2);
    EXPECT_EQ (stopped.kernel.GetParameter (ParameterIds::currentBank), 2.0f);
    EXPECT_EQ (stopped.kernel.GetParameter (ParameterIds::currentPattern), 7.0f);
}

TEST (SequencerPlaybackTest, SelectionsNamingNoPatternAreRefused)
{
    SequencerRig rig;
    const int refused[][2] = { { 16, 0 }, { -1, 0 }, { 3, 4 }, { 3, 0x7F } };
    for (const auto& r : refused)
    {
        rig.engine->SelectPattern (r[0], r[1]);
        EXPECT_EQ (rig.engine->GetPattern(), 0);
        EXPECT_EQ (rig.engine->GetBank(), 0);
    }
}

TEST (SequencerPlaybackTest, SongChainAdvancesAtEveryPatternEnd)
{
    SequencerRig rig;
    auto& chain = rig.reader->GetPatternStore().GetSongChain();
    chain.entries[0] = 2;
    chain.entries[1] = 16 + 5;   // bank 1, pattern 5
    chain.length = 2;
    rig.Trig (2, 0, 100, 0, gridShift, 0, 0, 2);
    rig.Trig (5, 0, 100, 0, gridShift, 0, 1, 5);

    rig.RunBlocks (10);                        // stopped for a while, as after loading
    rig.kernel.SetParameter (ParameterIds::songMode, 1.0f);
    EXPECT_EQ (rig.engine->GetPattern(), 2);   // stopped: the first entry at once
    rig.Play();
    rig.RunBlocks (2756 * 4 + 100);

    std::vector<int> notes;
    for (const auto& e : rig.kernel.NoteOns())
        notes.push_back (e.Note());
    EXPECT_EQ (notes, (std::vector<int> { 62, 65, 62, 65, 62 }));
    std::vector<float> positions;
    for (const auto& w : rig.kernel.WritesOf (ParameterIds::songPosition))
        positions.push_back (w.value);
    EXPECT_EQ (positions, (std::vector<float> { 1, 0, 1, 0, 1 }));
}

TEST (SequencerPlaybackTest, SongChainEntriesNamingNoPatternAreSkipped)
{
    struct Case { uint8_t length; uint8_t entry0; uint8_t entry1; int start; int next; bool firstValid; };
    const Case cases[] = {
        { 2, 3, 0xFF, 0, 1, true },     // an empty entry is never queued
        { 2, 64, 5, 1, 0, false },      // entry past the 64 patterns
        { 200, 3, 4, 0, 0, false },     // a length past the chain: no chain at all
        { 0, 3, 4, 5, 0, false },
        { 1, 3, 4, 0, 0, true },
    };
    for (const auto& c : cases)
    {
        SequencerRig rig;
        auto& chain = rig.reader->GetPatternStore().GetSongChain();
        chain.length = c.length;
        chain.entries[0] = c.entry0;
        chain.entries[1] = c.entry1;
        const auto& view = rig.engine->GetPatternView();
        EXPECT_EQ (SequencerFeedback::NextSongPosition (view, c.start), c.next) << (int) c.length;
        int bank = -1, pattern = -1;
        EXPECT_EQ (view.GetChainEntry (0, bank, pattern), c.firstValid) << (int) c.length;
        int ignoredBank = 0, ignoredPattern = 0;
        EXPECT_FALSE (view.GetChainEntry (1, ignoredBank, ignoredPattern) && c.entry1 == 0xFF);
        rig.kernel.Preset (ParameterIds::songMode, 1.0f);
        EXPECT_FALSE (SequencerFeedback::ApplySongPosition (view, rig.kernel, 70));
    }
}

TEST (SequencerPlaybackTest, RollerPlaysOneNotePerStepFromTheNextStep)
{
    SequencerRig rig;
    rig.kernel.Preset (ParameterIds::rollerOff, 0.0f);
    rig.kernel.Preset (ParameterIds::rollerRate, 4.0f);
    rig.kernel.Preset (ParameterIds::rollerFeel, 1.0f);
    rig.Play();
    rig.RunBlocks (430);                       // half way through step 2
    EXPECT_TRUE (rig.engine->RollerNote (0x90, 60, 100));    // consumed: the pad only rolls
    EXPECT_FALSE (rig.engine->RollerNote (0x90, 60, 100));   // already held
    rig.RunBlocks (172 * 16);
    rig.engine->RollerNote (0x80, 60, 0);
    rig.RunBlocks (600);

    const auto ons = rig.kernel.NoteOns (0);
    ASSERT_EQ (ons.size(), 16u);
    EXPECT_NEAR (ons[0].block * 32.0, 3 * 5512.5, 64.0);   // the next step boundary
    for (size_t i = 1; i < ons.size(); ++i)
    {
        const int gap = ons[i].block - ons[i - 1].block;
        EXPECT_TRUE (gap == 172 || gap == 173) << i << ": " << gap;
        EXPECT_EQ (ons[i].Velocity(), 100);
    }
}

TEST (SequencerPlaybackTest, RollerWithAutoVelocityRampsFromFiveToFull)
{
    SequencerRig rig;
    rig.kernel.Preset (ParameterIds::rollerOff, 0.0f);
    rig.kernel.Preset (ParameterIds::autoRollVelocity, 1.0f);
    rig.Play();
    rig.RunBlocks (100);
    rig.engine->RollerNote (0x90, 63, 100);
    rig.RunBlocks (172 * 40);

    const auto ons = rig.kernel.NoteOns (3);
    ASSERT_GE (ons.size(), 35u);
    EXPECT_EQ (ons.front().Velocity(), 5);
    for (size_t i = 1; i < ons.size(); ++i)
        EXPECT_GE (ons[i].Velocity(), ons[i - 1].Velocity());
    EXPECT_EQ (ons.back().Velocity(), 127);
}

TEST (SequencerPlaybackTest, RollerIgnoresOtherNotesAndStaysQuietWhileOff)
{
    SequencerRig rig;
    rig.Play();
    EXPECT_FALSE (rig.engine->RollerNote (0x90, 60, 100));   // roller off: not consumed
    EXPECT_FALSE (rig.engine->RollerNote (0x90, 59, 100));
    EXPECT_FALSE (rig.engine->RollerNote (0x90, 76, 100));
    rig.RunBlocks (172 * 4);
    EXPECT_TRUE (rig.kernel.NoteOns().empty());
}

TEST (SequencerPlaybackTest, SwingDelaysTheOffBeatStepsAndEmphasisSoftensTheShortOnes)
{
    struct Case { float shuffle; bool emphasis; int offBeatDelay; uint8_t onBeatVelocity; };
    // 1/16 swing at 4 steps per beat: each odd step's note moves by about
    // 0.45 x 172 blocks; the even steps stay on the grid.
    const Case cases[] = { { 0.0f, true, 0, 100 }, { 0.5f, false, 76, 100 }, { 0.5f, true, 76, 75 } };
    for (const auto& c : cases)
    {
        SequencerRig rig;
        for (int s = 0; s < 16; ++s)
            rig.Trig (0, s, 100);
        rig.kernel.shuffleAmount = c.shuffle;
        rig.kernel.Preset (ParameterIds::swingRange, 1.0f);
        rig.kernel.Preset (ParameterIds::velocityEmphasis, c.emphasis ? 1.0f : 0.0f);
        rig.Play();
        rig.RunBlocks (2756 + 300);

        const auto ons = rig.kernel.NoteOns (0);
        ASSERT_GE (ons.size(), 17u);
        const double stepsPerBlock = rig.globals->blockSeconds / 0.125;
        for (int k = 1; k < 17; ++k)
        {
            const int straight = StepStartBlock (k, stepsPerBlock) + 86;
            const int delay = ons[(size_t) k].block - straight;
            if (k % 2 == 1)
                EXPECT_NEAR (delay, c.offBeatDelay, 2) << "step " << k;
            else
                EXPECT_NEAR (delay, 0, 1) << "step " << k;
            // The even steps begin inside the shortened subdivisions.
            EXPECT_EQ (ons[(size_t) k].Velocity(), k % 2 == 0 ? c.onBeatVelocity : 100) << "step " << k;
        }
    }
}

TEST (SequencerPlaybackTest, RollerRunsOnItsOwnClockWhileStopped)
{
    SequencerRig rig;
    rig.kernel.Preset (ParameterIds::rollerOff, 0.0f);
    rig.kernel.Preset (ParameterIds::rollerRate, 8.0f);   // two notes per step
    rig.RunBlocks (50);
    EXPECT_TRUE (rig.engine->RollerNote (0x90, 67, 90));
    rig.RunBlocks (172 * 8);

    const auto ons = rig.kernel.NoteOns (7);
    ASSERT_GE (ons.size(), 15u);
    ASSERT_LE (ons.size(), 17u);
    for (size_t i = 1; i < ons.size(); ++i)
        EXPECT_NEAR (ons[i].block - ons[i - 1].block, 86, 1) << i;
    EXPECT_EQ (rig.engine->GetCurrentStep(), 0);   // the transport itself stays put
}

TEST (SequencerPlaybackTest, OnsetsFollowingTheHostStayOnItsGridThroughALongRun)
{
    struct Case
    {
        double rate;
        float tempo;
        int hostBlock;   // frames per host call; 0: no host
        float shuffle;   // at 1/16 swing the even steps stay on the grid
        int steps = 256;
    };
    // Host calls that do not line up with the blocks move the running position
    // by a little either way; over a long run those moves must not add up.
    const Case cases[] = { { 44100.0, 120.0f, 512, 0.0f }, { 48000.0, 97.0f, 441, 0.0f }, { 96000.0, 140.0f, 64, 0.0f }, { 96000.0, 120.0f, 512, 0.0f }, { 96000.0, 120.0f, 0, 0.0f },
                           { 44100.0, 120.0f, 512, 0.5f }, { 48000.0, 97.0f, 441, 0.3f }, { 44100.0, 120.0f, 0, 0.5f },
                           { 48000.0, 97.0f, 441, 0.3f, 512 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, " << c.tempo << " BPM, host blocks of " << c.hostBlock
                                         << ", shuffle " << c.shuffle << ", " << c.steps << " steps");
        SequencerRig rig (c.rate, c.tempo);
        for (int s = 0; s < 16; ++s)
            rig.Trig (0, s, 100);
        rig.kernel.shuffleAmount = c.shuffle;
        rig.kernel.Preset (ParameterIds::swingRange, 1.0f);
        rig.Play();

        const int steps = c.steps;
        const double framesPerStep = c.rate * 60.0 / c.tempo / 4.0;
        const int blocks = (int) (steps * framesPerStep / 32.0) + 200;
        int64_t hostFrame = 0;   // the host's frame at the start of its next call
        for (int b = 0; b < blocks; ++b)
        {
            // The processor hands over the host's position at the first block a call
            // renders, past the frames left over from the call before.
            if (c.hostBlock > 0 && (int64_t) b * 32 >= hostFrame)
            {
                rig.engine->SetPosition ((double) b * 32.0 * c.tempo / 60.0 / c.rate, false);
                hostFrame += c.hostBlock;
            }
            rig.RunBlock();
        }

        const auto ons = rig.kernel.NoteOns (0);
        ASSERT_GE (ons.size(), (size_t) steps);
        // Each step sounds in the block that holds its grid point; the even steps
        // under swing within a few frames of it.
        const double slack = c.shuffle > 0.0f ? 8.0 : 0.0;
        for (int k = 0; k < steps; k += c.shuffle > 0.0f ? 2 : 1)
        {
            const double grid = k * framesPerStep;
            const int block = ons[(size_t) k].block;
            EXPECT_TRUE (block >= (int) std::floor ((grid - slack) / 32.0) && block <= (int) std::floor ((grid + slack) / 32.0))
                << "step " << k << " sounds at step " << block * 32.0 / framesPerStep << ", in block " << block;
        }
    }
}
