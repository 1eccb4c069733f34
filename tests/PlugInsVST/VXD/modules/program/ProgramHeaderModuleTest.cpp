/*
 * Loads program header records through the parameter handlers for module 45 and checks the state
 * words they produce. Each test starts from HeaderRecord, changes the columns it cares about and
 * passes the record to Load, which fills a StateImage and returns the flags word. Columns are
 * masked and packed into that word, while others become floats or bytes in the words after it.
 */
#include "../handlers/HandlerTestSupport.h"

#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/program/ProgramHeaderWords.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

namespace
{
std::vector<int16_t> HeaderRecord()
{
    std::vector<int16_t> record = vexel_test::MakeShortRecord (45, 1, 24, 1);
    return record;
}

// The flags are returned for convenience; a test that needs other words reads them from state
// afterwards.
uint32_t Load (const std::vector<int16_t>& record, vexel_test::StateImage& state)
{
    EXPECT_TRUE (ModuleParameterHandlers::Load (45, record.data(), (int) record.size(), state.View(), ModuleHandlerContext()));
    return state.Bits (ProgramHeaderWords::flags);
}
} // namespace

TEST (ProgramHeader, EachColumnLandsInItsFieldMaskedToItsWidth)
{
    struct Case { int column; int raw; uint32_t flags; };
    // An oversized value is cut to its low bits and must not spill into the next field: 9 is
    // binary 1001, so three bits leave 1.
    const Case cases[] = {
        { 4, 5, 5u }, { 4, 9, 1u },                      // play mode, 3 bits
        { 6, 1, 1u << 3 }, { 6, 2, 0u },                 // bend on, 1 bit
        { 7, 12, 12u << 4 }, { 7, 40, 8u << 4 },         // bend range: 40 masked to five bits is 8
        { 8, 1, 1u << 9 }, { 9, 1, 1u << 10 }, { 10, 1, 1u << 11 },
        { 11, 2, 2u << 12 }, { 11, 7, 3u << 12 },        // portamento mode, 2 bits
        { 13, 1, 1u << 14 }, { 14, 1, 1u << 15 },
        { 16, 4, 4u << 16 }, { 16, 12, 4u << 16 },       // unison, 3 bits
        { 3, 16256, 0u }, { 5, 1, 0u }, { 19, 99, 0u }, { 20, 1, 0u }, { 24, 3, 0u },  // not read
    };
    for (const Case& c : cases)
    {
        // A new record and state for each case keep earlier columns out of the result.
        std::vector<int16_t> record = HeaderRecord();
        record[(size_t) c.column] = (int16_t) c.raw;
        vexel_test::StateImage state;
        EXPECT_EQ (Load (record, state), c.flags) << "column " << c.column << " raw " << c.raw;
    }
}

TEST (ProgramHeader, FloatsNoteRangeAndPolyphony)
{
    std::vector<int16_t> record = HeaderRecord();
    // These three columns scale linearly, with 16256 as 1.0, so 8128 gives 0.5.
    record[12] = 4064;
    record[15] = 8128;
    record[17] = 16256;
    record[18] = 300;   // polyphony: its low byte, 44
    record[25] = 36;
    record[26] = 0x1FF; // low byte 255
    vexel_test::StateImage state;
    Load (record, state);
    EXPECT_FLOAT_EQ (state.Float (7), 0.25f);
    EXPECT_FLOAT_EQ (state.Float (9), 0.5f);
    EXPECT_FLOAT_EQ (state.Float (10), 1.0f);
    // Three bytes share this word, lowest first: 36, 255 and 44 make 0x002CFF24.
    const uint32_t range = state.Bits (11);
    EXPECT_EQ (range & 0xff, 36u);
    EXPECT_EQ ((range >> 8) & 0xff, 255u);
    EXPECT_EQ ((range >> 16) & 0xff, 44u);
    EXPECT_EQ (range >> 24, 0u);
}

TEST (ProgramHeader, BitsAboveTheFieldsAndWord8AreKept)
{
    std::vector<int16_t> record = HeaderRecord();
    record[4] = 2;
    vexel_test::StateImage state;
    state.SetBits (6, 0xFFFFFFFFu);
    state.SetBits (8, 0xCAFEBABEu);
    // The fields fill bits 0 to 18. Those are rewritten, leaving 2 from column 4, while bits 19 to
    // 31 keep their ones as 0xFFF80000.
    EXPECT_EQ (Load (record, state), 0xFFF80002u);
    EXPECT_EQ (state.Bits (8), 0xCAFEBABEu);

    // SET never changes a program header.
    ParameterReport report;
    ModuleParameterHandlers::Set (45, 3, 4, report, state.View(), ModuleHandlerContext());
    EXPECT_EQ (state.Bits (6), 0xFFF80002u);
    EXPECT_EQ (report.GetCount(), 0);
}
