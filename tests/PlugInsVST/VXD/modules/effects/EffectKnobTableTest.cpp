#include "VXD/modules/effects/EffectKnobTable.h"

#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleParamNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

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

TEST (EffectKnobTable, KnobValuesReadTheNestedColumnAsEachKnobReadsIt)
{
    // The word of each case sits at its nested column + 10 of a container record.
    struct Case { int kind; int knob; bool mainPage; int16_t word; float value; };
    const Case cases[] {
        { 10, 0, true, 8128, 0.5f },     // full scale
        { 23, 0, true, 15, 1.0f },       // the bit crusher's depth by 15
        { 23, 1, true, 3, 3.0f / 9.0f }, // its downsampling by 9
        { 24, 2, true, 1, 1.0f },        // a switch reads its word
        { 24, 6, true, 8128, 0.5f },     // the chorus sync is a full-scale word
        { 32, 0, true, 1, 1.0f },        // the distortion's function, raw
        { 32, 0, true, 2, 2.0f },
        { 32, 0, true, 4, 2.0f },        // ... up to 2
        { 32, 0, true, 3, 2.0f },
        { 94, 5, true, 1, 0.5f },        // the three-way knobs by 2
        { 97, 0, true, 2, 1.0f },
        { 98, 0, true, 1, 1.0f },
        { 99, 9, true, 16256, 1.0f },
        { 98, 9, false, 4064, 0.25f },   // the vocal filter's second page, full scale
        { 98, 0, false, 16256, 1.0f },
        { 10, 0, false, 8128, 0.0f },    // no second page
        { 10, 7, true, 8128, 0.0f },     // no such knob
        { 93, 0, true, 8128, 0.0f },     // counted knobs, no columns
        { 22, 0, true, 8128, 0.0f },     // an empty slot
        { 4, 0, true, 8128, 0.0f },      // no effect
    };
    for (const auto& c : cases)
    {
        const auto context = "kind " + std::to_string (c.kind) + " knob " + std::to_string (c.knob);
        std::vector<int16_t> record (40, 0);
        const int column = GetEffectKnobColumn (c.kind, c.knob, c.mainPage);
        if (column >= 0)
            record[(size_t) (column + 10)] = c.word;
        EXPECT_FLOAT_EQ (GetEffectKnobValue (record, c.kind, c.knob, c.mainPage), c.value) << context;
    }

    // A record too short for the column reads 0.
    std::vector<int16_t> shortRecord (12, 16256);
    EXPECT_EQ (GetEffectKnobValue (shortRecord, 10, 0, true), 0.0f);
    EXPECT_EQ (GetEffectKnobValue ({}, 10, 0, true), 0.0f);
}

TEST (EffectKnobTable, WhichKnobsTheHostMayAutomate)
{
    // Every knob of these kinds.
    for (const int kind : { 10, 23, 30, 63, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99 })
        for (int knob = 0; knob < GetEffectKnobCount (kind, true); ++knob)
            EXPECT_TRUE (IsEffectKnobAutomatable (kind, knob)) << kind << " " << knob;
    // These but the knobs marked otherwise.
    struct Marked { int kind; std::vector<int> manual; };
    const Marked marked[] { { 24, { 2, 6 } }, { 28, { 0, 1, 2 } }, { 32, { 0 } }, { 34, { 2, 6, 9 } }, { 40, { 2, 6, 8, 9 } } };
    for (const Marked& m : marked)
        for (int knob = 0; knob < GetEffectKnobCount (m.kind, true); ++knob)
        {
            const bool manual = std::find (m.manual.begin(), m.manual.end(), knob) != m.manual.end();
            EXPECT_EQ (IsEffectKnobAutomatable (m.kind, knob), ! manual) << m.kind << " " << knob;
        }
    // No other kind, and no knob past a kind's count.
    for (const int kind : { 22, 29, 4, 49, -1, 105 })
        EXPECT_FALSE (IsEffectKnobAutomatable (kind, 0)) << kind;
    EXPECT_FALSE (IsEffectKnobAutomatable (10, 7));
    EXPECT_FALSE (IsEffectKnobAutomatable (10, -1));
}
