/*
 * Tests a table of up to 80 module connections that is kept sorted by a packed key, together with
 * the module order and counts derived from it. Edits go in by endpoints, where the table finds the
 * index, or by index, where a second table repeats an edit already placed by the first. After an
 * edit the order is worked out again, and a caller can pass a remap array to learn where each
 * module moved. The entries can live in an array the caller attaches, and stored records are
 * collected as pending until a last chunk commits them into such an array. The helpers at the top
 * hide the long argument lists and turn the table's state into vectors that compare in one line.
 */
#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/modules/connections/ConnectionRecord.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/modules/connections/ModuleManager.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKindTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
/** The signal class the editor side fills in: the source output's port kind. */
int SignalClassOf (int source, int port)
{
    // Value-initialised so that the class is defined even if the lookup should leave it unset.
    PortKind kind {};
    ModuleKindTable::GetOutputPortKind (ModuleInstanceTable::GetKind (source), port, kind);
    return (int) kind;
}

// Returns what AddConnection returns: the index where the connection was inserted, or -1 when it
// was refused. The sub-index stands between the source and the destination in the call below but
// comes last here, so that most tests can leave it out.
int Add (ConnectionManager& table, int source, int sourcePort, int destination, int destinationPort,
         int amount = ConnectionWord::fullAmount, int subIndex = 0)
{
    return table.AddConnection (SignalClassOf (source, sourcePort), source, sourcePort, subIndex, destination,
                                destinationPort, amount, 0, 0);
}

std::vector<int> Order (const ConnectionManager& table)
{
    // Copies the order, so a result taken before an edit does not change with the table.
    return std::vector<int> (table.GetOrder(), table.GetOrder() + table.GetTotalOrdered());
}

std::vector<uint32_t> Keys (const ConnectionManager& table)
{
    std::vector<uint32_t> keys;
    for (int i = 0; i < table.GetConnectionCount(); ++i)
        keys.push_back (ConnectionWord::GetKey (table.GetEntries()[i]));
    return keys;
}

/** 80 distinct connections: Oscillators 1 to 9, both outputs, into the inputs of the two insert effects. */
std::vector<std::array<int, 4>> EightyConnections()
{
    std::vector<std::array<int, 4>> list;
    // One source gives 2 ports x 2 destinations x 10 inputs = 40 connections, so the list is full
    // after sources 1 and 2. Each loop tests the size again because leaving the innermost one
    // would not stop the others.
    for (int source = 1; source <= 9 && list.size() < 80; ++source)
        for (int port = 0; port < 2 && list.size() < 80; ++port)
            for (int destination = 49; destination <= 50 && list.size() < 80; ++destination)
                for (int input = 0; input < 10 && list.size() < 80; ++input)
                    list.push_back ({ source, port, destination, input });
    return list;
}

// These are indexes into one numbering shared by all kinds, so the second module of a kind is the
// first one's index plus one, as with vca1 and vca2. The tests rely on the values too, since
// connections sort by destination index first.
constexpr int keyboard = 0, oscillator1 = 1, oscillator2 = 2, filter1 = 10, envelope1 = 14, vca1 = 20, vca2 = 21,
              lfo1 = 22, progInputs = 48, effect1 = 49;
} // namespace

TEST (ConnectionManager, StartsEmptyWithEffectModeOne)
{
    int owner = 0;
    ModuleManager table (&owner);
    EXPECT_EQ (table.GetOwner(), &owner);
    EXPECT_EQ (table.GetConnectionCount(), 0);
    EXPECT_EQ (table.GetEffectMode(), 1);
    EXPECT_EQ (table.GetTotalOrdered(), 0);
    // Position 0 is a real place in the order, so "not ordered" needs its own value; compare with
    // none, not with 0.
    EXPECT_EQ (table.GetOrderPosition (0), ConnectionManager::none);
    EXPECT_EQ (table.GetFirstConnection (1), ConnectionManager::none);
    EXPECT_EQ (table.GetRemapBuffer(), nullptr);

    table.SetChannelAndMode (0x1f, 1);
    EXPECT_EQ (table.GetTrackChannel(), 0xf) << "the channel is four bits";
    EXPECT_TRUE (table.IsModeOne());
    table.SetChannelAndMode (3, 0);
    EXPECT_EQ (table.GetEffectMode(), 0);
    EXPECT_FALSE (table.IsModeOne());
}

TEST (ConnectionManager, InsertsInKeyOrderAndEqualKeysGoBefore)
{
    // Keys compare destination first, then destination port, then source. Oscillator 2 into Vca 1
    // port 0 therefore lands after Oscillator 1 on the same port, and Envelope 1 comes after both
    // because it uses port 1, although all three share a destination.
    ConnectionManager table;
    EXPECT_EQ (Add (table, oscillator1, 0, vca1, 0), 0);
    EXPECT_EQ (Add (table, lfo1, 0, filter1, 1), 0) << "destination 10 sorts before 20";
    EXPECT_EQ (Add (table, oscillator2, 0, vca1, 0), 2);
    EXPECT_EQ (Add (table, envelope1, 0, vca1, 1), 3);
    EXPECT_EQ (Add (table, keyboard, 1, oscillator1, 0), 0);
    const auto keys = Keys (table);
    EXPECT_TRUE (std::is_sorted (keys.begin(), keys.end()));

    // Same ends again, another amount: it stands before the one already there.
    EXPECT_EQ (Add (table, oscillator2, 0, vca1, 0, 777), 3);
    // The amount is not part of the key, so two connections can have equal keys and differ only
    // here. Code that looks up by key cannot tell such a pair apart.
    EXPECT_EQ (table.GetEntries()[3].amount, 777);
    EXPECT_EQ (table.GetEntries()[4].amount, ConnectionWord::fullAmount);
    EXPECT_EQ (ConnectionWord::GetKey (table.GetEntries()[3]), ConnectionWord::GetKey (table.GetEntries()[4]));
    EXPECT_EQ (table.GetConnectionCount(), 6);
    EXPECT_EQ (ConnectionWord::GetFlag (table.GetEntries()[3].word), 0);
}

TEST (ConnectionManager, TheEightyFirstConnectionIsRefused)
{
    ConnectionManager table;
    for (const auto& c : EightyConnections())
        ASSERT_GE (Add (table, c[0], c[1], c[2], c[3]), 0);
    ASSERT_EQ (table.GetConnectionCount(), 80);
    const auto keys = Keys (table);

    EXPECT_EQ (Add (table, lfo1, 0, filter1, 1), -1);
    EXPECT_EQ (table.GetConnectionCount(), 80);
    EXPECT_EQ (Keys (table), keys);

    ConnectionEntry entry;
    // Filter 1 is index 10 and the table holds destinations 49 and 50, so position 0 is where this
    // entry would sort. The refusal below is therefore due to the count and not to a wrong index.
    MakeConnectionWord (entry, 3, lfo1, 0, 0, filter1, 1, 16256, 0, 0, 0);
    EXPECT_EQ (table.InsertConnectionAt (0, entry, nullptr), -1) << "the mirror copy cannot pass 80 either";
    EXPECT_EQ (table.GetConnectionCount(), 80);
}

TEST (ConnectionManager, ConnectionsNamingPortsTheirKindsLackAreRefused)
{
    struct Case { int source, sourcePort, destination, destinationPort; };
    const Case cases[] {
        { oscillator1, 2, vca1, 0 },     // an Oscillator has two outputs
        { oscillator1, 0, vca1, 4 },     // a Vca has four inputs
        { oscillator1, 0, keyboard, 0 }, // the Keyboard has no inputs
        { 47, 0, vca1, 0 },              // ProgramHeader has no outputs
        { 128, 0, vca1, 0 },             // past the 7-bit instance fields
        { oscillator1, 0, 200, 0 },
        { -1, 0, vca1, 0 },
        { oscillator1, -1, vca1, 0 },
        { oscillator1, 0, vca1, 16 },
    };
    ConnectionManager table;
    for (const Case& c : cases)
    {
        EXPECT_EQ (table.AddConnection (1, c.source, c.sourcePort, 0, c.destination, c.destinationPort, 16256, 0, 0), -1)
            << c.source << ":" << c.sourcePort << " -> " << c.destination << ":" << c.destinationPort;
        ConnectionEntry entry;
        MakeConnectionWord (entry, 1, c.source, c.sourcePort, 0, c.destination, c.destinationPort, 16256, 0, 0, 0);
        // The packed entry has seven bits for an instance and four for a destination port, so a
        // value outside those cannot be expressed in it. The first four cases fit and must be
        // refused by InsertConnectionAt as well; the other five are tested through AddConnection
        // alone, which sees the unpacked numbers.
        if (c.source >= 0 && c.source < 128 && c.destination < 128 && c.sourcePort >= 0 && c.destinationPort < 16)
        {
            EXPECT_EQ (table.InsertConnectionAt (0, entry, nullptr), -1);
        }
    }
    EXPECT_EQ (table.GetConnectionCount(), 0);
}

TEST (ConnectionManager, VcaFirstMetAsDestinationJoinsTheVcaGroup)
{
    // Sorted by destination, the sources are met as Keyboard, Vca 2, Oscillator 1, Envelope 1,
    // Oscillator 2. The expected order differs from that because modules are laid out group by
    // group.
    ConnectionManager table;
    Add (table, keyboard, 1, oscillator1, 0);
    Add (table, vca2, 0, filter1, 0);  // Vca 2 met first as a source (destination 10 sorts first)
    Add (table, oscillator1, 0, vca1, 0);
    Add (table, envelope1, 0, vca1, 1);
    Add (table, oscillator2, 0, vca2, 0);

    // Keyboard, Envelopes, the Vca group, then the other voice modules in the order met.
    EXPECT_EQ (Order (table), (std::vector<int> { keyboard, envelope1, vca1, vca2, oscillator1, oscillator2 }));
    EXPECT_EQ (table.GetKeyboardCount(), 1);
    EXPECT_EQ (table.GetEnvelopeCount(), 1);
    EXPECT_EQ (table.GetVcaCount(), 1) << "Vca 2 was filed as a source and is not counted again";
    // The mask has one bit set although two Vcas stand in the order, so neither it nor GetVcaCount
    // gives the length of the Vca group.
    EXPECT_EQ (table.GetVcaMask(), 1);
    EXPECT_EQ (table.GetVoiceCount(), 6);
    EXPECT_EQ (table.GetProgramCount(), 0);
    EXPECT_EQ (table.GetOrderPosition (vca2), 3);
    EXPECT_EQ (table.GetOrderPosition (filter1), ConnectionManager::none) << "only a destination: not ordered";
    EXPECT_FALSE (table.IsOrderTruncated());

    // Classes: Keyboard 3, Envelope 2, Vca 3 (twice), Oscillator 0 (twice).
    EXPECT_EQ (table.GetVoiceModulesPerClass (0), 2);
    EXPECT_EQ (table.GetVoiceModulesPerClass (2), 1);
    EXPECT_EQ (table.GetVoiceModulesPerClass (3), 3);
}

TEST (ConnectionManager, ProgramLevelSourcesFollowTheVoiceModules)
{
    ConnectionManager table;
    Add (table, progInputs, 0, oscillator1, 1);
    Add (table, oscillator1, 0, effect1, 0);
    Add (table, effect1, 0, vca1, 0);

    // Vca 1 is ordered although it is only a destination, which other modules are not. ProgInputs
    // comes before Effect 1 because its connection goes to Oscillator 1 and is met first.
    EXPECT_EQ (Order (table), (std::vector<int> { vca1, oscillator1, progInputs, effect1 }));
    EXPECT_EQ (table.GetVoiceCount(), 2);
    EXPECT_EQ (table.GetProgramCount(), 2);
    EXPECT_EQ (table.GetGlobalCount(), 0);
    EXPECT_EQ (table.GetProgramModulesPerClass (2), 1) << "ProgInputs";
    EXPECT_EQ (table.GetProgramModulesPerClass (1), 1) << "Effect";
    // Counted by the destination's level: Oscillator 1 and Vca 1 are voice level, while Effect 1
    // joins in the wider count on the next line.
    EXPECT_EQ (table.GetVoiceDestinationConnections(), 2);
    EXPECT_EQ (table.GetVoiceOrProgramConnections(), 3);
}

TEST (ConnectionManager, UsedOutputPortsCountOncePerPort)
{
    ConnectionManager table;
    // A new table starts in effect mode 1, which would add program audio outputs for the Vca and
    // hide the plain count of 0 expected below.
    table.SetChannelAndMode (0, 0);
    Add (table, oscillator1, 0, vca1, 0);
    Add (table, oscillator1, 0, filter1, 0);   // the same audio output again
    Add (table, envelope1, 0, vca1, 1);
    Add (table, envelope1, 0, filter1, 1);     // the same modulation output again
    Add (table, envelope1, 1, filter1, 2);     // the trig output is modulation too
    Add (table, oscillator2, 1, oscillator1, 3); // a sync output carries a buffer
    Add (table, progInputs, 0, filter1, 3);

    // The two audio outputs are Oscillator 1 port 0, used twice, and Oscillator 2 port 1. The two
    // modulation outputs are Envelope 1 ports 0 and 1, the first also used twice.
    EXPECT_EQ (table.GetVoiceAudioOutputs(), 2);
    EXPECT_EQ (table.GetVoiceModulationOutputs(), 2);
    EXPECT_EQ (table.GetProgramAudioOutputs(), 0);
    EXPECT_EQ (table.GetProgramModulationOutputs(), 1);

    // With effect mode 1 every Vca in the group adds two program audio outputs.
    table.SetChannelAndMode (0, 1);
    // Rebuild works the counts out again from the entries already in the table, here with the new
    // mode: one Vca gives 0 + 2 program audio outputs.
    table.Rebuild();
    EXPECT_EQ (table.GetVcaCount(), 1);
    EXPECT_EQ (table.GetProgramAudioOutputs(), 2);
}

TEST (ConnectionManager, FirstConnectionAndPerInputCounts)
{
    ConnectionManager table;
    Add (table, oscillator1, 0, vca1, 0);
    Add (table, lfo1, 0, filter1, 1);
    Add (table, envelope1, 0, filter1, 1);
    Add (table, oscillator2, 0, filter1, 0);
    Add (table, oscillator1, 0, effect1, 9);
    // Sorted: Filter 1 port 0, port 1 (x2), Vca 1 port 0, Effect 1 port 9.
    EXPECT_EQ (table.GetFirstConnection (filter1), 0);
    EXPECT_EQ (table.GetFirstConnection (vca1), 3);
    EXPECT_EQ (table.GetFirstConnection (effect1), 4);
    EXPECT_EQ (table.GetFirstConnection (oscillator1), ConnectionManager::none);

    // Inputs of all modules share one flat run of slots, with a module's inputs next to each
    // other: Filter 1 starts at 36, so its input 1 is slot 37, and Effect 1 input 9 at 182 puts
    // its input 0 at 173.
    EXPECT_EQ (table.GetConnectionsPerInput (36), 1) << "Filter 1 input 0";
    EXPECT_EQ (table.GetConnectionsPerInput (37), 2) << "Filter 1 input 1";
    EXPECT_EQ (table.GetConnectionsPerInput (38), 0);
    EXPECT_EQ (table.GetConnectionsPerInput (88), 1) << "Vca 1 input 0";
    EXPECT_EQ (table.GetConnectionsPerInput (182), 1) << "Effect 1 input 9";
    // The sum over all slots equals the number of connections, so none is missed or counted under
    // two inputs.
    int total = 0;
    for (int slot = 0; slot < ModuleInstanceTable::inputSlotCapacity; ++slot)
        total += table.GetConnectionsPerInput (slot);
    EXPECT_EQ (total, 5);
}

TEST (ConnectionManager, RemapAfterRemovalMarksTheDroppedModule)
{
    ConnectionManager table;
    Add (table, oscillator1, 0, vca1, 0);
    Add (table, oscillator2, 0, vca1, 0);
    Add (table, envelope1, 0, vca1, 1);
    ASSERT_EQ (Order (table), (std::vector<int> { envelope1, vca1, oscillator1, oscillator2 }));

    ConnectionManager::RemapTable remap;
    // Filled with a value that is neither none nor an expected result, so an element the table
    // fails to write shows up below.
    remap.fill (7);
    const int index = table.IndexOfEndpoints (oscillator1, 0, 0, vca1, 0);
    ASSERT_EQ (table.RemoveConnectionAt (index, &remap), index);
    // The table points at the caller's array and does not keep a copy.
    EXPECT_EQ (table.GetRemapBuffer(), &remap);
    EXPECT_EQ (Order (table), (std::vector<int> { envelope1, vca1, oscillator2 }));
    EXPECT_EQ (table.GetPreviousVoiceCount(), 4);
    EXPECT_EQ (table.GetVoiceCount(), 3);
    // The array is indexed by the old position and holds the new one: the old order of four
    // modules becomes 0, 1, none, 2. Elements past the old count are set to none as well.
    EXPECT_EQ (remap[0], 0);
    EXPECT_EQ (remap[1], 1);
    EXPECT_EQ (remap[2], ConnectionManager::none) << "Oscillator 1 left the order";
    EXPECT_EQ (remap[3], 2) << "Oscillator 2 moved from 3 to 2";
    EXPECT_TRUE (std::all_of (remap.begin() + 4, remap.end(), [] (uint8_t b) { return b == ConnectionManager::none; }));
    EXPECT_EQ (table.GetOrderPosition (oscillator1), ConnectionManager::none);

    // Inserting again moves the others up and records it.
    ConnectionEntry entry;
    MakeConnectionWord (entry, 1, oscillator1, 0, 0, vca1, 0, 16256, 0, 0, 0);
    ASSERT_EQ (table.InsertConnectionAt (0, entry, &remap), 0);
    EXPECT_EQ (Order (table), (std::vector<int> { envelope1, vca1, oscillator1, oscillator2 }));
    EXPECT_EQ (remap[0], 0);
    EXPECT_EQ (remap[1], 1);
    // Oscillator 2 was at 2 and is now at 3. Oscillator 1 is new and has no old position, so no
    // element mentions it, and element 3 is none because the old order had three modules.
    EXPECT_EQ (remap[2], 3);
    EXPECT_EQ (remap[3], ConnectionManager::none);
}

TEST (ConnectionManager, TheKernelCopyFollowsTheEditsByIndex)
{
    // The second table does no search of its own: it takes the index and the finished entry from
    // the first. This holds as long as both have seen the same edits in the same sequence, since
    // an index means nothing against a different table.
    ConnectionManager editor, kernel;
    ConnectionManager::RemapTable remap;
    const int edits[][4] { { oscillator1, 0, vca1, 0 },  { lfo1, 0, oscillator1, 0 }, { envelope1, 0, vca1, 1 },
                           { oscillator2, 0, filter1, 0 }, { filter1, 0, vca2, 0 },   { keyboard, 1, oscillator2, 0 },
                           { progInputs, 1, filter1, 1 } };
    for (const auto& e : edits)
    {
        // The indexes come out as 0, 0, 2, 1, 4, 1, 3, so later edits move entries that are
        // already in place.
        const int index = Add (editor, e[0], e[1], e[2], e[3]);
        ASSERT_GE (index, 0);
        ASSERT_EQ (kernel.InsertConnectionAt (index, editor.GetEntries()[index], &remap), index);
    }
    const int removed = editor.RemoveConnection (envelope1, 0, 0, vca1, 1);
    ASSERT_GE (removed, 0);
    ASSERT_EQ (kernel.RemoveConnectionAt (removed, &remap), removed);
    ASSERT_EQ (editor.SetConnectionAmount (lfo1, 0, 0, oscillator1, 0, 1000, 5, 2), 0);
    // Index 0 is what SetConnectionAmount returned: Lfo 1 into Oscillator 1 has the lowest
    // destination. The three setters together repeat that one call, which changed amount, second
    // value and mode.
    kernel.SetAmountAt (0, 1000);
    kernel.SetValue2At (0, 5);
    kernel.SetModeAt (0, 2);

    // Must come before the comparison, which reads as many entries from the second table as the
    // first one holds.
    ASSERT_EQ (editor.GetConnectionCount(), kernel.GetConnectionCount());
    EXPECT_TRUE (std::equal (editor.GetEntries(), editor.GetEntries() + editor.GetConnectionCount(), kernel.GetEntries()));
    EXPECT_EQ (Order (editor), Order (kernel));
    EXPECT_EQ (ConnectionWord::GetMode (kernel.GetEntries()[0].word), 2);
}

TEST (ConnectionManager, LookupsAndFieldSetters)
{
    ConnectionManager table;
    EXPECT_EQ (table.RemoveConnection (oscillator1, 0, 0, vca1, 0), -1) << "empty table";
    Add (table, oscillator1, 0, vca1, 0);
    Add (table, lfo1, 0, filter1, 1, 500, 2);

    const uint32_t key = ConnectionWord::MakeKey (lfo1, 0, 2, filter1, 1);
    ASSERT_NE (table.FindByKey (key), nullptr);
    EXPECT_EQ (table.FindByKey (key)->amount, 500);
    EXPECT_EQ (table.IndexOfKey (key), 0);
    EXPECT_EQ (table.IndexOfEndpoints (lfo1, 0, 2, filter1, 1), 0);
    EXPECT_EQ (table.IndexOfEndpoints (lfo1, 0, 0, filter1, 1), -1) << "the sub-index is part of the ends";
    EXPECT_EQ (table.FindByKey (ConnectionWord::MakeKey (lfo1, 0, 0, filter1, 1)), nullptr);
    // 22 + 128 = 150, whose low seven bits are 22 again. The range has to be checked before the
    // key is packed, or this lookup would find Lfo 1.
    EXPECT_EQ (table.IndexOfEndpoints (lfo1 + 128, 0, 2, filter1, 1), -1) << "not masked onto instance 22";
    EXPECT_EQ (table.SetConnectionAmount (oscillator2, 0, 0, vca1, 0, 1, 1, 1), -1);

    EXPECT_EQ (table.SetConnectionAmount (oscillator1, 0, 0, vca1, 0, -16256, 9, 1), 1);
    EXPECT_EQ (table.GetEntries()[1].amount, -16256);
    EXPECT_EQ (table.GetEntries()[1].value2, 9);
    EXPECT_EQ (ConnectionWord::GetMode (table.GetEntries()[1].word), 1);
    EXPECT_TRUE (table.SetModeAt (1, 6));
    // 6 is binary 110, which leaves 10, or 2. The mode shares a word with the endpoints, so the
    // setter must leave the other bits alone, as the destination check after it shows.
    EXPECT_EQ (ConnectionWord::GetMode (table.GetEntries()[1].word), 2) << "two low bits";
    EXPECT_EQ (ConnectionWord::GetDestinationInstance (table.GetEntries()[1].word), vca1);
    // Indexes are checked against the current count of two, so 2 is already outside even though
    // the array has room for it.
    EXPECT_FALSE (table.SetAmountAt (2, 1));
    EXPECT_FALSE (table.SetModeAt (-1, 1));
    EXPECT_FALSE (table.SetValue2At (80, 1));
    EXPECT_EQ (table.RemoveConnectionAt (2, nullptr), -1);

    EXPECT_EQ (table.RemoveConnection (lfo1, 0, 2, filter1, 1), 0);
    EXPECT_EQ (table.GetConnectionCount(), 1);
    EXPECT_EQ (Order (table), (std::vector<int> { vca1, oscillator1 }));
}

TEST (ConnectionManager, RemovingAModuleTakesEveryConnectionTouchingIt)
{
    ConnectionManager table;
    Add (table, oscillator1, 0, vca1, 0);
    Add (table, oscillator1, 1, oscillator2, 3);
    Add (table, lfo1, 0, oscillator1, 0);
    Add (table, oscillator2, 0, vca1, 1);
    // Oscillator 1 is the source of two connections and the destination of one. All three go in a
    // single call, and a second call finds nothing and returns 0.
    EXPECT_EQ (table.RemoveConnectionsOfModule (oscillator1), 3);
    ASSERT_EQ (table.GetConnectionCount(), 1);
    EXPECT_EQ (ConnectionWord::GetSourceInstance (table.GetEntries()[0].word), oscillator2);
    EXPECT_EQ (Order (table), (std::vector<int> { vca1, oscillator2 }));
    EXPECT_EQ (table.RemoveConnectionsOfModule (oscillator1), 0);
}

TEST (ConnectionManager, OrderStopsAtWhatTheEngineTablesHold)
{
    // 24 voice-level sources into the inputs of the two insert effects and Vca 1.
    const int sources[] { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 38 };
    ConnectionManager table;
    int input = 0;
    for (int source : sources)
    {
        // The first ten sources fill the inputs of Effect 1, the next ten those of Effect 2, and
        // the last four take Vca 1 inputs 0 to 3. Each source gets its own input, and no add is
        // refused.
        const int destination = input < 20 ? effect1 + input / 10 : vca1;
        ASSERT_GE (Add (table, source, 0, destination, input < 20 ? input % 10 : input - 20), 0) << source;
        ++input;
    }
    EXPECT_EQ (table.GetVoiceCount(), ConnectionManager::maxVoiceOrdered);
    EXPECT_EQ (table.GetTotalOrdered(), ConnectionManager::maxVoiceOrdered);
    EXPECT_EQ (table.GetVcaCount(), 1) << "the Vca group is laid out before the other voice modules";
    EXPECT_TRUE (table.IsOrderTruncated());
    int placed = 0;
    for (int source : sources)
        placed += table.GetOrderPosition (source) != ConnectionManager::none ? 1 : 0;
    // Vca 1 takes one of the 20 places without being in the source list, which leaves 19 for the
    // 24 sources. The five left out keep their connections but have no position in the order.
    EXPECT_EQ (placed, 19);
    int perClass = 0;
    for (int c = 0; c < ConnectionManager::stateClassCount; ++c)
        perClass += table.GetVoiceModulesPerClass (c);
    EXPECT_EQ (perClass, 20);
}

TEST (ConnectionManager, ClearingKeepsTheAttachedArray)
{
    // Declared before the table because the table works directly in this array, which the caller
    // owns and must keep alive while it is attached.
    std::array<ConnectionEntry, ConnectionManager::maxConnections> owned {};
    ConnectionManager table;
    table.AttachEntries (owned.data(), 0);
    Add (table, oscillator1, 0, vca1, 0);
    table.SetChannelAndMode (5, 0);
    table.ClearTable();
    EXPECT_EQ (table.GetConnectionCount(), 0);
    EXPECT_EQ (table.GetEffectMode(), 1);
    EXPECT_EQ (table.GetTrackChannel(), 0);
    EXPECT_EQ (table.GetTotalOrdered(), 0);
    EXPECT_EQ (table.GetOrderPosition (oscillator1), ConnectionManager::none);
    // Clearing resets count, order, channel and mode but not the storage, so the next add writes
    // into the caller's array again.
    EXPECT_EQ (table.GetEntries(), owned.data());

    Add (table, lfo1, 0, filter1, 1);
    EXPECT_EQ (ConnectionWord::GetSourceInstance (owned[0].word), lfo1);

    // The entries share one key and differ in the amount, which serves as a label to show which
    // ones survive below.
    for (int i = 0; i < 80; ++i)
        MakeConnectionWord (owned[(size_t) i], 1, oscillator1, 0, 0, vca1, 0, i, 0, 0, 0);
    EXPECT_EQ (table.AttachEntries (owned.data(), 500), 80) << "an attached count is held to the table's size";
    EXPECT_EQ (table.GetConnectionCount(), 80);

    // Entries naming ports their kinds lack go, the others close up.
    MakeConnectionWord (owned[1], 1, oscillator1, 3, 0, vca1, 0, 0, 0, 0, 0);
    MakeConnectionWord (owned[2], 1, oscillator1, 0, 0, keyboard, 0, 0, 0, 0, 0);
    // Entries 1 and 2 are dropped, and what was entry 3 moves to index 1 within the caller's own
    // array. Attaching therefore changes the array's contents, and the return value is the number
    // kept, not the number passed.
    EXPECT_EQ (table.AttachEntries (owned.data(), 4), 2);
    EXPECT_EQ (owned[0].amount, 0);
    EXPECT_EQ (owned[1].amount, 3);
    // A null array detaches the caller's storage, and a negative count is held to 0.
    table.AttachEntries (nullptr, -3);
    EXPECT_EQ (table.GetConnectionCount(), 0);
    EXPECT_NE (table.GetEntries(), owned.data());
}

// ---------------------------------------------------------------------------
// Stored records.

namespace
{
std::vector<int16_t> Stored (const ConnectionManager& table)
{
    // A stored connection takes eight words. The buffer size is passed along as the writer's
    // limit.
    std::vector<int16_t> words ((size_t) table.GetConnectionCount() * 8);
    WriteConnectionRecords (table.GetEntries(), table.GetConnectionCount(), words.data(), (int) words.size());
    return words;
}
} // namespace

TEST (ConnectionManagerRecords, RecordsRoundTripThroughTheStoredForm)
{
    ConnectionManager original;
    Add (original, keyboard, 1, oscillator1, 0);
    Add (original, oscillator1, 0, vca1, 0);
    Add (original, envelope1, 0, vca1, 1, 8128);
    Add (original, progInputs, 2, filter1, 1, -4064);
    // The setters work on sorted positions: index 1 is ProgInputs into Filter 1 and index 2 is
    // Oscillator 1 into Vca 1, whatever the order of the calls above.
    original.SetModeAt (1, 2);
    original.SetValue2At (2, 1234);
    const auto words = Stored (original);

    // In one go, and in two chunks the way a long record arrives.
    for (int split : { 4, 2 })
    {
        std::array<ConnectionEntry, 80> array {};
        ConnectionManager loaded;
        const int first = split == 4 ? 4 : 2;
        ASSERT_EQ (loaded.AddConnectionsFromRecords (words.data(), (int) words.size(), first, split == 4, 0, array.data()), 0);
        if (split == 2)
        {
            EXPECT_EQ (loaded.GetPendingCount(), 2);
            EXPECT_EQ (loaded.GetConnectionCount(), 0) << "nothing is committed before the last chunk";
            // The offset counts words from the start of the buffer, so the third record begins at
            // 2 x 8 = 16. The flag marks the last chunk and triggers the commit.
            ASSERT_EQ (loaded.AddConnectionsFromRecords (words.data(), (int) words.size(), 2, true, 16, array.data()), 0);
        }
        EXPECT_EQ (loaded.GetPendingCount(), 0);
        // The committed entries live in the array passed in, so it has to outlast the table's use
        // of it.
        EXPECT_EQ (loaded.GetEntries(), array.data());
        ASSERT_EQ (loaded.GetConnectionCount(), 4);
        EXPECT_TRUE (std::equal (array.begin(), array.begin() + 4, original.GetEntries()));
        EXPECT_EQ (Order (loaded), Order (original));
        EXPECT_EQ (Stored (loaded), words);
    }
}

TEST (ConnectionManagerRecords, CommitClearsSubIndexesOneToFiveAndResorts)
{
    ConnectionManager source;
    Add (source, lfo1, 0, filter1, 1, 100, 3);
    Add (source, oscillator1, 0, filter1, 1, 200, 0);
    Add (source, envelope1, 0, filter1, 1, 300, 6);
    // Sorted by sub-index within Filter 1 input 1: Oscillator (0), Lfo (3), Envelope (6).
    auto words = Stored (source);

    std::array<ConnectionEntry, 80> array {};
    ConnectionManager loaded;
    loaded.AddConnectionsFromRecords (words.data(), (int) words.size(), 3, true, 0, array.data());
    // The sub-index is part of the key and ranks before the source, so clearing it changes the
    // key. Lfo 1 falls from 3 to 0 and ties with Oscillator 1, and the source index then decides,
    // 1 before 22.
    ASSERT_EQ (loaded.GetConnectionCount(), 3);
    EXPECT_EQ (ConnectionWord::GetSubIndex (array[0].word), 0);
    EXPECT_EQ (ConnectionWord::GetSubIndex (array[1].word), 0);
    EXPECT_EQ (ConnectionWord::GetSubIndex (array[2].word), 6) << "sub-index 6 is kept";
    EXPECT_EQ (ConnectionWord::GetSourceInstance (array[0].word), oscillator1) << "new keys: Oscillator 1 before Lfo 1";
    EXPECT_EQ (ConnectionWord::GetSourceInstance (array[1].word), lfo1);
    EXPECT_EQ (array[1].amount, 100);
    const auto keys = Keys (loaded);
    EXPECT_TRUE (std::is_sorted (keys.begin(), keys.end()));
}

TEST (ConnectionManagerRecords, StoredConnectionsBeyondEightyAreDropped)
{
    ConnectionManager full;
    for (const auto& c : EightyConnections())
        Add (full, c[0], c[1], c[2], c[3]);
    auto words = Stored (full);
    // Ten more behind them, all valid.
    ConnectionManager extra;
    for (int input = 0; input < 4; ++input)
        Add (extra, lfo1, 0, oscillator1 + input, 0);
    const auto more = Stored (extra);
    // Four distinct records three times over make 12. Their destinations, 1 to 4, would sort ahead
    // of the 80 at 49 and 50, so their absence shows that records are dropped by arrival and not
    // by key.
    for (int i = 0; i < 3; ++i)
        words.insert (words.end(), more.begin(), more.end());
    ASSERT_EQ (words.size(), (80u + 12u) * 8u);

    std::array<ConnectionEntry, 80> array {};
    ConnectionManager loaded;
    loaded.AddConnectionsFromRecords (words.data(), (int) words.size(), 92, true, 0, array.data());
    EXPECT_EQ (loaded.GetConnectionCount(), 80);
    EXPECT_EQ (loaded.FindByKey (ConnectionWord::MakeKey (lfo1, 0, 0, oscillator1, 0)), nullptr);

    // Pending records count toward the 80 too.
    ConnectionManager chunked;
    chunked.AddConnectionsFromRecords (words.data(), (int) words.size(), 50, false, 0, array.data());
    // The two chunks claim 50 + 42 = 92 records, but pending stops at 80.
    chunked.AddConnectionsFromRecords (words.data(), (int) words.size(), 42, false, 50 * 8, array.data());
    EXPECT_EQ (chunked.GetPendingCount(), 80);
    // A last chunk with no records of its own still commits what is pending.
    chunked.AddConnectionsFromRecords (words.data(), (int) words.size(), 0, true, 0, array.data());
    EXPECT_EQ (chunked.GetConnectionCount(), 80);
}

TEST (ConnectionManagerRecords, BadRecordsAreSkippedAndCountsHeldToTheWords)
{
    ConnectionManager source;
    Add (source, oscillator1, 0, vca1, 0);
    Add (source, oscillator2, 0, vca1, 0);
    Add (source, lfo1, 0, filter1, 1);
    auto words = Stored (source);
    // Sorted: Lfo 1 -> Filter 1, Oscillator 1 -> Vca 1, Oscillator 2 -> Vca 1.
    words[2 * 8 + 5] = 0x0007;  // record 2: a Vca has inputs 0 to 3

    std::array<ConnectionEntry, 80> array {};
    ConnectionManager loaded;
    // The count claims 1000 records; only the three the words hold are read.
    loaded.AddConnectionsFromRecords (words.data(), (int) words.size(), 1000, true, 0, array.data());
    EXPECT_EQ (loaded.GetConnectionCount(), 2);
    EXPECT_EQ (loaded.IndexOfEndpoints (oscillator2, 0, 0, vca1, 0), -1);
    EXPECT_GE (loaded.IndexOfEndpoints (oscillator1, 0, 0, vca1, 0), 0);

    // From word 8 the words hold two of the three records claimed.
    const auto clean = Stored (source);
    ConnectionManager offset;
    // 24 words less the offset of 8 leave 16, so two records are read and the first one, from Lfo
    // 1, is passed over.
    offset.AddConnectionsFromRecords (clean.data(), (int) clean.size(), 3, true, 8, array.data());
    EXPECT_EQ (offset.GetConnectionCount(), 2);
    EXPECT_EQ (offset.IndexOfEndpoints (lfo1, 0, 0, filter1, 1), -1);

    ConnectionManager nothing;
    // Without an array to commit into the call fails with -1. Missing words or a negative offset
    // are treated as zero records instead and return 0, so a 0 does not tell the caller that
    // anything was loaded.
    EXPECT_EQ (nothing.AddConnectionsFromRecords (words.data(), (int) words.size(), 3, true, 0, nullptr), -1);
    EXPECT_EQ (nothing.AddConnectionsFromRecords (nullptr, 100, 3, true, 0, array.data()), 0);
    EXPECT_EQ (nothing.GetConnectionCount(), 0);
    EXPECT_EQ (nothing.AddConnectionsFromRecords (words.data(), (int) words.size(), 3, true, -8, array.data()), 0);
    EXPECT_EQ (nothing.GetConnectionCount(), 0);
}
