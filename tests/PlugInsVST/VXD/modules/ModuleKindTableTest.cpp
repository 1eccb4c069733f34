/*
 * Pins down the table of module kinds by comparing it with literal copies and by checking that its
 * columns agree with each other. A sample of rows is compared field by field, then sweeps over the
 * kind codes check the rules that hold across the table: which kinds are stored, which output
 * ports they have, and how those ports look in packed words. The last tests cover codes and ports
 * outside the table and tie word counts to the parameter name lists kept elsewhere.
 */
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleParamNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
std::string PortLetters (int kind)
{
    std::string letters;
    for (int port = 0; port < ModuleKindTable::GetOutputCount (kind); ++port)
    {
        PortKind portKind {};
        EXPECT_TRUE (ModuleKindTable::GetOutputPortKind (kind, port, portKind));
        // The enum value is the index into the literal, so the letters must stay in enum order:
        // value 4 gives T and 5 gives Y. A failed lookup above is recorded without stopping the
        // loop.
        letters += "EAMSTY"[(int) portKind];
    }
    return letters;
}
} // namespace

TEST (ModuleKindTable, RowsCarryNameTagVersionWordsPortsClassAndHandlers)
{
    // The special values are part of the expectation: a null tag goes with version 255, words of
    // -1 mean no fixed count, and a stateClass of 255 means none. Effect and Connections show that
    // a stored kind may have a tag and a version and still no fixed word count.
    struct Row { int kind; const char* name; const char* tag; int version; int words; const char* ports; int stateClass; bool set; bool load; };
    const Row rows[] {
        { 0,   "AudioIN",              nullptr,         255, -1,  "",           2,   false, false },
        { 1,   "KeyTrigg",             "KTRIGG",        1,   3,   "T",          1,   false, false },
        { 2,   "Keyboard",             "KEYBRD",        5,   37,  "TSSSSSTTTT", 3,   true,  true },
        { 3,   "Oscillator",           "OSCLTR",        3,   20,  "AY",         0,   true,  true },
        { 6,   "Envelope",             "ENVLOP",        4,   17,  "ET",         2,   true,  true },
        { 7,   "Vca",                  "VC.AMP",        4,   7,   "AA",         3,   true,  true },
        { 11,  "RingModFx",            nullptr,         255, -1,  "",           0,   false, false },
        { 22,  "Bypass",               "BYPASS",        1,   4,   "AA",         4,   false, false },
        { 30,  "PlateReverb",          "PLTREVB",       1,   12,  "A",          5,   true,  true },
        { 33,  "Mixer20",              "MIX16",         3,   82,  "AA",         2,   true,  true },
        { 45,  "ProgramHeader",        "PGMHDR",        1,   24,  "",           255, false, true },
        { 47,  "ProgInputs",           "Inputs",        1,   5,   "SSSS",       2,   false, false },
        { 49,  "Effect",               "EFFECT",        1,   -1,  "AA",         1,   true,  true },
        { 50,  "Connections",          "CONNEX",        1,   -1,  "",           255, false, false },
        { 58,  "FakeSource",           "FAKSRC",        1,   4,   "AAAAAAAA",   1,   false, false },
        { 64,  "GlobalKernelSettings", "KSTING",        4,   23,  "",           255, true,  true },
        { 73,  "CVModulator",          "CVMod",         2,   7,   "S",          1,   true,  true },
        { 84,  "VXDProgSpec",          "VXDProg",       4,   361, "",           255, false, false },
        { 87,  "BeatRepeater",         "RPTER",         2,   9,   "AA",         6,   true,  true },
        { 93,  "Scratcher",            nullptr,         255, -1,  "",           6,   false, false },
        { 94,  "KestrelModularChorus", "RXChorus",      1,   7,   "AA",         4,   true,  true },
        { 100, "Sample",               "Smp",           1,   24,  "",           255, false, true },
        { 102, "SampleZoneGroup",      "ZONEGRP",       1,   84,  "",           255, false, true },
        { 104, "SamplePlayer",         "SMPPLAY",       1,   3,   "AA",         0,   true,  true },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE (row.kind);
        EXPECT_STREQ (GetModuleKindName (row.kind), row.name);
        if (row.tag == nullptr)
            EXPECT_EQ (ModuleKindTable::GetTag (row.kind), nullptr);
        else
            EXPECT_STREQ (ModuleKindTable::GetTag (row.kind), row.tag);
        EXPECT_EQ (ModuleKindTable::GetVersion (row.kind), row.version);
        EXPECT_EQ (ModuleKindTable::GetWordCount (row.kind), row.words);
        EXPECT_EQ (PortLetters (row.kind), row.ports);
        EXPECT_EQ (ModuleKindTable::GetStateClass (row.kind), row.stateClass);
        EXPECT_EQ (ModuleKindTable::HasSetHandler (row.kind), row.set);
        EXPECT_EQ (ModuleKindTable::HasLoadHandler (row.kind), row.load);
    }
}

TEST (ModuleKindTable, StoredKindsAreExactlyThoseWithATagAndAVersion)
{
    int stored = 0;
    for (int kind = 0; kind < ModuleKinds::count; ++kind)
    {
        SCOPED_TRACE (kind);
        EXPECT_NE (std::string (GetModuleKindName (kind)), "");
        const bool tagged = ModuleKindTable::GetTag (kind) != nullptr;
        EXPECT_EQ (tagged, ModuleKindTable::GetVersion (kind) != ModuleKindInfo::noVersion);
        // Only codes 100 to 103 use the long header. SamplePlayer, code 104, follows them directly
        // but has the short one, so the upper bound matters.
        EXPECT_EQ (ModuleKindTable::UsesLongHeader (kind), kind >= 100 && kind <= 103);
        if (! tagged)
        {
            EXPECT_EQ (ModuleKindTable::GetOutputCount (kind), 0);
            EXPECT_EQ (ModuleKindTable::GetWordCount (kind), -1);
        }
        stored += tagged ? 1 : 0;
    }
    // The total catches a kind that gains or loses both its tag and its version, which the
    // pairwise check above would accept.
    EXPECT_EQ (stored, 58);
}

TEST (ModuleKindTable, OutputPortsMatchTheDispatchTable)
{
    // The port table the kernel side lists, kind by kind.
    std::vector<std::pair<std::vector<int>, std::string>> groups {
        { { 1 }, "T" }, { { 2 }, "TSSSSSTTTT" }, { { 3 }, "AY" }, { { 4 }, "A" }, { { 5 }, "AAAA" },
        { { 6 }, "ET" }, { { 7 }, "AA" }, { { 8 }, "S" }, { { 9, 13, 82, 83 }, "A" }, { { 14 }, "AAA" },
        { { 30 }, "A" }, { { 47 }, "SSSS" }, { { 58 }, "AAAAAAAA" }, { { 73 }, "S" },
        { { 10, 22, 23, 24, 28, 29, 32, 33, 34, 40, 49, 51, 63, 74, 75, 87, 88, 89, 90, 91, 92, 94, 95, 96, 97,
            98, 99, 104 }, "AA" } };
    // Marks the kinds named in the groups, so that the second loop can demand zero outputs of the
    // rest. A kind that gains a port must therefore be added to a group, or the test fails.
    std::vector<bool> listed (ModuleKinds::count, false);
    for (const auto& [kinds, letters] : groups)
        for (int kind : kinds)
        {
            EXPECT_EQ (PortLetters (kind), letters) << "kind " << kind;
            listed[(size_t) kind] = true;
        }
    for (int kind = 0; kind < ModuleKinds::count; ++kind)
    {
        if (! listed[(size_t) kind])
        {
            EXPECT_EQ (ModuleKindTable::GetOutputCount (kind), 0) << "kind " << kind << " has no outputs";
        }
    }
}

TEST (ModuleKindTable, PackedFormsHoldTheSameCountsAndKinds)
{
    for (int kind = 0; kind < ModuleKinds::count; ++kind)
    {
        // Each 32-bit word packs eight counts of four bits, lowest kind first. Keyboard, kind 2,
        // sits in word 0 at shift 8, and its 10 ports fit because four bits hold up to 15. Kind
        // 104 is in word 13 at shift 0.
        const uint32_t countWord = ModuleKindTable::GetOutputCountsWord (kind / 8);
        EXPECT_EQ ((int) ((countWord >> (4 * (kind % 8))) & 15u), ModuleKindTable::GetOutputCount (kind)) << kind;
        const uint32_t kinds = ModuleKindTable::GetOutputPortKindsWord (kind);
        for (int port = 0; port < ModuleKindTable::GetOutputCount (kind); ++port)
        {
            PortKind portKind {};
            ModuleKindTable::GetOutputPortKind (kind, port, portKind);
            // Port kinds take three bits each from the low end, so port 1 is read at shift 3. Ten
            // ports use 30 bits, which is as many as one 32-bit word can hold.
            EXPECT_EQ ((kinds >> (3 * port)) & 7u, (uint32_t) portKind);
        }
    }
    // Keyboard: T S S S S S T T T T.
    EXPECT_EQ (ModuleKindTable::GetOutputPortKindsWord (2), 0x2491B6DCu);
}

TEST (ModuleKindTable, CodesOutsideTheTableAnswerNoSuchKind)
{
    for (int kind : { -1, 105, 127, 32767 })
    {
        EXPECT_FALSE (ModuleKindTable::IsKnownKind (kind));
        EXPECT_STREQ (GetModuleKindName (kind), "");
        EXPECT_EQ (ModuleKindTable::GetOutputCount (kind), 0);
        EXPECT_EQ (ModuleKindTable::GetStateClass (kind), ModuleKindInfo::noStateClass);
        PortKind portKind {};
        EXPECT_FALSE (ModuleKindTable::GetOutputPortKind (kind, 0, portKind));
    }
    // A valid kind with a bad port has to be refused as well. Oscillator ports are 0 and 1, so 2
    // is the first one past the end.
    PortKind portKind {};
    EXPECT_FALSE (ModuleKindTable::GetOutputPortKind (3, 2, portKind)) << "an Oscillator has two outputs";
    EXPECT_FALSE (ModuleKindTable::GetOutputPortKind (3, -1, portKind));
}

TEST (ModuleKindTable, WordCountsEqualTheNameListLengths)
{
    for (int kind = 0; kind < ModuleKinds::count; ++kind)
    {
        const int words = ModuleKindTable::GetWordCount (kind);
        // Kinds without a fixed count have nothing to compare. Long-header records are left out
        // because their payload mixes bytes, 16-bit and 32-bit fields, so names and words need not
        // match one to one.
        if (words < 0 || ModuleKindTable::UsesLongHeader (kind))
            continue;
        EXPECT_EQ (ModuleParamNames::GetCount (kind), words) << GetModuleKindName (kind);
    }
}
