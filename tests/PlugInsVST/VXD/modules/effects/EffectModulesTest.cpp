/*
 * Runs the effect slot and several small modules against real registration tables and checks their
 * output sample by sample. The slot tests share one set of tables and state pools: a test writes
 * kind, bypass flag and mix into a record, sets the container up from it, runs blocks and compares
 * the outputs with two input ramps. The remaining tests hold a module state directly, without
 * pools, and drive its effect, voice or release function themselves. Two things are shared beyond
 * a single object and must stay intact: the pools' free states and the silent buffers that stand
 * in for unconnected ports.
 */
#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleLibrary.h"
#include "VXD/modules/ModuleLibraryCatalogue.h"
#include "VXD/modules/effects/BeatRepeaterModule.h"
#include "VXD/modules/effects/BypassModule.h"
#include "VXD/modules/effects/EffectModule.h"
#include "VXD/modules/inputs/KeyTriggModule.h"
#include "VXD/modules/inputs/ProgInputsModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace NORVELL_VEXEL;

namespace
{
constexpr int frames = PortBuffer::blockFrames;
const ModuleCatalogue* Catalogue() { return &ModuleLibraryCatalogue::Get(); }

/** Engine globals with the module library and the Effect container registered. */
struct EngineTables
{
    // The globals hold plain pointers to the two members below, so an EngineTables must stay where
    // it was built. No state pools are set here; a test that needs nested states has to add them,
    // as the slot fixture does.
    std::unique_ptr<KernelGlobals> globals = std::make_unique<KernelGlobals>();
    ModuleDispatchTable dispatch;
    EngineFatalError errors;

    EngineTables()
    {
        globals->catalogue = Catalogue();
        globals->dispatch = &dispatch;
        globals->fatalError = &errors;
        EXPECT_TRUE (ModuleLibrary::RegisterModuleKinds (dispatch, Catalogue()));
        EXPECT_TRUE (EffectSlot::Register (dispatch, Catalogue()));
    }
};

// Writes a ramp, start + step * i, so that each sample identifies its position: start 100 and step
// 1 put 104 at index 4. A step of 0 gives a constant block.
void Fill (PortBuffer& buffer, float start, float step)
{
    for (int i = 0; i < frames; ++i)
        buffer.values[i] = start + step * (float) i;
}
} // namespace

// Checks which function pointers registration fills in, since callers decide by a null pointer
// whether a kind can run on the voice or the effect path. The dual filter, for instance, has an
// init but neither process nor a port table.
TEST (ModuleLibraryRegistration, EachKindGetsTheFunctionsItsContractNames)
{
    EngineTables tables;
    struct Case { int kind; bool init, voice, effect, release, ports; };
    const Case cases[] {
        { ModuleKinds::keyTrigg, true, true, false, true, true },
        { ModuleKinds::dualStereoFilter, true, false, false, false, false },
        { ModuleKinds::bypass, true, true, true, false, true },
        { ModuleKinds::progInputs, true, false, false, false, true },
        { ModuleKinds::stereoFilter, true, true, false, false, true },
        { ModuleKinds::beatRepeater, true, false, true, false, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.kind);
        const ModuleKindFunctions* functions = tables.dispatch.Find (c.kind);
        ASSERT_NE (functions, nullptr);
        EXPECT_EQ (functions->init != nullptr, c.init);
        EXPECT_EQ (functions->voice != nullptr, c.voice);
        EXPECT_EQ (functions->effect != nullptr, c.effect);
        EXPECT_EQ (functions->release != nullptr, c.release);
        EXPECT_EQ (functions->portTableOffset != ModuleKindFunctions::noPortTable, c.ports);
        // A pooled state is built inside a payload of its kind's state class, so a state larger
        // than that payload would run into its neighbour.
        EXPECT_LE (functions->stateSize, ModuleStatePools::GetPayloadSize (Catalogue()->GetModuleStateClass (c.kind)));
    }
}

//==============================================================================
namespace
{
// Keeps the tables and pools for the whole suite and gives each test its own record, container and
// buffers. A fatal error or a state that is not given back would therefore carry over into later
// tests.
class EffectSlotWithModules : public ::testing::Test
{
protected:
    /** Blocks a switch's crossfade takes at 44.1 kHz (about 10 ms). */
    static constexpr int crossfadeBlocks = 14;

    static void SetUpTestSuite()
    {
        tables = new EngineTables();
        pools = new ModuleStatePools();
        // The pools are created from the globals first and published in them afterwards; setting
        // up a slot draws the nested state from there.
        pools->Create (tables->globals.get());
        tables->globals->statePools = pools;
    }

    static void TearDownTestSuite()
    {
        // The pools go first because they were created with the globals that the tables own.
        delete pools;
        delete tables;
        pools = nullptr;
        tables = nullptr;
    }

    void SetUp() override
    {
        // The default record is a Bypass at mix 0 with the bypass flag off. The container is
        // initialised and bound here but not set up: each test calls InitSlot once its record is
        // ready.
        record.header.Init (1, 0, tables->globals.get());
        record.header.kind = EffectSlot::effectKind;
        SetRecord (ModuleKinds::bypass, false, 0.0f);
        container.Init (EffectSlot::effectKind, tables->globals.get());
        EffectSlot::BindOutputs (container, &outLeft, &outRight);
        // The channels carry different ramps, so swapped channels would show. Neither ramp has a
        // zero sample, as they cross zero between indices (0.75 / 0.043 is about 17.4, 0.6 / 0.031
        // about 19.4), so a wrong gain cannot hide behind a zero.
        Fill (inLeft, -0.75f, 0.043f);
        Fill (inRight, 0.6f, -0.031f);
    }

    // Gives back what the container still holds, so that the next test finds the shared pools as
    // this one did.
    void TearDown() override { ModuleRelease (container); }

    // Changes only the record. A slot that is already running picks up a new bypass flag or mix at
    // its next block, without another InitSlot; the tests call InitSlot again whenever they change
    // the kind. The mix is copied bytewise because it lies among raw bytes at an offset.
    void SetRecord (int nestedKind, bool bypass, float mix)
    {
        record.dsp[EffectSlot::nestedKindByte] = (uint8_t) nestedKind;
        record.dsp[EffectSlot::bypassByte] = bypass ? 1 : 0;
        std::memcpy (&record.dsp[EffectSlot::mixOffset], &mix, sizeof (mix));
    }

    // Returns 0 on success, which includes a slot that was left empty because its kind cannot run
    // there. It may be called again on a container that is already set up.
    int InitSlot() { return ModuleInit (container, EffectSlot::effectKind, &record.header, 0, *tables->globals); }

    void RunBlock()
    {
        PortBuffer* inputs[] { &inLeft, &inRight };
        EffectSlot::Process (container, inputs, nullptr, frames);
    }

    /** The slot's buffers as a silent slot leaves them. */
    void ClearOutputs()
    {
        // Called before a repeated InitSlot when a test expects exact output from the very first
        // block, so that nothing of the previous sound is left in the buffers.
        std::fill (std::begin (outLeft.values), std::end (outLeft.values), 0.0f);
        std::fill (std::begin (outRight.values), std::end (outRight.values), 0.0f);
    }

    // Compares bits, not values, over the whole block of both channels, so even a rounding
    // difference in the last place counts as a change.
    bool OutputsAreInputs() const
    {
        return std::memcmp (outLeft.values, inLeft.values, sizeof (inLeft.values)) == 0
            && std::memcmp (outRight.values, inRight.values, sizeof (inRight.values)) == 0;
    }

    static EngineTables* tables;
    static ModuleStatePools* pools;
    // The container goes on reading this record after InitSlot, so it must live as long as the
    // container runs.
    ModuleInstanceStorage<256> record;
    EffectContainer container;
    PortBuffer inLeft { PortBuffer::layoutBlock }, inRight { PortBuffer::layoutBlock };
    PortBuffer outLeft { PortBuffer::layoutBlock }, outRight { PortBuffer::layoutBlock };
};

EngineTables* EffectSlotWithModules::tables = nullptr;
ModuleStatePools* EffectSlotWithModules::pools = nullptr;
} // namespace

TEST_F (EffectSlotWithModules, ABypassedSlotPassesItsInputThroughExactlyOnceItsCrossfadeHasRun)
{
    // A slot holding the Bypass kind at mix 0.7 mixes its input with itself, from its first block...
    SetRecord (ModuleKinds::bypass, false, 0.7f);
    // At mix 0.7 the dry gain is 1 - 0.49 = 0.51 and the wet gain 1.4 - 0.49 = 0.91. As both
    // signals are the input, the output is 1.42 times the input and cannot equal it.
    ASSERT_EQ (InitSlot(), 0);
    ASSERT_NE (container.nested, nullptr);
    EXPECT_EQ (container.nestedKind, ModuleKinds::bypass);
    RunBlock();
    EXPECT_FALSE (OutputsAreInputs());

    // ...switched to bypass it crosses to a copy of its input, and then copies.
    SetRecord (ModuleKinds::bypass, true, 0.7f);
    RunBlock();
    EXPECT_FALSE (OutputsAreInputs()) << "the crossfade's first block";
    // With the block above this makes 15 blocks, one more than the crossfade takes, so the next
    // comparison sees plain copying.
    for (int block = 0; block < crossfadeBlocks; ++block)
        RunBlock();
    EXPECT_TRUE (OutputsAreInputs());
    RunBlock();
    EXPECT_TRUE (OutputsAreInputs());

    // At mix 0, set up in a silent slot, it is the dry input exactly from its first block.
    ClearOutputs();
    SetRecord (ModuleKinds::bypass, false, 0.0f);
    ASSERT_EQ (InitSlot(), 0);
    for (int block = 0; block < 3; ++block)
    {
        // Exact equality is possible here because the dry gain is exactly 1 and the wet gain
        // exactly 0.
        RunBlock();
        EXPECT_TRUE (OutputsAreInputs());
    }
    EXPECT_FALSE (tables->errors.IsStopped());
}

TEST_F (EffectSlotWithModules, ASlotSetUpSoundsAtItsMixFromItsFirstBlockAndThenFollowsItsMixSmoothly)
{
    // The nested Bypass's wet signal is its input, so the slot's gain is
    // (1 - x^2) + (2x - x^2): 1 at both ends, 1.5 half way.
    auto gainOf = [] (float x) { return (1.0f - x * x) + (2.0f * x - x * x); };
    // The gain simplifies to 1 + 2x - 2x^2, which gives 1.42 for 0.7. This check allows for
    // rounding because the slot adds two products where the expectation uses one.
    SetRecord (ModuleKinds::bypass, false, 0.7f);
    ASSERT_EQ (InitSlot(), 0);
    RunBlock();
    for (int i = 0; i < frames; ++i)
        ASSERT_FLOAT_EQ (outLeft.values[i], inLeft.values[i] * gainOf (0.7f)) << "at its mix from the first block";

    // A change of the mix moves x toward it by a fixed share per block.
    ClearOutputs();
    SetRecord (ModuleKinds::bypass, false, 0.0f);
    ASSERT_EQ (InitSlot(), 0);
    // One block at mix 0 has to run before the record changes; otherwise the new mix would count
    // as the set-up value and be reached at once instead of gradually.
    RunBlock();
    SetRecord (ModuleKinds::bypass, false, 1.0f);
    float x = 0.0f;
    float largestGain = 0.0f;
    for (int block = 1; block <= 3000; ++block)
    {
        RunBlock();
        // Each block multiplies the remaining distance to 1 by 1 - mixSmoothing, so x approaches
        // the target without passing it. The test repeats the slot's float operations in the same
        // order, which is what lets the comparisons below demand exact equality.
        x = x + (1.0f - x) * EffectSlot::mixSmoothing;
        const float dryGain = 1.0f - x * x;
        const float wetGain = 2.0f * x - x * x;
        for (int i = 0; i < frames; ++i)
        {
            ASSERT_EQ (outLeft.values[i], inLeft.values[i] * dryGain + inLeft.values[i] * wetGain) << "block " << block;
            ASSERT_EQ (outRight.values[i], inRight.values[i] * dryGain + inRight.values[i] * wetGain) << "block " << block;
        }
        largestGain = std::max (largestGain, dryGain + wetGain);
    }
    // The gain equals 1.5 - 2(x - 0.5)^2, so coming within 0.001 of 1.5 means that some block had
    // x within about 0.022 of one half. A mix that jumped straight to 1 would fail here.
    EXPECT_NEAR (largestGain, 1.5f, 1e-3f);
    EXPECT_NEAR (container.smoothedMix, 1.0f, 0.01f);
    // Sample 3 of the left input is -0.75 + 3 * 0.043 = -0.621. An error of at most 0.01 there
    // needs x within about 0.008 of 1, which is stricter than the check above.
    EXPECT_NEAR (outLeft.values[3], inLeft.values[3], 0.01f) << "nearly settled at mix 1: the wet signal alone";
}

TEST_F (EffectSlotWithModules, ARecordNamingAKindWithoutAnEffectProcessLeavesTheSlotEmpty)
{
    // A voice module or another container cannot sit in a slot: the slot takes no state
    // for it, runs none of its functions and passes its input through. A kind this
    // engine has no functions for (12, a kind without code) is held and passes through
    // too. An effect whose Init is refused its memory (these globals have no delay
    // pool for the chorus's lines) gives its state back and leaves the slot empty.
    constexpr int kindWithoutCode = 12;
    struct Case { int kind; bool held; };
    // The one kind that is held comes last: its state stays taken after its turn and could
    // otherwise shift the free count of a following case.
    const Case cases[] { { ModuleKinds::stereoFilter, false }, { ModuleKinds::dualStereoFilter, false },
                         { ModuleKinds::effect, false }, { ModuleKinds::keyTrigg, false }, { ModuleKinds::chorus, false },
                         { kindWithoutCode, true } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.kind);
        const int stateClass = Catalogue()->GetModuleStateClass (c.kind);
        // Read before the set-up, so that the difference afterwards is this case's doing. For the
        // chorus, a state that is taken and then given back leaves the count unchanged.
        const int free = pools->GetFreeCount (stateClass);
        ClearOutputs();
        // At mix 1 the dry gain is 0, so input found at the output must come from the pass-through
        // and not from a dry share of the mix.
        SetRecord (c.kind, false, 1.0f);
        EXPECT_EQ (InitSlot(), 0);
        EXPECT_EQ (container.nested != nullptr, c.held);
        EXPECT_EQ (pools->GetFreeCount (stateClass), c.held ? free - 1 : free);
        RunBlock();
        EXPECT_TRUE (OutputsAreInputs());
    }
    EXPECT_FALSE (tables->errors.IsStopped());
}

TEST_F (EffectSlotWithModules, TheBeatRepeaterPassesTheMasterSignalThrough)
{
    // In a slot, and as the kernel runs it on the master pair (its own outputs).
    SetRecord (ModuleKinds::beatRepeater, false, 1.0f);
    ASSERT_EQ (InitSlot(), 0);
    ASSERT_NE (container.nested, nullptr);
    ModuleSlot& repeater = *container.nested;
    EXPECT_TRUE (repeater.IsAttached());
    PortBuffer* inputs[] { &inLeft, &inRight };
    // Calls the nested module without its container. The result still lands in the fixture's
    // output buffers, which shows that the nested state was given the container's outputs.
    ModuleDispatch::ProcessEffect (repeater, inputs, frames);
    EXPECT_TRUE (OutputsAreInputs());

    // In place: output buffers that are the input buffers stay as they are.
    PortBuffer* same[] { &outLeft, &outRight };
    // Relies on the call above having left the input ramps in the output buffers; unchanged
    // contents therefore still match the inputs.
    ModuleDispatch::ProcessEffect (repeater, same, frames);
    EXPECT_TRUE (OutputsAreInputs());
}

//==============================================================================
namespace
{
// A Bypass state held by value and attached to its own record at voice 3, with no container and no
// pool. The tables are a base class so that the globals exist before the constructor uses them.
struct BypassRig : EngineTables
{
    BypassState state {};
    ModuleInstanceStorage<64> record;
    PortBuffer left { PortBuffer::layoutBlock }, right { PortBuffer::layoutBlock };

    BypassRig()
    {
        state.Init (BypassModule::kind, globals.get());
        // Bound after Init, because Init points a state's outputs at the shared silent buffers.
        state.SetOutput (0, &left);
        state.SetOutput (1, &right);
        EXPECT_EQ (ModuleInit (state, BypassModule::kind, &record.header, 3, *globals), 0);
    }
};
} // namespace

TEST (BypassModule, TheEffectProcessScalesEachChannelByItsLevel)
{
    BypassRig rig;
    EXPECT_TRUE (rig.state.IsAttached());
    EXPECT_EQ (rig.state.GetVoice(), 3);
    PortBuffer inLeft { PortBuffer::layoutBlock }, inRight { PortBuffer::layoutBlock };
    Fill (inLeft, 0.1f, 0.01f);
    Fill (inRight, -0.3f, 0.02f);
    EffectInputPair pair { inLeft.values, inRight.values };
    // The two levels differ, so exchanged channels would fail, and both are powers of two, so the
    // products are exact.
    BypassModule::ProcessEffect (rig.state, pair, EffectLevels { 0.5f, 2.0f }, frames);
    for (int i = 0; i < frames; ++i)
    {
        ASSERT_EQ (rig.left.values[i], inLeft.values[i] * 0.5f);
        ASSERT_EQ (rig.right.values[i], inRight.values[i] * 2.0f);
    }

    // Without an output (or with the shared silence as one) the engine stops.
    rig.state.SetOutput (1, SilentAudioBuffer());
    BypassModule::ProcessEffect (rig.state, pair, EffectLevels(), frames);
    ASSERT_TRUE (rig.errors.IsStopped());
    EXPECT_EQ (rig.errors.GetFirstCode(), 48);
    EXPECT_EQ (rig.errors.GetSecondCode(), 14);
    // The shared silence is read by every unconnected audio input, so the refused call must not
    // have written a single sample into it.
    for (float x : SilentAudioBuffer()->values)
        ASSERT_EQ (x, 0.0f);
}

TEST (BypassModule, TheVoicePathCopiesEachConnectedInputToItsOutput)
{
    BypassRig rig;
    PortBuffer first { PortBuffer::layoutBlock }, second { PortBuffer::layoutBlock }, third { PortBuffer::layoutBlock };
    Fill (first, 1.0f, 1.0f);
    Fill (second, 100.0f, 1.0f);
    Fill (third, -5.0f, -1.0f);
    // The amounts are left unset, yet the copies below must be exact: this path does not scale by
    // the connection amount.
    ModuleConnectionEntry entries[3] {};
    PortBuffer* sources[] { &first, &second, &third };

    // Input 0 has two connections (the first is copied); input 1's source follows them.
    uint8_t counts[] { 2, 1 };
    // The sources form one flat list ordered by input. With counts of 2 and 1, input 0 owns
    // entries 0 and 1 and input 1 starts at entry 2, so the right output receives the third buffer
    // and the second is not used.
    ModuleProcessVoice (rig.state, entries, sources, counts);
    EXPECT_EQ (std::memcmp (rig.left.values, first.values, sizeof (first.values)), 0);
    EXPECT_EQ (std::memcmp (rig.right.values, third.values, sizeof (third.values)), 0);

    // An unconnected input leaves its output alone; no count list, nothing at all.
    Fill (rig.right, 7.0f, 0.0f);
    uint8_t leftOnly[] { 1, 0 };
    PortBuffer* leftSources[] { &second };
    ModuleProcessVoice (rig.state, entries, leftSources, leftOnly);
    EXPECT_EQ (rig.left.values[4], 104.0f);
    EXPECT_EQ (rig.right.values[4], 7.0f);
    ModuleProcessVoice (rig.state, nullptr, nullptr, nullptr);
    EXPECT_EQ (rig.left.values[4], 104.0f);
    EXPECT_FALSE (rig.errors.IsStopped());
}

//==============================================================================
namespace
{
// The process is passed as a plain function pointer and cannot capture anything, so what it saw is
// kept here. Tests that count calls must reset the counter first.
EffectInputPair seenPair;
EffectLevels seenLevels;
int seenCalls = 0;

void RecordingProcess (ModuleSlot&, const EffectInputPair& pair, const EffectLevels& levels, int) noexcept
{
    seenPair = pair;
    seenLevels = levels;
    ++seenCalls;
}
} // namespace

TEST (EffectModule, TheVoicePathHandsTheFirstSourcesAndTheirAmounts)
{
    BypassRig rig;
    PortBuffer a { PortBuffer::layoutBlock }, b { PortBuffer::layoutBlock }, c { PortBuffer::layoutBlock };
    ModuleConnectionEntry entries[3] {};
    // Amounts are divided by 16256: 8128 gives 0.5, 16256 gives 1 and -4064 gives -0.25.
    entries[0].amount = 8128;
    entries[1].amount = 16256;
    entries[2].amount = -4064;
    PortBuffer* sources[] { &a, &b, &c };

    struct Case { uint8_t counts[2]; const float* left; const float* right; float leftLevel; float rightLevel; };
    const Case cases[] {
        { { 2, 1 }, a.values, c.values, 0.5f, -0.25f },
        { { 0, 1 }, SilentSamples(), a.values, 0.0f, 0.5f },
        { { 1, 0 }, a.values, SilentSamples(), 0.5f, 0.0f },
    };
    for (const Case& k : cases)
    {
        seenCalls = 0;
        EffectModule::ProcessVoicePath (rig.state, entries, sources, k.counts, &RecordingProcess, true);
        ASSERT_EQ (seenCalls, 1);
        // These compare addresses, not samples: the process is handed the source buffer's own
        // values, without a copy.
        EXPECT_EQ (seenPair.left, k.left);
        EXPECT_EQ (seenPair.right, k.right);
        EXPECT_FLOAT_EQ (seenLevels.left, k.leftLevel);
        EXPECT_FLOAT_EQ (seenLevels.right, k.rightLevel);
    }

    // A kind that reads no levels gets the neutral ones.
    const uint8_t counts[] { 1, 1 };
    EffectModule::ProcessVoicePath (rig.state, entries, sources, counts, &RecordingProcess, false);
    // Entry 0 still holds 8128, so a level of 1 rather than 0.5 shows that the amount was not
    // consulted.
    EXPECT_EQ (seenLevels.left, 1.0f);

    // Without connection counts the outputs are cleared and the process does not run.
    seenCalls = 0;
    Fill (rig.left, 1.0f, 0.0f);
    EffectModule::ProcessVoicePath (rig.state, entries, sources, nullptr, &RecordingProcess, true);
    EXPECT_EQ (seenCalls, 0);
    EXPECT_EQ (rig.left.values[9], 0.0f);
}

TEST (EffectModule, ANestedEffectReadsItsValuesFromTheContainersRecord)
{
    EngineTables tables;
    ModuleInstanceStorage<256> record;
    // Each word stores its own index, so a value read back tells which word it came from. Indices
    // for which the record returns no word are skipped.
    for (int word = 6; word < 6 + 64; ++word)
        if (uint32_t* bits = record.header.GetRecordWord (word))
            *bits = (uint32_t) word;

    BypassState effect {};
    effect.Init (BypassModule::kind, tables.globals.get());
    effect.Attach (&record.header, 0, BypassModule::kind, tables.globals.get());

    record.header.kind = (uint8_t) BypassModule::kind;
    EXPECT_EQ (EffectModule::GetValues (effect).GetBits (7), 7u) << "its own record";

    // Only the kind in the record's header changes, without attaching again, so GetValues has to
    // decide at each call whether the words are the effect's own or nested in a container.
    record.header.kind = (uint8_t) EffectSlot::effectKind;
    const ModuleStateWords nested = EffectModule::GetValues (effect);
    EXPECT_EQ (nested.GetBits (6), 16u) << "nested word n is container word n + 10";
    EXPECT_EQ (nested.GetBits (20), 30u);

    // An effect without a record yields an empty set of words instead of reading through the null
    // pointer.
    effect.record = nullptr;
    EXPECT_TRUE (EffectModule::GetValues (effect).IsEmpty());
}

//==============================================================================
TEST (SourceModules, KeyTriggKeepsItsFirstValueAndLowersItsTriggerOnRelease)
{
    EngineTables tables;
    ModuleInstanceStorage<64> record;
    *record.header.GetRecordWord (6) = 0x12345678u;
    // The raw word is kept bit for bit as the first value; 0x12345678 makes any conversion
    // visible.
    KeyTriggState state {};
    state.Init (KeyTriggModule::kind, tables.globals.get());
    EXPECT_EQ (state.GetOutput (0), SilentControlBuffer()) << "an unconnected trigger reads the silent control buffer";
    ASSERT_EQ (ModuleInit (state, KeyTriggModule::kind, &record.header, 0, *tables.globals), 0);
    EXPECT_EQ (state.firstValue, 0x12345678u);

    ModuleRelease (state);  // must leave the shared silent buffer alone
    EXPECT_EQ (SilentControlBuffer()->values[0], 0.0f);

    PortBuffer trigger { PortBuffer::layoutFourValues };
    trigger.values[0] = 1.0f;
    ModuleInit (state, KeyTriggModule::kind, &record.header, 0, *tables.globals);
    // Bound only after the second set-up, so that the trigger falling from 1 to 0 can only be the
    // work of the release call.
    state.SetOutput (0, &trigger);
    tables.dispatch.Find (KeyTriggModule::kind)->release (state);
    EXPECT_EQ (trigger.values[0], 0.0f);
}

TEST (SourceModules, ProgInputsStartsEveryRegisteredVoiceWithoutSignal)
{
    EngineTables tables;
    // The globals work on these arrays directly, so they must outlive the calls below. The 0.3
    // marks the entries that the set-up did not touch.
    float current[KernelGlobals::voiceCount], target[KernelGlobals::voiceCount];
    std::fill (std::begin (current), std::end (current), 0.3f);
    std::fill (std::begin (target), std::end (target), 0.3f);
    tables.globals->SetPressureTables (current, target);
    tables.globals->registeredVoiceCount = 10;

    ModuleInstanceStorage<64> record;
    ProgInputsState state {};
    state.Init (ProgInputsModule::kind, tables.globals.get());
    PortBuffer pressure { PortBuffer::layoutFourValues };
    state.SetOutput (1, &pressure);
    // A leftover count, to show that the set-up resets it.
    state.counters[0] = 5;
    ASSERT_EQ (ModuleInit (state, ProgInputsModule::kind, &record.header, 0, *tables.globals), 0);

    for (int v = 0; v < KernelGlobals::voiceCount; ++v)
    {
        EXPECT_EQ (current[v], v < 10 ? -0.5f : 0.3f) << v;
        EXPECT_EQ (target[v], v < 10 ? -0.5f : 0.3f) << v;
    }
    EXPECT_EQ (pressure.values[0], -0.5f);
    EXPECT_EQ (SilentControlBuffer()->values[0], 0.0f) << "the unconnected outputs are left alone";
    for (float held : state.heldValues)
        EXPECT_EQ (held, -0.5f);
    EXPECT_EQ (state.counters[0], 0);

    // A voice count beyond the tables is held to them.
    tables.globals->registeredVoiceCount = 1000;
    ModuleInit (state, ProgInputsModule::kind, &record.header, 0, *tables.globals);
    // Voice 15 was past the registered 10 in the first run and kept 0.3; now it is started too,
    // while writes stay inside the arrays.
    EXPECT_EQ (current[15], -0.5f);
}
