/*
 * Exercises a module's slot from binding to release, together with the instance numbering and
 * connection words that feed it. A slot is given its kind with Init, bound to a voice with Attach,
 * handed output buffers, asked for modulation sums and gate edges, and finally emptied by
 * ModuleRelease. The fixture supplies what the slot reaches through KernelGlobals: the catalogue,
 * the dispatch table, the buffer pool and the error record. Init has to come before Attach, and
 * the kinds have to be registered before either. The tests at both ends need no slot: they check
 * how level, kind and number map to an instance, and how eight stored words become one packed
 * connection and back.
 */
#include "TestModuleCatalogue.h"

#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/kernel/ModuleConnection.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/ModuleSlot.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/runtime/PortBufferPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
const auto& catalogue = vexel_test::TestModuleCatalogue::Get();

struct KeyboardState : ModuleSlot
{
    // The port table comes directly behind the ModuleSlot base and has one pointer for each output
    // of kind 2. Its length has to match the output count the slot reports, which is 10 here.
    PortBuffer* ports[10];
};

struct FilterState : ModuleSlot
{
    PortBuffer* ports[1];
    // Counts the calls of the release function, so a test can tell one call from none or two. It
    // is part of sizeof (FilterState) and so of the registered state size.
    int released = 0;
};

// The downcast holds because this function is registered for kind 4 alone, and the tests here use
// kind 4 with FilterState objects. Registering it for another state type would make it write past
// that object.
void ReleaseFilter (ModuleSlot& slot) { ++static_cast<FilterState&> (slot).released; }

// globals keeps plain pointers to the other members, so these must live as long as a slot uses it.
// Kinds 2 and 4 are the ones registered; other kinds stay unknown to the dispatch table, which the
// test with kind 6 relies on.
class ModuleSlotTest : public ::testing::Test
{
protected:
    std::unique_ptr<KernelGlobals> globals = std::make_unique<KernelGlobals>();
    ModuleDispatchTable dispatch;
    std::unique_ptr<PortBufferPool> pool = std::make_unique<PortBufferPool>();
    EngineFatalError errors;

    void SetUp() override
    {
        globals->catalogue = &catalogue;
        globals->dispatch = &dispatch;
        globals->portPool = pool.get();
        globals->fatalError = &errors;
        ModuleKindFunctions keyboard;
        keyboard.stateSize = sizeof (KeyboardState);
        // ASSERT stops SetUp at a refused registration, and the test body is then not run against
        // a half-filled table.
        ASSERT_TRUE (dispatch.Register (2, keyboard, &catalogue));
        ModuleKindFunctions filter;
        filter.stateSize = sizeof (FilterState);
        filter.release = &ReleaseFilter;
        ASSERT_TRUE (dispatch.Register (4, filter, &catalogue));
    }

    static ModuleConnectionEntry Connection (int sourceInstance, int sourcePort, int mode, int destination, int16_t amount)
    {
        ModuleConnectionEntry entry;
        // The shifts leave seven bits for the source instance (4 to 10), four for the source port
        // (11 to 14) and two for the mode (15 and 16), with the destination from bit 17 up. For
        // instance 8 into instance 10, that adds 8 << 4 = 128 and 10 << 17 = 1310720. Nothing is
        // masked, so an argument too large for its field would spill into the next one. The low
        // four bits stay zero.
        entry.word = ((uint32_t) sourceInstance << 4) | ((uint32_t) sourcePort << 11) | ((uint32_t) mode << 15) | ((uint32_t) destination << 17);
        entry.amount = amount;
        return entry;
    }
};
} // namespace

TEST (ModuleInstanceIndexTest, MapsLevelKindAndNumberToTheInstanceList)
{
    struct Case { int level; int kind; int number; int instance; };
    // number counts from 0 within one kind on one level, and -1 means that there is no such
    // instance. The same kind has separate instances per level: kind 74 number 0 is instance 40 on
    // level 0 and 1172 on level 2. The rows pair last valid numbers with the first one past them,
    // such as 1023 and 1024 for kind 100.
    const Case cases[] = {
        { 0, 3, 9, -1 },       // Oscillators are 1..9: number 9 would be the first Filter
        { 0, 3, 0, 1 },
        { 1, 100, 1023, 1079 },
        { 1, 100, 1024, -1 },
        { 2, 49, 3, 1167 },
        { 1, 49, 1, 50 },
        { 0, 47, 0, -1 },      // ProgInputs only on level 1
        { 1, 47, 0, 48 },
        { 2, 74, 0, 1172 },
        { 0, 74, 0, 40 },
        { 2, 87, 0, 1174 },
        { 2, 87, 1, -1 },
        { 0, 2, -1, -1 },
        { 0, 120, 0, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (GetModuleInstanceIndex (catalogue, c.level, c.kind, c.number), c.instance)
            << c.level << "/" << c.kind << "/" << c.number;
    // Level 0, kind 3, number 0 is instance 1 in the test catalogue, so the -1 here comes from the
    // empty catalogue and not from a bad argument.
    EXPECT_EQ (GetModuleInstanceIndex (EmptyModuleCatalogue::Get(), 0, 3, 0), -1);
}

TEST_F (ModuleSlotTest, InitPointsModulationPortsAtSilenceAndLeavesAudioPortsEmpty)
{
    KeyboardState keyboard;
    keyboard.Init (2, globals.get());
    // The kind lies from bit 16 up in slotWord and the sixteen bits below start at zero, so kind 2
    // gives 2 << 16 = 131072.
    EXPECT_EQ (keyboard.slotWord, 2u << 16);
    ASSERT_EQ (keyboard.outputCount, 10);
    for (int port = 0; port < 10; ++port)
        EXPECT_EQ (keyboard.GetOutput (port), SilentControlBuffer()) << port;
    // GetOutput checks its index at both ends: with ten outputs, 10 and -1 give null instead of
    // reading beside the table.
    EXPECT_EQ (keyboard.GetOutput (10), nullptr);
    EXPECT_EQ (keyboard.GetOutput (-1), nullptr);

    FilterState filter;
    filter.Init (4, globals.get());
    EXPECT_EQ (filter.GetOutput (0), nullptr) << "an Audio port has no buffer until a connection needs one";

    // Kind 6 was not registered in SetUp. Such a slot has no output table, so SetOutput has
    // nowhere to store the buffer and reports false.
    ModuleSlot unregistered;
    unregistered.Init (6, globals.get());
    EXPECT_EQ (unregistered.GetOutputTable(), nullptr);
    EXPECT_FALSE (unregistered.SetOutput (0, SilentAudioBuffer()));
}

TEST_F (ModuleSlotTest, AttachWritesVoiceAndKindAndMarksTheInstance)
{
    FilterState filter;
    filter.Init (4, globals.get());
    ModuleInstanceStorage<16> record;
    // Set before Attach on purpose of order: the later check for 3 shows that Attach writes voice
    // and kind into the slot without wiping the mode byte.
    filter.SetModeByte (3);
    filter.Attach (&record.header, 9, 4, globals.get());
    EXPECT_TRUE (filter.IsAttached());
    EXPECT_EQ (filter.GetVoice(), 9);
    EXPECT_EQ (filter.GetKind(), 4);
    EXPECT_EQ (filter.GetModeByte(), 3);
    EXPECT_EQ (filter.record, &record.header);

    PortBuffer* buffer = pool->Allocate (true);
    // A base other than 0.5 is written first, so that the 0.5 found after the second Attach can
    // come from that call alone. The buffer has to be in the port table and keepStateFlag set
    // before it.
    buffer->baseValue = 0.0f;
    filter.SetOutput (0, buffer);
    filter.flags = ModuleSlot::keepStateFlag;
    filter.Attach (&record.header, 9, 4, globals.get());
    EXPECT_EQ (buffer->baseValue, 0.5f) << "keeping state rebinds its buffers with base 0.5";
}

TEST_F (ModuleSlotTest, ReleaseReturnsPoolBuffersAndLeavesTheSilentOnesAlone)
{
    FilterState filter;
    filter.Init (4, globals.get());
    filter.Attach (nullptr, 0, 4, globals.get());
    PortBuffer* buffer = pool->Allocate (true);
    filter.SetOutput (0, buffer);
    // Read after the buffer was taken, so a correct release raises it by exactly one.
    const int free = pool->GetFreeCount (true);

    ModuleRelease (filter);
    EXPECT_EQ (filter.released, 1);
    EXPECT_EQ (pool->GetFreeCount (true), free + 1);
    EXPECT_EQ (filter.GetOutput (0), nullptr);
    // Back to the word that Init writes: the kind survives the release, while voice, mode and
    // attached state are cleared.
    EXPECT_EQ (filter.slotWord, 4u << 16);
    EXPECT_EQ (filter.flags, 0u);

    KeyboardState keyboard;
    keyboard.Init (2, globals.get());
    keyboard.Attach (nullptr, 0, 2, globals.get());
    // Kind 2 was registered without a release function, so this also covers a release that has no
    // hook to call. Its ports go on pointing at the shared silent buffer, whereas the Filter's
    // audio port went back to null. Both free counts stay as they were, since a silent buffer must
    // not enter a free list.
    ModuleRelease (keyboard);
    EXPECT_EQ (keyboard.GetOutput (3), SilentControlBuffer());
    EXPECT_FALSE (SilentControlBuffer()->IsOnFreeList());
    EXPECT_EQ (pool->GetFreeCount (true), free + 1);
    EXPECT_EQ (pool->GetFreeCount (false), PortBufferPool::controlBufferCount);
}

TEST_F (ModuleSlotTest, ModulationSumsFollowTheConnectionMode)
{
    PortBuffer control { (uint16_t) (PortBuffer::layoutFourValues | PortBuffer::poolFlag) };
    for (int q = 0; q < 4; ++q)
        control.values[q] = 0.25f;
    control.baseValue = 0.5f;

    // An amount of 16256 acts as a factor of 1 and -8128 as -0.5. With the values at 0.25 and the
    // base at 0.5, the last row is (0.25 + 0.5) * -0.5 = -0.375, and the row without base is 0.25
    // * 1.
    struct Case { int mode; int16_t amount; float expected; };
    const Case cases[] = {
        { ModuleConnectionEntry::modeInverted, 16256, 0.25f },
        { ModuleConnectionEntry::modeWithBase, 16256, 0.75f },
        { ModuleConnectionEntry::modeWithoutBase, 16256, 0.25f },
        { ModuleConnectionEntry::modeWithBase, -8128, -0.375f },
    };
    FilterState filter;
    filter.Init (4, globals.get());
    filter.Attach (nullptr, 0, 4, globals.get());
    for (const auto& c : cases)
    {
        const ModuleConnectionEntry entry = Connection (8, 0, c.mode, 10, c.amount);
        PortBuffer* sources[] = { &control };
        const uint8_t counts[] = { 1 };
        float accumulators[1][4];
        EXPECT_EQ (filter.SumModulationInputs (&entry, sources, counts, 1, accumulators), 1);
        for (int q = 0; q < 4; ++q)
            EXPECT_FLOAT_EQ (accumulators[0][q], c.expected) << "mode " << c.mode << " amount " << c.amount;
    }
}

TEST_F (ModuleSlotTest, ModulationReadsAudioAsQuarterMeansInputByInput)
{
    PortBuffer audio { (uint16_t) (PortBuffer::layoutBlock | PortBuffer::poolFlag) };
    // The integer division gives steps of eight frames: 0.0, 0.1, 0.2 and 0.3. Each quarter is
    // constant, so its mean is the step itself.
    for (int i = 0; i < 32; ++i)
        audio.values[i] = (float) (i / 8) * 0.1f;
    PortBuffer control { (uint16_t) (PortBuffer::layoutFourValues | PortBuffer::poolFlag) };

    const ModuleConnectionEntry entries[] = {
        Connection (1, 0, ModuleConnectionEntry::modeWithoutBase, 10, 16256),
        Connection (2, 0, ModuleConnectionEntry::modeWithoutBase, 10, 16256),
        Connection (22, 0, ModuleConnectionEntry::modeWithBase, 10, 16256),
    };
    PortBuffer* sources[] = { &audio, &audio, &control };
    // counts has one element per input and shares out the entries in order: input 0 takes the
    // first two, input 1 none, input 2 the third. sources runs parallel to entries. Quarter 3 of
    // input 0 is therefore 2 * 0.3 = 0.6, and input 2 gets its 0.5 purely from the control
    // buffer's base, since its values are zero.
    const uint8_t counts[] = { 2, 0, 1 };
    float accumulators[3][4];
    FilterState filter;
    filter.Init (4, globals.get());
    filter.Attach (nullptr, 0, 4, globals.get());
    EXPECT_EQ (filter.SumModulationInputs (entries, sources, counts, 3, accumulators), 3);
    for (int q = 0; q < 4; ++q)
    {
        EXPECT_FLOAT_EQ (accumulators[0][q], 2.0f * (float) q * 0.1f);
        EXPECT_EQ (accumulators[1][q], 0.0f);
        EXPECT_FLOAT_EQ (accumulators[2][q], 0.5f);
    }
    // Without a count table no entry can be assigned to an input, and the call returns 0 instead
    // of 3.
    EXPECT_EQ (filter.SumModulationInputs (entries, sources, nullptr, 3, accumulators), 0);
    EXPECT_EQ (accumulators[0][0], 0.0f);
}

TEST_F (ModuleSlotTest, TheProgramsPressureInputAddsTheVoicesPressure)
{
    float current[16] {};
    float target[16] {};
    // The tables are indexed by voice, and the slot below is attached to voice 3. The port buffer
    // adds nothing, as its values and base are both zero, so the expected 0.125 is this element
    // times a factor of 1.
    current[3] = 0.125f;
    globals->SetPressureTables (current, target);
    PortBuffer pressure { (uint16_t) (PortBuffer::layoutFourValues | PortBuffer::poolFlag) };
    pressure.baseValue = 0.0f;

    FilterState filter;  // instance 10 is a voice-level Filter
    filter.Init (4, globals.get());
    filter.Attach (nullptr, 3, 4, globals.get());
    const ModuleConnectionEntry entry = Connection (ModuleSlot::progInputsInstance, ModuleSlot::pressurePort,
                                                    ModuleConnectionEntry::modeWithBase, 10, 16256);
    PortBuffer* sources[] = { &pressure };
    const uint8_t counts[] = { 1 };
    float accumulators[1][4];
    filter.SumModulationInputs (&entry, sources, counts, 1, accumulators);
    EXPECT_FLOAT_EQ (accumulators[0][0], 0.125f);
}

TEST_F (ModuleSlotTest, GateEdgesAreReportedOncePerChange)
{
    PortBuffer high { PortBuffer::layoutFourValues };
    // A 1.0 in the first value is enough for an input to count as high; the other three stay at
    // zero.
    high.values[0] = 1.0f;
    PortBuffer low { PortBuffer::layoutFourValues };
    FilterState filter;
    filter.Init (4, globals.get());
    filter.Attach (nullptr, 0, 4, globals.get());

    // A newly attached slot remembers a low gate, so the first call with no inputs is already a
    // rise. The second call sees the same state again and reports nothing.
    EXPECT_EQ (filter.DetectGate (nullptr, 0), ModuleSlot::risingGateEdge) << "no inputs: all high";
    EXPECT_EQ (filter.DetectGate (nullptr, 0), ModuleSlot::noGateEdge);

    FilterState gated;
    gated.Init (4, globals.get());
    gated.Attach (nullptr, 0, 4, globals.get());
    PortBuffer* one[] = { &low, &low };
    PortBuffer* some[] = { &high, &low };
    PortBuffer* all[] = { &high, &high };
    // The slot remembers one of three states, none high, some high or all high, and compares the
    // new one with it. A step up is a rising edge and a step down a falling one, so going from
    // none through some to all gives two rises. The order of these calls matters, because each
    // starts from the state the last one left.
    EXPECT_EQ (gated.DetectGate (one, 2), ModuleSlot::noGateEdge);
    EXPECT_EQ (gated.DetectGate (some, 2), ModuleSlot::risingGateEdge);
    EXPECT_EQ (gated.DetectGate (all, 2), ModuleSlot::risingGateEdge) << "all inputs high is an edge of its own";
    EXPECT_EQ (gated.DetectGate (all, 2), ModuleSlot::noGateEdge);
    EXPECT_EQ (gated.DetectGate (some, 2), ModuleSlot::fallingGateEdge);
    EXPECT_EQ (gated.DetectGate (one, 2), ModuleSlot::fallingGateEdge);

    PortBuffer* missing[] = { &high, nullptr };
    // A null input is recorded as a fatal error with the codes 22 and 14, and the call still
    // returns no edge.
    EXPECT_EQ (gated.DetectGate (missing, 2), ModuleSlot::noGateEdge);
    EXPECT_EQ (errors.GetFirstCode(), 22);
    EXPECT_EQ (errors.GetSecondCode(), 14);
}

// Round trip between the eight stored words and the packed entry. In the second and fifth word the
// low byte is the kind and the high byte the number, so 0x0106 is kind 6 number 1, which resolves
// to instance 15. The sixth word, 0x0203, holds sub-index 2 above port 3.
TEST (ModuleConnectionTest, StoredConnectionsDecodeToTheirInstancesAndBack)
{
    // Envelope 2 (instance 15), port 0, inverted, into Vca 1 (instance 20) input 3, sub-index 2.
    const int16_t stored[8] = {
        (int16_t) 0x0001, (int16_t) 0x0106, (int16_t) 0x0000, (int16_t) 0x0002,
        (int16_t) 0x0007, (int16_t) 0x0203, (int16_t) 12000, (int16_t) -5,
    };
    ModuleConnectionEntry entry;
    ASSERT_EQ (ModuleConnection::Decode (stored, catalogue, entry), 0);
    EXPECT_EQ (entry.GetSourceInstance(), 15);
    EXPECT_EQ (entry.GetDestinationInstance(), 20);
    EXPECT_EQ (entry.GetDestinationPort(), 3);
    EXPECT_EQ (entry.GetMode(), ModuleConnectionEntry::modeInverted);
    EXPECT_EQ ((entry.word >> 3) & 1u, 1u) << "flag";
    EXPECT_EQ (entry.word >> 28, 2u) << "sub-index";
    EXPECT_EQ (entry.amount, 12000);
    EXPECT_EQ (entry.secondValue, -5);

    int16_t back[8];
    ModuleConnection::Encode (entry, catalogue, back);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (back[i], stored[i]) << "word " << i;

    struct Edit { int word; int16_t value; };
    struct Case { const char* name; std::vector<Edit> edits; };
    // Each case changes the valid record in the words listed and must be refused. 0x002F is kind
    // 47, which has no instance on level 0. 0x4864 is kind 100 number 72; with number 1023 at
    // instance 1079, that is instance 128, one more than the seven-bit source field can hold.
    const Case cases[] = {
        { "an eleventh Oscillator as source", { { 1, (int16_t) 0x0A03 } } },
        { "a ProgInputs on the voice level", { { 3, (int16_t) 0x0000 }, { 4, (int16_t) 0x002F } } },
        { "a Sample, past instance 127", { { 0, (int16_t) 0x0101 }, { 1, (int16_t) 0x4864 } } },
    };
    for (const auto& c : cases)
    {
        int16_t broken[8];
        std::copy (stored, stored + 8, broken);
        for (const Edit& edit : c.edits)
            broken[edit.word] = edit.value;
        // Decode reports a refusal with a negative value and leaves the caller's entry alone, so
        // the word still has its initial zero.
        ModuleConnectionEntry untouched;
        EXPECT_LT (ModuleConnection::Decode (broken, catalogue, untouched), 0) << c.name;
        EXPECT_EQ (untouched.word, 0u) << c.name;
    }
}
