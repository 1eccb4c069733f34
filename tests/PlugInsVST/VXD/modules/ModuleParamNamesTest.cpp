/*
 * Checks the parameter name lists that give the words of a module record their labels. Lists built
 * from repeated groups are sampled at chosen entries, the column lookup is checked at its edges,
 * and a final sweep looks for missing, empty or repeated names. A list entry and a record column
 * differ by the short header's three words.
 */
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleParamNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace NORVELL_VEXEL;

TEST (ModuleParamNames, RuleBuiltListsHaveTheirLengthsAndNames)
{
    struct Case { int kind; int count; int index; const char* name; };
    // Indices follow from group sizes. Kind 33 has 1 + 20 * 4 + 1 = 82 names, so the last field of
    // SLICE20 is entry 1 + 19 * 4 + 3 = 80. Kind 84 has 1 + 24 * 15 = 361, which puts the second
    // slot's Type at entry 16.
    const Case cases[] {
        { 2,  37,  0,   "synth type" },
        { 2,  37,  5,   "output1 min note" },
        { 2,  37,  36,  "output4 mode" },
        { 33, 82,  0,   "Valid" },
        { 33, 82,  1,   "SLICE1 Level" },
        { 33, 82,  80,  "SLICE20 OutNum" },
        { 33, 82,  81,  "ComputePeakVal" },
        { 64, 23,  6,   "seq pattern change mode" },
        { 64, 23,  22,  "choke_group16 mask" },
        { 83, 29,  12,  "MassStruct1 mass" },
        { 83, 29,  17,  "SpringStruct1 stiffness" },
        { 83, 29,  18,  "SpringStruct1 springType" },
        { 83, 29,  28,  "SpringStruct6 springType" },
        { 84, 361, 1,   "Assignment0 0 Type" },
        { 84, 361, 16,  "Assignment0 1 Type" },
        { 84, 361, 360, "Assignment5 3 Mode" },
        { 85, 22,  3,   "LivePadFX1 IsAssigned" },
        { 85, 22,  20,  "LivePadFX3 YValue" },
        { 85, 22,  21,  "SoftClip" },
        { 98, 21,  6,   "vowel1 Is" },
        { 98, 21,  20,  "vowel5 Y" },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ (ModuleParamNames::GetCount (c.kind), c.count) << c.kind;
        EXPECT_STREQ (ModuleParamNames::GetEntry (c.kind, c.index), c.name) << c.kind << " entry " << c.index;
    }
}

TEST (ModuleParamNames, ColumnsCountFromTheFirstWordBehindTheShortHeader)
{
    // Column 3 is entry 0, so the Oscillator's 20 names fill columns 3 to 22.
    EXPECT_STREQ (GetModuleParamName (3, 3), "synth type");
    EXPECT_STREQ (GetModuleParamName (3, 22), "internal pwm amt");
    EXPECT_EQ (GetModuleParamName (3, 23), nullptr) << "one past the Oscillator's 20 names";
    EXPECT_EQ (GetModuleParamName (3, 2), nullptr) << "columns 0 to 2 are the header";
    EXPECT_STREQ (GetModuleParamName (5, 7), "DualStereoFilterParams1 frequency");
    EXPECT_STREQ (GetModuleParamName (5, 20), "DualStereoFilterParams2 quality lv");
    EXPECT_STREQ (GetModuleParamName (45, 25), "mLoNote");
    EXPECT_STREQ (GetModuleParamName (45, 26), "mHiNote");
    EXPECT_STREQ (GetModuleParamName (99, 7), " 1");
    EXPECT_STREQ (GetModuleParamName (100, 3), "sample id");
    EXPECT_STREQ (GetModuleParamName (62, 6), "message rate");
    EXPECT_EQ (GetModuleParamName (49, 3), nullptr) << "Effect has no list";
    EXPECT_EQ (GetModuleParamName (-1, 3), nullptr);
    EXPECT_EQ (GetModuleParamName (105, 3), nullptr);
}

TEST (ModuleParamNames, NamesWithinAListAreUniqueAndNotEmpty)
{
    for (int kind = 0; kind < ModuleKinds::count; ++kind)
    {
        std::set<std::string> names;
        for (int i = 0; i < ModuleParamNames::GetCount (kind); ++i)
        {
            const char* name = ModuleParamNames::GetEntry (kind, i);
            // Stops the test here, since building a std::string from a null pointer is undefined.
            ASSERT_NE (name, nullptr);
            EXPECT_NE (std::string (name), "") << kind << " " << i;
            // A search by name that takes the first match could not reach a later entry with the
            // same name.
            EXPECT_TRUE (names.insert (name).second) << "kind " << kind << " repeats \"" << name << "\"";
        }
    }
}
