/*
 * Runs the sample player module on in-memory streams and checks which samples a note picks and
 * what reaches the two output ports. Init walks the instrument's zones, takes those whose note and
 * velocity ranges fit, lets the zone's mode choose among its filled slots and requests a stream
 * per choice, up to eight. Process then mixes the next 32 output frames, stepped by pitch and
 * scaled by gain. The cycle position is kept in the program area, so it carries over from one
 * player to the next. Stream ids live in the player's state and must be given back exactly once.
 */
#include "SampleTestRig.h"

#include "../voice/VoiceModuleFixture.h"

#include "VXD/modules/samples/SamplePlayerModule.h"
#include "VXD/modules/samples/SamplePlayerWords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <set>

using namespace NORVELL_VEXEL;
using vexel_test::MemoryStreams;
using vexel_test::NoteKernel;
using vexel_test::SampleInstrumentAreas;
using vexel_test::TestModule;
using vexel_test::VoiceModuleFixture;

namespace
{
constexpr int playerKind = 104;
constexpr int playerInstance = 45;
// Not 0, so a request that ignored streamClient and passed 0 would be noticed.
constexpr int client = 2;

// Frame i holds first + step * i, so a compared value shows where in the sample it came from. With
// the defaults no frame is 0, which keeps sample data apart from silence.
std::vector<float> Ramp (int frames, float first = 1.0f, float step = 1.0f)
{
    std::vector<float> values ((size_t) frames);
    for (int i = 0; i < frames; ++i)
        values[(size_t) i] = first + step * (float) i;
    return values;
}

/** A player record with its pitch (-24 to 24 semitones). */
std::vector<int16_t> PlayerRecord (int semitones = 0)
{
    std::vector<int16_t> record = VoiceModuleFixture::Record (playerKind);
    // Word 5 is the pitch: -12 gives 12 * 16256 / 48 = 4064, and 0 gives 8128, the middle of the
    // range.
    record[5] = (int16_t) ((semitones + 24) * 16256 / 48);
    return record;
}

/** The globals, a track 1 sample instrument, the kernel and the stream stand-ins. */
struct PlayerRig
{
    PlayerRig()
    {
        // The module finds the notes, the streams and the instrument through the globals, so these
        // have to be set before a player starts.
        kernel.Attach (*fixture.globals);
        fixture.globals->sampleStreams = &streams;
        fixture.globals->streamClient = client;
        fixture.globals->programAreas[0] = areas.Areas();
    }

    /** A player of voice `voice` started on note and velocity. */
    std::unique_ptr<TestModule> Start (int note, int velocity = 100, int voice = 0, int semitones = 0)
    {
        auto player = std::make_unique<TestModule> (*fixture.globals, playerKind, playerInstance, PlayerRecord (semitones));
        Restart (*player, note, velocity, voice, true);
        return player;
    }

    void Restart (TestModule& player, int note, int velocity, int voice, bool fresh)
    {
        kernel.notes[voice] = note;
        kernel.velocities[voice] = velocity;
        // Mode byte 1 marks a new instance, 0 one that is started again in place, for which Init
        // gives back the streams it still holds. The byte has to be set before Init.
        player.slot->SetModeByte (fresh ? 1 : 0);
        player.Init (voice);
    }

    /** One zone 0 on every note holding these samples, cycling through them. */
    void OneZone (std::vector<int> slots, int mode = SamplePlayerModule::cycleMode)
    {
        // Relies on the zone's default ranges to accept the notes played. A slot holds a sample
        // number, or -1 when it is empty.
        SampleInstrumentAreas::Zone zone;
        zone.mode = mode;
        zone.slots = std::move (slots);
        areas.SetZone (0, zone);
    }

    static std::vector<float> Output (TestModule& player, int port)
    {
        return std::vector<float> (std::begin (player.outputs[port].values), std::end (player.outputs[port].values));
    }

    VoiceModuleFixture fixture;
    NoteKernel kernel;
    MemoryStreams streams;
    SampleInstrumentAreas areas;
};

std::vector<float> Slice (const std::vector<float>& values, int first, int count, int stride = 1)
{
    // The last index read is first + (count - 1) * stride and must lie inside values: first 64,
    // count 32 and stride 2 reach index 126.
    std::vector<float> out;
    for (int i = 0; i < count; ++i)
        out.push_back (values[(size_t) (first + i * stride)]);
    return out;
}
} // namespace

TEST (SamplePlayerModule, TheFirstOutputFrameIsTheStreamsFirstAndEveryFrameFollowsInOrder)
{
    PlayerRig rig;
    const std::vector<float> frames = Ramp (400);
    rig.streams.AddObject (7, frames);
    // Sample 0 plays stream object 7 with root note 60, so note 60 moves one frame at a time and
    // the output can be compared exactly.
    rig.areas.SetSample (0, 7, 60.0f);
    rig.OneZone ({ 0 });

    auto player = rig.Start (60);
    EXPECT_EQ (player->As<SamplePlayerState>().streamCount, 1);
    EXPECT_EQ (rig.streams.lastClient, client) << "the instance's own client index";
    // Five blocks use 160 of the 400 frames, so the end of the stream plays no part here.
    for (int block = 0; block < 5; ++block)
    {
        player->Process();
        EXPECT_EQ (PlayerRig::Output (*player, 0), Slice (frames, 32 * block, 32)) << "block " << block;
        EXPECT_EQ (PlayerRig::Output (*player, 1), PlayerRig::Output (*player, 0)) << "a mono sample on both sides";
    }
    EXPECT_EQ (player->As<SamplePlayerState>().restart, 0) << "only the first block restarts the stream";
}

TEST (SamplePlayerModule, TheStepFollowsTheKeyOrStaysFixedWithinTwoOctaves)
{
    using Values = SampleStreamReader::SampleValues;
    struct Case { const char* name; Values sample; float note, player, modulation, step; };
    // The step is 2^(s / 12), where s = note - root + player pitch + 24 * modulation, held within
    // -24 to 24. A 1 as the sample's second value makes its first value a fixed pitch, and the
    // note drops out: 5 - 5 = 0 gives step 1 even at note 100. At note 72 with modulation 3.0 the
    // sum is 12 + 72 = 84, held at 24, so the step is 4.
    const Case cases[] = {
        { "root note", { 60.0f, 0, 1.0f }, 60.0f, 0.0f, 0.0f, 1.0f },
        { "an octave above the root", { 60.0f, 0, 1.0f }, 72.0f, 0.0f, 0.0f, 2.0f },
        { "three octaves below, held at two", { 60.0f, 0, 1.0f }, 24.0f, 0.0f, 0.0f, 0.25f },
        { "three octaves above, held at two", { 60.0f, 0, 1.0f }, 96.0f, 0.0f, 0.0f, 4.0f },
        { "the player's pitch adds", { 60.0f, 0, 1.0f }, 60.0f, -12.0f, 0.0f, 0.5f },
        { "fixed pitch ignores the note", { 5.0f, 1, 1.0f }, 100.0f, -5.0f, 0.0f, 1.0f },
        { "fixed pitch, a fifth", { 7.0f, 1, 1.0f }, 10.0f, 0.0f, 0.0f, std::pow (2.0f, 7.0f / 12.0f) },
        { "modulation: 24 semitones a unit", { 60.0f, 0, 1.0f }, 60.0f, 0.0f, 0.5f, 2.0f },
        { "modulation beyond the range", { 60.0f, 0, 1.0f }, 72.0f, 0.0f, 3.0f, 4.0f },
        { "a broken pitch plays at the sample's own", { 60.0f, 0, 1.0f }, NAN, 0.0f, 0.0f, 1.0f },
    };
    for (const Case& c : cases)
        EXPECT_NEAR (SampleStreamReader::GetStep (c.sample, c.note, c.player, c.modulation), c.step, c.step * 1e-5f) << c.name;

    // Through the module: an octave up reads every second frame, exactly.
    PlayerRig rig;
    const std::vector<float> frames = Ramp (400);
    rig.streams.AddObject (7, frames);
    rig.areas.SetSample (0, 7, 60.0f);
    rig.OneZone ({ 0 });
    auto player = rig.Start (72);
    player->Process();
    EXPECT_EQ (PlayerRig::Output (*player, 0), Slice (frames, 0, 32, 2));
    player->Process();
    // The first block used up 32 * 2 = 64 frames, so this one starts at frame 64. A step of
    // exactly 2 lands on whole frames, which lets the comparison be exact.
    EXPECT_EQ (PlayerRig::Output (*player, 0), Slice (frames, 64, 32, 2));

    // And the record's pitch word moves it too: -12 semitones halves the step.
    PlayerRig lower;
    lower.streams.AddObject (7, Ramp (400));
    lower.areas.SetSample (0, 7, 60.0f);
    lower.OneZone ({ 0 });
    auto down = lower.Start (72, 100, 0, -12);
    down->Process();
    EXPECT_EQ (PlayerRig::Output (*down, 0), Slice (frames, 0, 32)) << "72 - 12 is the root";
}

TEST (SamplePlayerModule, AStereoSampleKeepsItsSidesAndItsGain)
{
    PlayerRig rig;
    // The sides have opposite signs, so swapped or mixed channels cannot match.
    const std::vector<float> left = Ramp (200), right = Ramp (200, -1.0f, -1.0f);
    rig.streams.AddObject (9, left, right);
    rig.areas.SetSample (0, 9, 60.0f, 0, 0.5f);
    rig.OneZone ({ 0 });
    auto player = rig.Start (60);
    player->Process();
    std::vector<float> half = Slice (left, 0, 32), halfRight = Slice (right, 0, 32);
    for (float& v : half) v *= 0.5f;
    for (float& v : halfRight) v *= 0.5f;
    EXPECT_EQ (PlayerRig::Output (*player, 0), half);
    EXPECT_EQ (PlayerRig::Output (*player, 1), halfRight);
}

TEST (SamplePlayerModule, ZoneModesPickTheirSamples)
{
    // Cycle: successive notes take candidates 0, 1, 2, 0; a failed request keeps the place.
    {
        PlayerRig rig;
        for (int n = 0; n < 3; ++n)
        {
            rig.streams.AddObject (10 + n, Ramp (64));
            rig.areas.SetSample (n + 4, 10 + n);
        }
        rig.OneZone ({ -1, 4, 5, -1, 6 }); // empty slots are not candidates
        std::vector<int> taken;
        for (int note = 0; note < 4; ++note)
        {
            auto player = rig.Start (60);
            taken.push_back (rig.streams.requests.back());
        }
        // The slots name samples 4, 5 and 6, which play objects 10, 11 and 12. The fourth note
        // wraps round to candidate 0, object 10.
        EXPECT_EQ (taken, (std::vector<int> { 10, 11, 12, 10 }));
        EXPECT_EQ (rig.areas.GetLastChoice (0), 0);

        rig.streams.refused.insert (11);
        // The next candidate is 1, object 11, which is refused here. The stored choice stays at 0,
        // so the same candidate is tried again once the refusal is lifted.
        auto refused = rig.Start (60);
        EXPECT_EQ (refused->As<SamplePlayerState>().streamCount, 0);
        EXPECT_EQ (rig.areas.GetLastChoice (0), 0) << "a refused stream does not advance the cycle";
        rig.streams.refused.clear();
        auto next = rig.Start (60);
        EXPECT_EQ (rig.streams.requests.back(), 11);
    }

    // Velocity steps at thresholds 40 and 80 over three candidates; modes 3 and 4 alike.
    for (int mode : { 3, 4 })
    {
        PlayerRig rig;
        for (int n = 0; n < 3; ++n)
        {
            rig.streams.AddObject (20 + n, Ramp (64));
            rig.areas.SetSample (n, 20 + n);
        }
        SampleInstrumentAreas::Zone zone;
        zone.mode = mode;
        // Below 40 the first candidate plays, from 40 to 79 the second, from 80 the third: a
        // velocity equal to a threshold already belongs to the next candidate. The 100 makes no
        // difference with three candidates, as 80 and 127 both take the third.
        zone.thresholds = { 40, 80, 100 };
        zone.slots = { 0, 1, 2 };
        rig.areas.SetZone (0, zone);
        struct Case { int velocity, object; };
        for (const Case& c : { Case { 0, 20 }, Case { 39, 20 }, Case { 40, 21 }, Case { 79, 21 }, Case { 80, 22 }, Case { 127, 22 } })
        {
            auto player = rig.Start (60, c.velocity);
            EXPECT_EQ (rig.streams.requests.back(), c.object) << "mode " << mode << " velocity " << c.velocity;
        }
    }

    // Matrix: X = Y = 2, Z = 1, position (1, 0): ix = 2 lowered to 1, entry 2 at any velocity.
    {
        PlayerRig rig;
        for (int n = 0; n < 4; ++n)
        {
            rig.streams.AddObject (30 + n, Ramp (64));
            rig.areas.SetSample (n, 30 + n);
        }
        SampleInstrumentAreas::Zone zone;
        zone.mode = SamplePlayerModule::matrixMode;
        zone.sizeX = 2;
        zone.sizeY = 2;
        zone.sizeZ = 1;
        // With one Z layer the entry is ix * sizeY + iy: for ix = 1 and iy = 0 that is 2, which
        // plays object 32.
        zone.slots = { 0, 1, 2, 3 };
        rig.areas.SetZone (0, zone);
        rig.areas.SetMatrix (1.0f, 0.0f);
        for (int velocity : { 1, 100, 126, 127 })
        {
            auto player = rig.Start (60, velocity);
            EXPECT_EQ (rig.streams.requests.back(), 32) << velocity;
        }
        EXPECT_EQ (rig.areas.GetLastChoice (0), -1) << "the matrix leaves the cycle alone";
        rig.areas.SetMatrix (NAN, 5.0f); // broken positions stay inside the matrix
        auto player = rig.Start (60, 64);
        // NaN counts as ix = 0 and 5.0 is held at iy = 1, so the entry is 0 * 2 + 1 = 1, object
        // 31.
        EXPECT_EQ (rig.streams.requests.back(), 31);
    }

    // Random: always one of the candidates, the engine's generator decides.
    {
        PlayerRig rig;
        for (int n = 0; n < 3; ++n)
        {
            rig.streams.AddObject (40 + n, Ramp (64));
            rig.areas.SetSample (n, 40 + n);
        }
        rig.OneZone ({ 0, 1, 2 }, SamplePlayerModule::randomMode);
        std::set<int> seen;
        // A fixed state makes the forty picks the same on each run, so the check that all three
        // objects turn up cannot fail by chance.
        rig.fixture.globals->randomState = 12345;
        for (int note = 0; note < 40; ++note)
        {
            auto player = rig.Start (60);
            seen.insert (rig.streams.requests.back());
        }
        EXPECT_EQ (seen, (std::set<int> { 40, 41, 42 }));
    }
}

TEST (SamplePlayerModule, TheZoneWalkStopsAtAnEmptyGroupSlotOnlyForAZoneThatAcceptsTheNote)
{
    struct Case { const char* name; int zone3Low, zone3High; std::vector<int> objects; };
    // Zone z plays object 50 + z. If zone 3 accepts note 60, its empty group slot ends the walk,
    // and neither 53 nor 54 is requested. If its range is 70 to 80, the empty slot does not matter
    // and zone 4 still plays.
    const Case cases[] = {
        { "zone 3 takes the note: the walk ends there", 60, 60, { 50 } },
        { "zone 3 does not: the walk goes on to zone 4", 70, 80, { 50, 54 } },
    };
    for (const Case& c : cases)
    {
        PlayerRig rig;
        for (int z : { 0, 3, 4 })
        {
            rig.streams.AddObject (50 + z, Ramp (64));
            rig.areas.SetSample (z, 50 + z);
            SampleInstrumentAreas::Zone zone;
            zone.lowNote = z == 3 ? c.zone3Low : 0;
            zone.highNote = z == 3 ? c.zone3High : 127;
            zone.slots = { z };
            // The last argument is false for zone 3 alone, which leaves its group slot empty.
            rig.areas.SetZone (z, zone, z != 3);
        }
        auto player = rig.Start (60);
        EXPECT_EQ (rig.streams.requests, c.objects) << c.name;
    }

    // Velocity bounds are inclusive; no zone at all: silence and no stream.
    PlayerRig rig;
    rig.streams.AddObject (5, Ramp (64));
    rig.areas.SetSample (0, 5);
    SampleInstrumentAreas::Zone zone;
    zone.lowVelocity = 10;
    zone.highVelocity = 20;
    zone.slots = { 0 };
    rig.areas.SetZone (0, zone);
    // Tries both bounds and the values just outside them: 10 and 20 start a stream, 9 and 21 do
    // not.
    for (int velocity : { 9, 10, 20, 21 })
    {
        auto player = rig.Start (60, velocity);
        player->Process();
        EXPECT_EQ (player->As<SamplePlayerState>().streamCount, velocity >= 10 && velocity <= 20 ? 1 : 0) << velocity;
        if (velocity == 9)
        {
            EXPECT_EQ (PlayerRig::Output (*player, 0), std::vector<float> (32, 0.0f));
        }
    }
}

TEST (SamplePlayerModule, AtMostEightStreamsAndAllOfThemSound)
{
    PlayerRig rig;
    std::vector<int> slots;
    for (int n = 0; n < 10; ++n)
    {
        // Eight streams of 0.125 add up to exactly 1.0. A ninth would give 1.125, a missing one
        // 0.875.
        rig.streams.AddObject (100 + n, std::vector<float> (64, 0.125f));
        rig.areas.SetSample (n, 100 + n);
        slots.push_back (n);
    }
    rig.OneZone (slots, SamplePlayerModule::allMode);
    auto player = rig.Start (60);
    EXPECT_EQ (player->As<SamplePlayerState>().streamCount, 8);
    EXPECT_EQ (rig.streams.requests.size(), 8u) << "the ninth choice is never asked for";
    player->Process();
    for (float v : PlayerRig::Output (*player, 0))
        EXPECT_FLOAT_EQ (v, 1.0f);
}

TEST (SamplePlayerModule, TwoVoicesOfOneTrackEachHearTheirOwnStream)
{
    PlayerRig rig;
    const std::vector<float> up = Ramp (300), down = Ramp (300, -1.0f, -1.0f);
    rig.streams.AddObject (1, up);
    rig.streams.AddObject (2, down);
    rig.areas.SetSample (0, 1);
    rig.areas.SetSample (1, 2);
    // The zone cycles, so the first voice gets sample 0 with the rising ramp and the second gets
    // sample 1 with the falling one.
    rig.OneZone ({ 0, 1 });
    auto first = rig.Start (60, 100, 0);
    auto second = rig.Start (60, 100, 1);
    for (int block = 0; block < 4; ++block)
    {
        // The voices are processed in turn, so a read position or buffer shared between them would
        // put wrong frames into one of the outputs.
        first->Process();
        second->Process();
        EXPECT_EQ (PlayerRig::Output (*first, 0), Slice (up, 32 * block, 32)) << block;
        EXPECT_EQ (PlayerRig::Output (*second, 0), Slice (down, 32 * block, 32)) << block;
    }
}

TEST (SamplePlayerModule, StreamsAreGivenBackOnceWhenTheVoiceEndsOrStartsAgain)
{
    PlayerRig rig;
    rig.streams.AddObject (3, Ramp (300));
    rig.areas.SetSample (0, 3);
    rig.OneZone ({ 0 }, SamplePlayerModule::cycleMode);
    auto player = rig.Start (60);
    // The id is saved now because the restart replaces it in the player's state.
    const int first = player->As<SamplePlayerState>().streamIds[0];
    player->Process();
    player->Process();

    // Restarted in place (mode byte 0): the old stream goes, a new one starts from the top.
    rig.Restart (*player, 60, 100, 0, false);
    EXPECT_EQ (rig.streams.released, (std::vector<int> { first }));
    const int second = player->As<SamplePlayerState>().streamIds[0];
    EXPECT_NE (second, first);
    player->Process();
    // The old stream had moved on by two blocks to frame 64, whose value is 65. Reading 1.0 shows
    // that the new stream starts at frame 0.
    EXPECT_EQ (PlayerRig::Output (*player, 0)[0], 1.0f);

    ModuleDispatch::Release (*player->slot);
    EXPECT_EQ (rig.streams.released, (std::vector<int> { first, second }));
    // A later reuse of the same state must not give the stream back again:
    // by then its slot may play another voice's note.
    rig.Restart (*player, 60, 100, 0, false);
    // Mode byte 0 asks Init to give back held streams, so Release must have dropped them from the
    // state; otherwise `second` would be listed twice.
    EXPECT_EQ (rig.streams.released.size(), 2u);

    // A fresh instance comes zeroed; its zeros are not streams.
    PlayerRig fresh;
    fresh.streams.AddObject (0, Ramp (64));
    fresh.areas.SetSample (0, 0);
    fresh.OneZone ({ 0 });
    auto zeroed = std::make_unique<TestModule> (*fresh.fixture.globals, playerKind, playerInstance, PlayerRecord());
    // Mode byte 0 on a state that has not held a stream yet: the zero ids in it must not be taken
    // for a running stream 0.
    fresh.Restart (*zeroed, 60, 100, 0, false);
    EXPECT_TRUE (fresh.streams.released.empty());
}

TEST (SamplePlayerModule, WithoutAStreamServerOrOutputsItStaysQuietAndSafe)
{
    PlayerRig rig;
    rig.streams.AddObject (3, Ramp (300));
    rig.areas.SetSample (0, 3);
    rig.OneZone ({ 0 });
    // Cleared before Start, so Init meets the null pointer as well as Process.
    rig.fixture.globals->sampleStreams = nullptr;
    auto player = rig.Start (60);
    player->Process();
    EXPECT_EQ (player->As<SamplePlayerState>().streamCount, 0);
    EXPECT_EQ (PlayerRig::Output (*player, 0), std::vector<float> (32, 0.0f));

    // Unconnected outputs: the streams still advance.
    PlayerRig unread;
    const std::vector<float> frames = Ramp (300);
    unread.streams.AddObject (3, frames);
    unread.areas.SetSample (0, 3);
    unread.OneZone ({ 0 });
    auto quiet = unread.Start (60);
    // A null output loses the samples but not the time: the first block goes unheard, and the port
    // connected again afterwards carries on at frame 32 instead of 0.
    quiet->slot->SetOutput (0, nullptr);
    quiet->slot->SetOutput (1, nullptr);
    quiet->Process();
    quiet->slot->SetOutput (0, &quiet->outputs[0]);
    quiet->Process();
    EXPECT_EQ (PlayerRig::Output (*quiet, 0), Slice (frames, 32, 32));
}
