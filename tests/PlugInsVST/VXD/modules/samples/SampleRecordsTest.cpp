/*
 * Loads patterned records of kinds 100 to 103 through ModuleParameterHandlers into state images
 * and compares the bytes, then checks the slot readers and the field table that interpret those
 * same payloads. One layout ties the tests together: a payload follows four 16-bit words in a
 * record and starts at word 6, byte 24, of a state image. Every test builds its own state, so the
 * tests can run in any order.
 */
#include "../handlers/HandlerTestSupport.h"

#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/samples/SampleInstrumentWords.h"
#include "VXD/modules/samples/SampleTypedFields.h"
#include "VXD/modules/samples/SampleZoneGroupWords.h"
#include "VXD/modules/samples/SampleZoneWords.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace NORVELL_VEXEL;
using vexel_test::MakeLongRecord;
using vexel_test::StateImage;

namespace
{
const ModuleHandlerContext context;

std::vector<int16_t> PatternedRecord (int kind, int payloadBytes)
{
    std::vector<int16_t> record = MakeLongRecord (kind, 0, payloadBytes);
    auto* payload = reinterpret_cast<uint8_t*> (record.data() + 4);
    // The step of 7 shares no factor with 256, so the byte values repeat only after 256 bytes. The
    // longest payload here is 168 bytes, so all its bytes differ and a copy shifted by any
    // distance fails the comparison.
    for (int i = 0; i < payloadBytes; ++i)
        payload[i] = (uint8_t) (i * 7 + 1);
    return record;
}
} // namespace

TEST (SampleRecords, LoadCopiesThePayloadUnchangedFromWord6)
{
    struct Case { int kind; int payload; int lastWord; };
    // lastWord is the last state word the payload fills. For kind 100, 24 + 48 = 72 bytes make 18
    // words, so the last is word 17.
    for (const Case& c : { Case { 100, 48, 17 }, Case { 101, 116, 34 }, Case { 102, 168, 47 }, Case { 103, 16, 9 } })
    {
        SCOPED_TRACE (c.kind);
        const std::vector<int16_t> record = PatternedRecord (c.kind, c.payload);
        StateImage state;
        // A known fill makes a write beyond the payload visible in the word that follows it.
        state.Fill (0xEEEEEEEEu);
        ASSERT_TRUE (ModuleParameterHandlers::Load (c.kind, record.data(), (int) record.size(), state.View(), context));
        EXPECT_EQ (std::memcmp (state.bytes.data() + 24, record.data() + 4, (size_t) c.payload), 0);
        EXPECT_EQ (4 * (c.lastWord + 1) - 24, c.payload);
        // Kind 101 is left out because its load also writes word 35, just past the payload, which
        // the next test covers. That extra word is why its state count is 36 and not 35.
        if (c.kind != 101)
        {
            EXPECT_EQ (state.Bits (c.lastWord + 1), 0xEEEEEEEEu) << "nothing past the payload";
        }
        EXPECT_EQ (ModuleParameterHandlers::GetStateWordCount (c.kind), c.kind == 101 ? 36 : c.lastWord + 1);
    }
}

TEST (SampleRecords, AZoneLoadAlwaysResetsItsLastChoice)
{
    const std::vector<int16_t> record = PatternedRecord (101, 116);
    // The old value must not matter, so the load is tried over an ordinary number, the reset value
    // itself, zero and the largest int32.
    for (int32_t before : { 5, -1, 0, 0x7fffffff })
    {
        StateImage state;
        state.SetInt (SampleZoneWords::lastChoice, before);
        ASSERT_TRUE (ModuleParameterHandlers::Load (101, record.data(), (int) record.size(), state.View(), context));
        // Reading by the literal index 35 also pins where SampleZoneWords::lastChoice lies: (24 +
        // 116) / 4 = 35.
        EXPECT_EQ (state.Int (35), -1);
    }
}

TEST (SampleRecords, RecordsShorterThanTheirPayloadAreRefused)
{
    std::vector<int16_t> record = PatternedRecord (101, 116);
    StateImage state;
    state.Fill (0x55555555u);
    const StateImage untouched = state;
    // One 16-bit word short is the nearest miss; the length of 3 in the next call does not even
    // cover the four words before the payload.
    EXPECT_FALSE (ModuleParameterHandlers::Load (101, record.data(), (int) record.size() - 1, state.View(), context));
    EXPECT_FALSE (ModuleParameterHandlers::Load (101, record.data(), 3, state.View(), context));
    const std::vector<int16_t> shortForm = vexel_test::MakeShortRecord (101, 1, 58);
    EXPECT_FALSE (ModuleParameterHandlers::Load (101, shortForm.data(), (int) shortForm.size(), state.View(), context));
    // A state too small for the payload is refused rather than overrun.
    StateImage small (10);
    EXPECT_FALSE (ModuleParameterHandlers::Load (101, record.data(), (int) record.size(), small.View(), context));
    // The three refused loads into this state must have left every byte alone, so a refusal has to
    // be decided before anything is copied.
    EXPECT_EQ (state.bytes, untouched.bytes);
}

TEST (SampleRecords, SlotReadersRefuseNumbersThatNameNoInstance)
{
    StateImage zone;
    // Offsets are relative to the payload, hence the added 24. memcpy stores the 16-bit value into
    // the byte buffer without an aliasing problem.
    auto setShort = [] (StateImage& image, int byte, int16_t value) { std::memcpy (image.bytes.data() + 24 + byte, &value, 2); };
    // Slot k of a zone lies at payload byte 44 + 2k, so slot 35 is at 114. The values straddle the
    // limit: 1023 is the highest sample number accepted, while 1024 and -1 both read as -1.
    setShort (zone, 44, 1023);
    setShort (zone, 46, 1024);
    setShort (zone, 48, -1);
    setShort (zone, 114, 7);
    EXPECT_EQ (SampleZoneWords::GetSampleSlot (zone.View(), 0), 1023);
    EXPECT_EQ (SampleZoneWords::GetSampleSlot (zone.View(), 1), -1);
    EXPECT_EQ (SampleZoneWords::GetSampleSlot (zone.View(), 2), -1);
    EXPECT_EQ (SampleZoneWords::GetSampleSlot (zone.View(), 35), 7);
    // Slot 36 would start at byte 116, where the last-choice word lies, so the reader has to check
    // the index as well as the stored value.
    EXPECT_EQ (SampleZoneWords::GetSampleSlot (zone.View(), 36), -1);
    EXPECT_EQ (SampleZoneWords::GetSampleSlot (zone.View(), -1), -1);

    StateImage group;
    // Zone slots start at byte 40, which puts slot 63 at 40 + 126 = 166. Zone numbers end at 63
    // and so do the slot indexes.
    setShort (group, 40, 63);
    setShort (group, 42, 64);
    setShort (group, 166, 2);
    EXPECT_EQ (SampleZoneGroupWords::GetZoneSlot (group.View(), 0), 63);
    EXPECT_EQ (SampleZoneGroupWords::GetZoneSlot (group.View(), 1), -1);
    EXPECT_EQ (SampleZoneGroupWords::GetZoneSlot (group.View(), 63), 2);
    EXPECT_EQ (SampleZoneGroupWords::GetZoneSlot (group.View(), 64), -1);

    StateImage instrument;
    // Group slots start at byte 0, which puts slot 7 at byte 14. Here 7 is the highest group
    // number accepted and also the last slot index.
    setShort (instrument, 0, 7);
    setShort (instrument, 2, 8);
    setShort (instrument, 14, 3);
    EXPECT_EQ (SampleInstrumentWords::GetGroupSlot (instrument.View(), 0), 7);
    EXPECT_EQ (SampleInstrumentWords::GetGroupSlot (instrument.View(), 1), -1);
    EXPECT_EQ (SampleInstrumentWords::GetGroupSlot (instrument.View(), 7), 3);
    EXPECT_EQ (SampleInstrumentWords::GetGroupSlot (instrument.View(), 8), -1);

    // A view too small for the slot reads it as empty.
    StateImage tiny (2);
    EXPECT_EQ (SampleZoneWords::GetSampleSlot (tiny.View(), 0), -1);
}

TEST (SampleTypedFields, TablesGiveTypeSizeAndOffsetOfEveryField)
{
    struct Row { int kind; int field; uint16_t type; uint16_t size; uint16_t offset; };
    // Some entries span the ones after them: field 46 of kind 101 covers 72 bytes from offset 44,
    // the same bytes as the 36 two-byte fields 47 to 82. Offsets therefore do not simply rise with
    // the field number.
    const Row rows[] = {
        { 100, 0, 10, 44, 0 }, { 100, 1, 4, 4, 0 }, { 100, 2, 8, 4, 4 }, { 100, 3, 0, 1, 8 }, { 100, 5, 0, 1, 10 },
        { 100, 6, 9, 8, 16 }, { 100, 7, 9, 8, 24 }, { 100, 8, 8, 4, 32 }, { 100, 10, 8, 4, 40 },
        { 101, 0, 10, 116, 0 }, { 101, 1, 10, 8, 0 }, { 101, 2, 0, 1, 0 }, { 101, 9, 0, 1, 7 }, { 101, 10, 10, 35, 8 },
        { 101, 11, 1, 1, 8 }, { 101, 45, 1, 1, 42 }, { 101, 46, 10, 72, 44 }, { 101, 47, 3, 2, 44 }, { 101, 82, 3, 2, 114 },
        { 102, 0, 10, 168, 0 }, { 102, 1, 8, 4, 0 }, { 102, 2, 8, 4, 4 }, { 102, 3, 10, 32, 8 }, { 102, 4, 4, 4, 8 },
        { 102, 11, 4, 4, 36 }, { 102, 12, 10, 128, 40 }, { 102, 13, 3, 2, 40 }, { 102, 76, 3, 2, 166 },
        { 103, 0, 10, 16, 0 }, { 103, 1, 10, 16, 0 }, { 103, 2, 3, 2, 0 }, { 103, 9, 3, 2, 14 },
    };
    for (const Row& row : rows)
    {
        ModuleParamDescriptor d;
        ASSERT_TRUE (SampleTypedFields::Get (row.kind, row.field, d)) << row.kind << " " << row.field;
        EXPECT_EQ (d.type, row.type) << row.kind << " " << row.field;
        EXPECT_EQ (d.size, row.size) << row.kind << " " << row.field;
        EXPECT_EQ (d.offset, row.offset) << row.kind << " " << row.field;
    }
    // Every field lies inside its payload; fields past the lists and other kinds have none.
    const int payload[] = { 48, 116, 168, 16 };
    for (int kind = 100; kind <= 103; ++kind)
    {
        const int count = SampleTypedFields::GetFieldCount (kind);
        for (int field = 0; field < count; ++field)
        {
            ModuleParamDescriptor d;
            ASSERT_TRUE (SampleTypedFields::Get (kind, field, d));
            // This holds for spanning entries too: field 12 of kind 102 ends at 40 + 128 = 168,
            // exactly the payload size.
            EXPECT_LE (d.offset + d.size, payload[kind - 100]) << kind << " " << field;
        }
        ModuleParamDescriptor d;
        // The count is itself the first invalid field number, so this and -1 test both ends of the
        // range.
        EXPECT_FALSE (SampleTypedFields::Get (kind, count, d));
        EXPECT_FALSE (SampleTypedFields::Get (kind, -1, d));
    }
    EXPECT_EQ (SampleTypedFields::GetFieldCount (100), 11);
    EXPECT_EQ (SampleTypedFields::GetFieldCount (101), 83);
    EXPECT_EQ (SampleTypedFields::GetFieldCount (102), 77);
    EXPECT_EQ (SampleTypedFields::GetFieldCount (103), 10);
    ModuleParamDescriptor d;
    EXPECT_FALSE (SampleTypedFields::Get (3, 0, d));
    EXPECT_FALSE (SampleTypedFields::Get (104, 0, d));
}
