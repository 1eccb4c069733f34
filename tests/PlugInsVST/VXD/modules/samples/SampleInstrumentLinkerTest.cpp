/*
 * Checks how groups, zones and samples are added to a sample instrument that is held as numbered
 * records. An Add call takes the first record of its type that is not marked present, marks it,
 * writes its number into a slot of the parent record and sends that slot as a field. The number
 * written is relative to the first record of the child's type, while the return value is the
 * absolute instance, or -1 when nothing was added. FakeRecords supplies the records and logs what
 * was sent.
 */
#include "../handlers/HandlerTestSupport.h"

#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/samples/SampleInstrumentLinker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
/** The sample-instrument records of one program, all absent, and the fields sent. */
class FakeRecords final : public SampleInstrumentRecords
{
public:
    struct Sent { int instance; int kind; int field; int16_t value; int size; };

    FakeRecords()
    {
        // Instances 56 to 1079 are samples, 1080 to 1143 zones, 1144 to 1151 groups and 1152 the
        // instrument. The payload sizes end with the last child slot: 40 + 64 * 2 = 168 bytes for
        // a group, 44 + 36 * 2 = 116 for a zone, 8 * 2 = 16 for the instrument.
        for (int instance = 56; instance <= 1152; ++instance)
        {
            const int kind = instance < 1080 ? 100 : instance < 1144 ? 101 : instance < 1152 ? 102 : 103;
            const int payload = kind == 100 ? 48 : kind == 101 ? 116 : kind == 102 ? 168 : 16;
            const int first = kind == 100 ? 56 : kind == 101 ? 1080 : kind == 102 ? 1144 : 1152;
            records[instance] = vexel_test::MakeLongRecord (kind, instance - first, payload, false);
        }
    }

    int16_t* GetRecord (int instance, int& lengthWords) override
    {
        // Uses find, since operator[] would create an empty record and an erased instance would
        // seem to exist.
        auto found = records.find (instance);
        if (found == records.end())
            return nullptr;
        lengthWords = (int) found->second.size();
        return found->second.data();
    }

    void SendTypedField (int instance, int kind, int field, const uint8_t* bytes, int size) override
    {
        int16_t value = 0;
        if (size == 2)
            std::memcpy (&value, bytes, 2);
        sent.push_back ({ instance, kind, field, value, size });
    }

    bool IsPresent (int instance) { return ModuleRecordHeader::IsValid (records[instance].data()); }
    // The top bit of word 1 marks a record as present. The instance must already be in the map, as
    // operator[] would add an empty vector for an unknown one.
    void SetPresent (int instance) { records[instance][1] = (int16_t) (uint16_t) ((uint16_t) records[instance][1] | 0x8000u); }
    int16_t Slot (int instance, int byteOffset)
    {
        int16_t value;
        // The payload starts after four header words; byteOffset counts from there.
        std::memcpy (&value, reinterpret_cast<uint8_t*> (records[instance].data() + 4) + byteOffset, 2);
        return value;
    }

    std::map<int, std::vector<int16_t>> records;
    std::vector<Sent> sent;
};
} // namespace

TEST (SampleInstrumentLinker, AddsTheFirstFreeItemAndLinksItIntoItsParent)
{
    FakeRecords records;
    records.SetPresent (1144);  // group 0 is taken

    const int group = SampleInstrumentLinker::AddGroup (records, 3);
    EXPECT_EQ (group, 1145);
    EXPECT_TRUE (records.IsPresent (1145));
    EXPECT_TRUE (records.IsPresent (1152)) << "the parent is marked present too";
    EXPECT_EQ (records.Slot (1152, 6), 1) << "instrument slot 3 holds group number 1";
    ASSERT_EQ (records.sent.size(), 1u);
    EXPECT_EQ (records.sent[0].instance, 1152);
    EXPECT_EQ (records.sent[0].kind, 103);
    EXPECT_EQ (records.sent[0].field, 5);
    EXPECT_EQ (records.sent[0].value, 1);
    EXPECT_EQ (records.sent[0].size, 2);

    const int zone = SampleInstrumentLinker::AddZone (records, group, 63);
    EXPECT_EQ (zone, 1080);
    // Slot 63 is the last zone slot of a group: byte 40 + 126 = 166 of a 168-byte payload.
    EXPECT_EQ (records.Slot (1145, 40 + 2 * 63), 0);
    EXPECT_EQ (records.sent.back().field, 13 + 63);

    const int sample = SampleInstrumentLinker::AddSample (records, zone, 35);
    EXPECT_EQ (sample, 56);
    EXPECT_EQ (records.Slot (1080, 44 + 2 * 35), 0);
    EXPECT_EQ (records.sent.back().instance, 1080);
    EXPECT_EQ (records.sent.back().field, 47 + 35);
    EXPECT_EQ (SampleInstrumentLinker::AddSample (records, zone, 0), 57) << "the next free sample";
}

TEST (SampleInstrumentLinker, NothingIsAddedWhenNoItemIsFreeOrTheRequestIsOutOfRange)
{
    FakeRecords records;
    for (int group = 1144; group < 1152; ++group)
        records.SetPresent (group);
    EXPECT_EQ (SampleInstrumentLinker::AddGroup (records, 0), -1);
    EXPECT_FALSE (records.IsPresent (1152));
    EXPECT_TRUE (records.sent.empty());

    EXPECT_EQ (SampleInstrumentLinker::AddGroup (records, 8), -1);
    EXPECT_EQ (SampleInstrumentLinker::AddGroup (records, -1), -1);
    // 1143 is the last zone and 1152 the instrument, one step outside the group range on either
    // side.
    EXPECT_EQ (SampleInstrumentLinker::AddZone (records, 1143, 0), -1);
    EXPECT_EQ (SampleInstrumentLinker::AddZone (records, 1152, 0), -1);
    EXPECT_EQ (SampleInstrumentLinker::AddZone (records, 1144, 64), -1);
    EXPECT_EQ (SampleInstrumentLinker::AddSample (records, 1079, 0), -1);
    EXPECT_EQ (SampleInstrumentLinker::AddSample (records, 1080, 36), -1);

    // A parent record too short for the slot, or of another kind, is left alone.
    records.records[1080].resize (20);
    // Twenty words leave 32 payload bytes after the header, and slot 35 sits at byte 44 + 70 =
    // 114.
    EXPECT_EQ (SampleInstrumentLinker::AddSample (records, 1080, 35), -1);
    records.records[1081][1] = (int16_t) 100;
    EXPECT_EQ (SampleInstrumentLinker::AddSample (records, 1081, 0), -1);
    // A refused parent must not use up a sample: the child may only be marked once the parent has
    // passed its checks.
    EXPECT_FALSE (records.IsPresent (56));

    // Without a free sample nothing changes.
    for (int sample = 56; sample < 1080; ++sample)
        records.SetPresent (sample);
    EXPECT_EQ (SampleInstrumentLinker::AddSample (records, 1082, 0), -1);
    EXPECT_FALSE (records.IsPresent (1082));
    EXPECT_TRUE (records.sent.empty());
}

TEST (SampleInstrumentLinker, ItemsWithoutARecordAreSkipped)
{
    FakeRecords records;
    records.records.erase (1080);
    records.records[1081][0] = 0;  // not a long header
    EXPECT_EQ (SampleInstrumentLinker::AddZone (records, 1144, 0), 1082);
}
