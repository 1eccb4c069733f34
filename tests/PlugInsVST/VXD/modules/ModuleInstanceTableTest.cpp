/*
 * Pins down the fixed list of 1175 module instances: which name, kind, level and number an index
 * has, and where its inputs begin in one shared numbering. An instance belongs to a run of
 * neighbours with the same kind and level, and its number is its distance from the start of that
 * run. FindInstance goes the opposite way, from level, kind and number back to the index, and the
 * tests check both directions against each other.
 */
#include "VXD/modules/ModuleInstanceTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;

TEST (ModuleInstanceTable, NamesFollowTheSingleOrNumberedRule)
{
    // A name carries a number where the run has several instances: StereoFilter stays plain at 40
    // and 1172, one on each of two levels, while Effect counts from 1 again at 1164.
    const std::pair<int, const char*> names[] {
        { 0, "Keyboard" }, { 1, "Oscillator 1" }, { 9, "Oscillator 9" }, { 10, "Filter 1" },
        { 32, "SampleServerSettings 1" }, { 40, "StereoFilter" }, { 47, "ProgramHeader" }, { 49, "Effect 1" },
        { 50, "Effect 2" }, { 56, "Sample 1" }, { 1079, "Sample 1024" }, { 1080, "SampleZone 1" },
        { 1151, "SampleZoneGroup 8" }, { 1152, "SampleInstrument" }, { 1153, "DualStereoFilter 1" },
        { 1164, "Effect 1" }, { 1167, "Effect 4" }, { 1170, "FakeDestination" }, { 1172, "StereoFilter" },
        { 1174, "BeatRepeater" } };
    for (const auto& [instance, name] : names)
        EXPECT_STREQ (GetModuleInstanceName (instance), name) << instance;
    EXPECT_STREQ (GetModuleInstanceName (-1), "");
    EXPECT_STREQ (GetModuleInstanceName (1175), "");
}

TEST (ModuleInstanceTable, EveryInstanceHasKindLevelAndNumberOfItsRun)
{
    // The kind table's Instances column, kind by kind.
    const std::map<int, std::vector<std::pair<int, int>>> expected {
        { 1, { { 46, 46 } } }, { 2, { { 0, 0 } } }, { 3, { { 1, 9 } } }, { 4, { { 10, 13 } } },
        { 5, { { 1153, 1160 } } }, { 6, { { 14, 19 } } }, { 7, { { 20, 21 } } }, { 8, { { 22, 23 } } },
        { 9, { { 24, 27 } } }, { 13, { { 28, 29 } } }, { 14, { { 30, 31 } } }, { 33, { { 1161, 1163 } } },
        { 45, { { 47, 47 } } }, { 47, { { 48, 48 } } }, { 49, { { 49, 50 }, { 1164, 1167 } } },
        { 50, { { 51, 51 } } }, { 51, { { 1168, 1168 } } }, { 55, { { 1169, 1169 } } }, { 58, { { 52, 52 } } },
        { 59, { { 32, 37 } } }, { 62, { { 53, 53 }, { 1170, 1170 } } }, { 64, { { 1171, 1171 } } },
        { 69, { { 54, 54 } } }, { 73, { { 38, 39 } } }, { 74, { { 40, 40 }, { 1172, 1172 } } },
        { 75, { { 41, 41 } } }, { 82, { { 42, 43 } } }, { 83, { { 44, 44 } } }, { 84, { { 55, 55 } } },
        { 85, { { 1173, 1173 } } }, { 87, { { 1174, 1174 } } }, { 100, { { 56, 1079 } } },
        { 101, { { 1080, 1143 } } }, { 102, { { 1144, 1151 } } }, { 103, { { 1152, 1152 } } },
        { 104, { { 45, 45 } } } };

    std::set<int> covered;
    for (const auto& [kind, ranges] : expected)
        for (const auto& [first, last] : ranges)
            for (int instance = first; instance <= last; ++instance)
            {
                // Fatal, since with a wrong kind the number and the search below would mean
                // nothing.
                ASSERT_EQ (ModuleInstanceTable::GetKind (instance), kind) << instance;
                // The list is ordered by level: 0 to 45 is level 0, 46 to 1152 level 1, the rest
                // level 2.
                const int level = instance <= 45 ? 0 : (instance <= 1152 ? 1 : 2);
                EXPECT_EQ (ModuleInstanceTable::GetLevel (instance), level) << instance;
                EXPECT_EQ (ModuleInstanceTable::GetNumber (instance), instance - first) << instance;
                EXPECT_EQ (ModuleInstanceTable::GetNumberByte (instance), (instance - first) & 0xff) << instance;
                EXPECT_EQ (ModuleInstanceTable::FindInstance (level, kind, instance - first), instance);
                covered.insert (instance);
            }
    // No index above 1174 is listed, so 1175 different ones mean the runs leave no gap.
    EXPECT_EQ (covered.size(), 1175u);
    // Instance 312 is sample number 312 - 56 = 256, whose low byte is 0, the same as for instance
    // 56; the byte alone does not identify a sample.
    EXPECT_EQ (ModuleInstanceTable::GetNumberByte (312), 0) << "the number byte of samples repeats from 312 on";
    EXPECT_EQ (ModuleInstanceTable::GetNumber (312), 256);
}

TEST (ModuleInstanceTable, FindInstanceRefusesWhatTheListLacks)
{
    struct Case { int level, kind, number, instance; };
    // Numbers count from 0 here, unlike in the names: kind 3 has numbers 0 to 8 for instances 1 to
    // 9. An unknown level or kind gives -1 as well.
    const Case cases[] {
        { 0, 3, 9, -1 },       // instance 10 is a Filter
        { 1, 100, 1023, 1079 },
        { 2, 49, 3, 1167 },
        { 0, 47, 0, -1 },      // ProgInputs exists only on level 1
        { 0, 74, 0, 40 },
        { 2, 74, 0, 1172 },
        { 1, 100, 1024, -1 },
        { 0, 3, -1, -1 },
        { 3, 3, 0, -1 },
        { 1, 300, 0, -1 },
        { 0, 11, 0, -1 },      // a kind with no instances
    };
    for (const Case& c : cases)
        EXPECT_EQ (ModuleInstanceTable::FindInstance (c.level, c.kind, c.number), c.instance)
            << c.level << " " << c.kind << " " << c.number;
}

TEST (ModuleInstanceTable, FirstInputIndexesRunThroughTheConnectableInstances)
{
    // Each start is the sum of the input counts before it: instance 0 has no inputs, so 1 also
    // starts at 0, and its four inputs put 2 at 4.
    const std::pair<int, int> firsts[] { { 0, 0 }, { 1, 0 }, { 2, 4 }, { 10, 36 }, { 14, 52 }, { 20, 88 },
                                         { 22, 96 }, { 45, 170 }, { 49, 173 }, { 50, 183 }, { 53, 193 },
                                         { 127, 194 } };
    for (const auto& [instance, first] : firsts)
        EXPECT_EQ (ModuleInstanceTable::GetFirstInputIndex (instance), first) << instance;
    EXPECT_EQ (ModuleInstanceTable::GetFirstInputIndex (128), -1);
    EXPECT_EQ (ModuleInstanceTable::GetFirstInputIndex (-1), -1);

    int slots = 0;
    for (int instance = 0; instance < ModuleInstanceTable::connectableCount; ++instance)
        slots += ModuleInstanceTable::GetInputCount (instance);
    // The total equals the start of instance 127, which therefore adds no inputs of its own.
    EXPECT_EQ (slots, 194);
}
