#include "VXD/modules/effects/EffectKnobTable.h"

#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleParamNames.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace NORVELL_VEXEL;

TEST (EffectKnobTable, BypassAndMixKnobsExistOnEveryKindAndPage)
{
    for (const int kind : { -1, 0, 10, 22, 23, 93, 98, 104, 105, INT_MAX })
        for (const bool mainPage : { true, false })
        {
            EXPECT_EQ (GetEffectKnobColumn (kind, 10, mainPage), -3) << kind;
            EXPECT_EQ (GetEffectKnobColumn (kind, 11, mainPage), -1) << kind;
            EXPECT_EQ (GetEffectKnobMax (kind, 10), kind == 22 ? 0 : 16256) << kind;
        }
}

TEST (EffectKnobTable, KnobColumnsAndMaxima)
{
    struct Case { int kind; int knob; bool mainPage; int column; int max; };
    const Case cases[] = {
        { 10, 0, true, 9, 16256 }, { 10, 6, true, 5, 16256 }, { 10, 7, true, -2, 16256 }, // Reverb2 has 7 knobs
        { 23, 0, true, 9, 15 }, { 23, 1, true, 10, 9 }, { 23, 2, true, -2, 16256 },
        { 24, 2, true, 11, 1 }, { 24, 6, true, 15, 16256 },
        { 28, 0, true, 19, 1 }, { 28, 7, true, 12, 16256 },
        { 32, 0, true, 11, 1 }, { 34, 9, true, 22, 1 }, { 40, 8, true, 22, 1 }, { 40, 9, true, 21, 1 },
        { 63, 5, true, 11, 16256 }, { 88, 5, true, 12, 16256 }, { 94, 5, true, 3, 1 }, { 97, 0, true, 3, 1 },
        { 97, 7, true, 10, 16256 }, { 99, 9, true, 6, 16256 }, { 99, 1, true, 7, 16256 },
        { 98, 0, true, 5, 1 }, { 98, 4, true, 8, 16256 }, { 98, 5, true, -2, 16256 },
        // Only the vocal filter has a second page (the maximum is the main page's).
        { 98, 0, false, 10, 1 }, { 98, 9, false, 23, 16256 }, { 98, 12, false, -2, 16256 },
        { 10, 0, false, -2, 16256 },
        // The empty slot maps every knob to column 12 with nothing to write.
        { 22, 0, true, 12, 0 }, { 22, 9, false, 12, 0 },
        // Named but without columns, and not effects at all.
        { 93, 0, true, -2, 16256 }, { 4, 0, true, -2, 16256 }, { 10, -1, true, -2, 16256 },
        { 10, INT_MIN, true, -2, 16256 }, { INT_MAX, 0, true, -2, 16256 },
    };
    for (const auto& c : cases)
    {
        const auto context = "kind " + std::to_string (c.kind) + " knob " + std::to_string (c.knob);
        EXPECT_EQ (GetEffectKnobColumn (c.kind, c.knob, c.mainPage), c.column) << context;
        EXPECT_EQ (GetEffectKnobMax (c.kind, c.knob), c.max) << context;
    }
}

TEST (EffectKnobTable, EveryKnobNamesAColumnOfItsKindsRecord)
{
    // Each knob's nested column lies inside the kind's record and has a parameter name.
    const int kinds[] = { 10, 23, 24, 28, 30, 32, 34, 40, 63, 88, 89, 90, 91, 92, 94, 95, 96, 97, 98, 99 };
    for (const int kind : kinds)
        for (const bool mainPage : { true, false })
            for (int knob = 0; knob < GetEffectKnobCount (kind, mainPage); ++knob)
            {
                const int column = GetEffectKnobColumn (kind, knob, mainPage);
                ASSERT_GE (column, 3) << kind << " " << knob;
                EXPECT_LT (column, GetEffectColumnCount (kind)) << kind << " " << knob;
                EXPECT_NE (GetModuleParamName (kind, column), nullptr) << ModuleKindTable::Get (kind).name << " knob " << knob;
            }
    EXPECT_STREQ (GetModuleParamName (10, GetEffectKnobColumn (10, 0, true)), "predelay time");
    EXPECT_STREQ (GetModuleParamName (63, GetEffectKnobColumn (63, 2, true)), "ratio");
}

TEST (EffectKnobTable, NamesAndCounts)
{
    struct Case { int kind; const char* name; int knobs; int secondPage; int columns; };
    const Case cases[] = {
        { 10, "Reverb", 7, 0, 12 }, { 22, "-", 0, 0, 0 }, { 34, "Param EQ", 10, 0, 24 }, { 93, "Scratcher", 2, 0, 0 },
        { 98, "VocFlt", 5, 10, 24 }, { 99, "Graph EQ", 10, 0, 15 }, { 29, "-", 0, 0, 0 }, { -5, "-", 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ (GetEffectShortName (c.kind), c.name) << c.kind;
        EXPECT_EQ (GetEffectKnobCount (c.kind, true), c.knobs) << c.kind;
        EXPECT_EQ (GetEffectKnobCount (c.kind, false), c.secondPage) << c.kind;
        EXPECT_EQ (GetEffectColumnCount (c.kind), c.columns) << c.kind;
    }
}
