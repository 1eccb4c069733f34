/*
 * Checks the binary form of a program: a head, then a row of records that are read into fixed
 * places and written back. The helpers build blobs word by word, put a length in front and read
 * them through a stream, so that damaged, oversized and older data can be made by hand. Results
 * are compared as records, as sets of connections, as positions, and often by serializing again
 * and comparing bytes. The remaining tests edit programs directly: modules, connections,
 * assignments, engine records and the two sample maps. Several count on the built-in programs that
 * ResetToGenerator loads.
 */
#include "BlobBytes.h"

#include "VXD/storage/ProgramBlob.h"
#include "VXD/storage/ProgramTemplate.h"
#include "VXD/storage/VXDProgramPreset.h"

#include "VXD/kernel/ProgramImage.h"
#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleRecordDefaults.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/connections/ConnectionWord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

using namespace NORVELL_VEXEL;
using vexel_test::BlobBytes;

namespace
{
namespace K = ModuleKinds;

std::unique_ptr<VXDProgramPreset> Program (int track = 1) { return std::make_unique<VXDProgramPreset> (track); }

// Puts the length in front of a blob as four bytes, the form that Read expects. JUCE's writeInt
// stores the lowest byte first.
std::vector<uint8_t> Framed (const std::vector<uint8_t>& blob)
{
    juce::MemoryOutputStream out;
    out.writeInt ((int) blob.size());
    out.write (blob.data(), blob.size());
    // The bytes are copied out, because the stream's buffer ends with this function.
    const auto* data = static_cast<const uint8_t*> (out.getData());
    return { data, data + out.getDataSize() };
}

int ReadFrom (VXDProgramPreset& program, const std::vector<uint8_t>& blob)
{
    const std::vector<uint8_t> framed = Framed (blob);
    // The stream is told to make no copy of its own, so `framed` has to stay alive until Read
    // returns.
    juce::MemoryInputStream in (framed.data(), framed.size(), false);
    return program.Read (&in);
}

// Copies a record into a vector so that two can be compared whole. An instance without a record
// gives an empty vector, so such places compare as equal too.
std::vector<int16_t> RecordOf (VXDProgramPreset& program, int instance)
{
    int length = 0;
    const int16_t* record = program.GetRecord (instance, length);
    return record != nullptr ? std::vector<int16_t> (record, record + length) : std::vector<int16_t>();
}

std::vector<int16_t> DefaultRecord (int instance)
{
    // The buffer is larger than needed; WriteForInstance returns the number of words it used, and
    // the vector is cut to that.
    std::vector<int16_t> record (512, 0);
    record.resize ((size_t) ModuleRecordDefaults::WriteForInstance (instance, record));
    return record;
}

/** A default record of an instance made present, as a blob would carry it. */
std::vector<int16_t> PresentRecord (int instance)
{
    // The two header forms mark presence differently: a long header has a bit for it in word 1,
    // while a short one has a valid word at index 3, with 0 for present and -1 for absent.
    std::vector<int16_t> record = DefaultRecord (instance);
    if (ModuleRecordHeader::IsLong (record.data()))
        record[1] = (int16_t) ((uint16_t) record[1] | ModuleRecordHeader::presentBit);
    else
        record[3] = 0;
    return record;
}

using ConnectionKey = std::tuple<int, int, int, int, int>;

// Turns the packed table into a set, so that tests do not depend on the order of its entries. A
// key reads source instance, source port, destination instance, destination port, amount.
std::set<ConnectionKey> ConnectionsOf (VXDProgramPreset& program)
{
    std::set<ConnectionKey> keys;
    const ConnectionEntry* entries = program.GetConnectionManager().GetEntries();
    for (int i = 0; i < program.GetConnectionCount(); ++i)
        keys.insert ({ ConnectionWord::GetSourceInstance (entries[i].word), ConnectionWord::GetSourcePort (entries[i].word),
                       ConnectionWord::GetDestinationInstance (entries[i].word),
                       ConnectionWord::GetDestinationPort (entries[i].word), entries[i].amount });
    return keys;
}

/** A FloatingCoords record of `count` positions: instance i of the list at (10 i, 20 i). */
BlobBytes& Positions (BlobBytes& blob, int count)
{
    // The third word is the record's length in words: three for the header and five for each
    // position. For 20 positions, (200 + 6) / 2 = 103 = 3 + 5 * 20.
    blob.Words ({ 1 | 1 << 8, 69 << 8, (10 * count + 6) / 2 });
    for (int i = 0; i < count; ++i)
        blob.Words ({ ModuleInstanceTable::GetLevel (56 + i), K::sample, i, 10 * i, 20 * i });
    return blob;
}

/** A Connections record of stored connections. */
BlobBytes& Connections (BlobBytes& blob, const std::vector<std::vector<int>>& connections)
{
    // The length counts three header words and eight per connection, so each inner vector must
    // hold exactly eight words; two connections give 19. A wrong count would shift whatever is
    // read after it.
    blob.Words ({ 1 | 1 << 8, 50 << 8, 3 + 8 * (int) connections.size() });
    for (const auto& c : connections)
        for (int w : c)
            blob.Word (w);
    return blob;
}

/** The stored form of a connection between two voice-level modules. */
std::vector<int> Stored (int sourceKind, int sourceNumber, int signalClass, int sourcePort, int destinationKind,
                         int destinationNumber, int destinationPort, int amount)
{
    // Kind and number share a word, with the kind in the low byte; source port and signal class
    // are packed the same way. Port 0 of class 1 is therefore stored as 0x0100.
    return { 0, sourceKind | sourceNumber << 8, sourcePort | signalClass << 8, 0, destinationKind | destinationNumber << 8,
             destinationPort, amount, 0 };
}
} // namespace

// Writes a fresh program, reads it into a second one and expects the same bytes, records,
// connections and positions.
TEST (VXDProgramPresetTest, AFreshProgramRoundTripsByteForByte)
{
    auto written = Program (3);
    const std::vector<uint8_t> blob = written->Serialize();
    ASSERT_GT (blob.size(), ProgramBlob::headBytes);
    // Eight bytes are compared: the seven letters and the zero that ends them. The version follows
    // at byte 8.
    EXPECT_EQ (std::memcmp (blob.data(), "PGM VXD", 8), 0);
    EXPECT_EQ (blob[8], 6);

    juce::MemoryOutputStream stream;
    ASSERT_EQ (written->Write (stream), 0);
    ASSERT_EQ (stream.getDataSize(), blob.size() + 4) << "the length, then the blob";
    EXPECT_EQ (std::memcmp (static_cast<const uint8_t*> (stream.getData()) + 4, blob.data(), blob.size()), 0);

    auto read = Program (3);
    juce::MemoryInputStream in (stream.getData(), stream.getDataSize(), false);
    ASSERT_EQ (read->Read (&in), 0);
    EXPECT_EQ (read->Serialize(), blob);
    // The records are compared one by one as well, so a difference is reported with its instance
    // number.
    for (int instance = 0; instance <= VXDProgramPreset::lastInstance; ++instance)
        ASSERT_EQ (RecordOf (*read, instance), RecordOf (*written, instance)) << instance;
    EXPECT_EQ (ConnectionsOf (*read), ConnectionsOf (*written));
    EXPECT_EQ (read->GetPositions().GetCount(), written->GetPositions().GetCount());
    for (int i = 0; i < ProgramPositions::mainEntries; ++i)
        EXPECT_EQ (read->GetPositions().GetMain (i).x, written->GetPositions().GetMain (i).x) << i;
}

// Fills a program to its limits and checks that it still reads back. The size is compared with
// ProgramBlob::maxBytes and with a plain number, so a change to the record layout shows up even if
// the constant changes with it.
TEST (VXDProgramPresetTest, TheLargestBlobHoldsEveryRecordEightyConnectionsAndTwentyPositions)
{
    auto program = Program();
    // Marks each record as present, using the bit or the valid word as its header form demands.
    // Instances without a record give null and are passed over.
    for (int instance = 0; instance <= VXDProgramPreset::lastInstance; ++instance)
        if (int16_t* header = program->GetRecordWord (instance, 0))
        {
            if (ModuleRecordHeader::IsLong (header))
                header[1] = (int16_t) ((uint16_t) header[1] | ModuleRecordHeader::presentBit);
            else
                program->SetValidWord (instance, 0);
        }
    // Oscillators into the inputs of the filters: 9 x 16 different connections.
    for (int source = 1; source <= 9 && program->GetConnectionCount() < 80; ++source)
        for (int destination = 10; destination <= 13; ++destination)
            for (int input = 0; input < 4 && program->GetConnectionCount() < 80; ++input)
                ASSERT_GE (program->AddConnection (source, 0, destination, input, 100 + source), 0);
    // One source gives 16 connections, so the 80 are used up by sources 1 to 5. This connection
    // from source 9 is not in the table yet, and the refusal is due to the full table and not to a
    // duplicate.
    EXPECT_EQ (program->AddConnection (9, 0, 13, 3), -1) << "the 81st connection";
    // A new program already has positions of its own, which would use up part of the twenty.
    program->ClearModulePositions();
    for (int instance = 0; instance < 20; ++instance)
        ASSERT_TRUE (program->SetModulePosition (instance, instance, 2 * instance));
    EXPECT_FALSE (program->SetModulePosition (20, 1, 1)) << "a 21st position";

    const std::vector<uint8_t> blob = program->Serialize();
    EXPECT_EQ (blob.size(), 70759u);
    EXPECT_EQ (blob.size(), ProgramBlob::maxBytes);

    auto read = Program();
    ASSERT_EQ (ReadFrom (*read, blob), 0);
    EXPECT_EQ (read->GetConnectionCount(), 80);
    EXPECT_EQ (read->Serialize(), blob);
}

// Compares the built-in programs with tables written out by hand: the voice modules present, their
// connections and positions, chosen record words and assignment slots.
TEST (VXDProgramPresetTest, TheBuiltInProgramsHoldTheirGeneratorsGraph)
{
    // 16256 is the full value in these tables, and 8128 is exactly half of it.
    constexpr int full = 16256, half = 8128;
    // `parameter` and `slot` choose the slot; the other six fields are compared with its words 0,
    // 3, 4, 5, 7 and 8.
    struct Slot
    {
        int parameter, slot, type, kind, number, word, start, end;
    };
    struct WordValue
    {
        int instance, word, value;
    };
    struct Generator
    {
        int generator;
        std::vector<int> voiceModules;
        std::set<ConnectionKey> connections;
        std::vector<std::tuple<int, int, int>> positions;
        std::vector<WordValue> words;
        std::vector<Slot> slots;
    };
    // A connection such as { 14, 0, 20, 1, full } runs from output 0 of envelope 0, which is
    // instance 14, to input 1 of VCA 0, which is instance 20. A slot of type 0 is unassigned, yet
    // its end value is still expected to be full.
    const Generator generators[] = {
        { ProgramTemplate::analog, { 0, 20, 21 }, {},
          { { 0, 60, 260 }, { 14, 530, 170 }, { 20, 630, 200 }, { 21, 630, 300 } },
          { { 20, 7, 0 }, { 21, 7, full }, { 0, 3, 0 } },
          // No assignments: the third parameter gets envelope 0's decay and release.
          { { 2, 0, 1, K::envelope, 0, 9, 2032, full }, { 2, 1, 1, K::envelope, 0, 10, 2032, full },
            { 0, 0, 0, 0, 0, 0, 0, full } } },
        { ProgramTemplate::physicalModel, { 0, 14, 20, 21, 32, 33, 34, 35, 36, 37, 41 },
          { { 0, 0, 14, 0, full }, { 14, 0, 20, 1, full }, { 14, 0, 21, 1, full }, { 41, 0, 20, 0, full },
            { 41, 1, 21, 0, full }, { 0, 0, 41, 0, full }, { 0, 5, 14, 5, full } },
          { { 0, 60, 260 }, { 41, 200, 200 }, { 14, 500, 100 }, { 20, 630, 200 }, { 21, 630, 300 } },
          { { 41, 7, half }, { 32, 7, full }, { 37, 8, full }, { 35, 9, full }, { 14, 9, full }, { 14, 10, full },
            { 14, 11, full }, { 14, 18, 1 }, { 20, 7, 0 }, { 21, 7, full } },
          { { 0, 0, 1, K::sampleOscillator, 0, 7, 0, full }, { 1, 0, 1, K::sampleOscillator, 0, 13, 0, 5 },
            { 2, 0, 1, K::sampleOscillator, 0, 14, 0, 5 } } },
        { ProgramTemplate::sample, { 0, 14, 15, 20, 21, 30, 31, 45 },
          { { 0, 0, 14, 0, full }, { 0, 0, 15, 0, full }, { 0, 0, 45, 0, full }, { 0, 5, 14, 5, full },
            { 14, 0, 20, 1, full }, { 14, 0, 21, 1, full }, { 15, 0, 30, 1, 0 }, { 15, 0, 31, 1, 0 },
            { 45, 0, 30, 0, full }, { 45, 1, 31, 0, full }, { 30, 2, 20, 0, full }, { 31, 2, 21, 0, full } },
          { { 0, 200, 400 }, { 45, 400, 200 }, { 15, 400, 600 }, { 14, 600, 400 }, { 30, 600, 200 }, { 31, 600, 600 },
            { 20, 800, 200 }, { 21, 800, 600 } },
          { { 45, 4, 0 }, { 14, 12, full }, { 14, 11, full }, { 15, 9, 812 }, { 15, 10, 812 }, { 15, 11, half },
            { 15, 12, full }, { 15, 18, 1 }, { 30, 9, 3 }, { 31, 10, half }, { 31, 11, full }, { 1144, 24, 0 },
            { 1144, 25, -1 }, { 1080, 6, 0x0603 } },
          { { 0, 0, 1, K::samplePlayer, 0, 5, 0, full }, { 1, 0, 1, K::envelope, 0, 8, 0, full },
            { 2, 0, 1, K::envelope, 0, 9, 2032, full }, { 2, 1, 1, K::envelope, 0, 10, 2032, full },
            { 3, 0, 2, K::envelope, 1, 0, 0, full }, { 3, 1, 2, K::envelope, 1, 0, 0, full },
            { 4, 0, 1, K::envelope, 1, 9, 2032, full }, { 5, 1, 1, K::bodShift, 1, 11, full, 0 } } },
    };

    // The same program goes through the generators in turn, so anything one of them left behind
    // would show up in the next comparison.
    auto program = Program (7);
    for (const Generator& g : generators)
    {
        SCOPED_TRACE (g.generator);
        ASSERT_EQ (program->ResetToGenerator (g.generator), 0);
        EXPECT_EQ (program->GetModuleCount(), (int) g.voiceModules.size());
        // The whole voice range is walked and not just the listed modules, so that a module too
        // many is found as well. A valid word of -1 means absent.
        for (int instance = 0; instance <= VXDProgramPreset::lastVoiceInstance; ++instance)
        {
            const bool expected = std::find (g.voiceModules.begin(), g.voiceModules.end(), instance) != g.voiceModules.end();
            EXPECT_EQ (RecordOf (*program, instance)[3] != -1, expected) << instance;
        }
        EXPECT_EQ (ConnectionsOf (*program), g.connections);
        EXPECT_EQ (program->GetPositions().GetCount(), (int) g.positions.size());
        for (const auto& [instance, x, y] : g.positions)
        {
            int px = 0, py = 0;
            EXPECT_TRUE (program->GetModulePosition (instance, px, py)) << instance;
            EXPECT_EQ (std::make_pair (px, py), std::make_pair (x, y)) << instance;
        }
        for (const WordValue& w : g.words)
            EXPECT_EQ (*program->GetRecordWord (w.instance, w.word), w.value) << w.instance << " word " << w.word;
        for (const Slot& s : g.slots)
        {
            // The slot's words are picked by index; those in between are not part of the
            // comparison, except word 1, the track, which is checked for assigned slots.
            const int16_t* slot = program->GetAssignmentSlot (s.parameter, s.slot);
            const std::vector<int> got { slot[0], slot[3], slot[4], slot[5], slot[7], slot[8] };
            EXPECT_EQ (got, (std::vector<int> { s.type, s.kind, s.number, s.word, s.start, s.end }))
                << s.parameter << "/" << s.slot;
            if (s.type != 0)
            {
                EXPECT_EQ (slot[1], 7) << "the slot targets the program's track";
            }
        }

        // Every built-in program ends with two empty insert effects and the header.
        std::vector<int16_t> bypass (40);
        EffectSlotRecord::Init (bypass, 0, EffectSlotRecord::emptyKind, 1);
        EXPECT_EQ (RecordOf (*program, 49), bypass);
        std::vector<int16_t> header = DefaultRecord (47);
        header[4] = 5;
        EXPECT_EQ (RecordOf (*program, 47), header) << "a read program's header: its defaults in play mode 5";
    }

    // The argument decides whether the velocity connection { 0, 5, 14, 5 } is made. The sample
    // graph above has 12 connections, so 11 remain without it.
    ASSERT_EQ (program->ResetToSampleInstrument (false), 0);
    EXPECT_EQ (ConnectionsOf (*program).count ({ 0, 5, 14, 5, full }), 0u) << "without the variant, no velocity";
    EXPECT_EQ (program->GetConnectionCount(), 11);
    EXPECT_EQ (program->ResetToGenerator (4), -1);
    EXPECT_EQ (program->GetConnectionCount(), 11) << "an unknown generator changes nothing";
    // Generator 0 has no program to build, and Build answers with an empty result.
    EXPECT_TRUE (ProgramTemplate::Build (0, true, 1).empty());
}

// A program keeps positions in two tables, 19 in the main one and further ones in an overflow.
// Twenty positions need both, and none may be lost however often the program is saved.
TEST (VXDProgramPresetTest, TwentyPositionsReadBackWholeThroughEverySave)
{
    BlobBytes blob = BlobBytes::WithHead ("PGM VXD", 6);
    Positions (blob, 20);
    auto program = Program();
    ASSERT_EQ (ReadFrom (*program, blob.bytes), 0);
    EXPECT_EQ (program->GetPositions().GetCount(), 19);
    EXPECT_EQ (program->GetPositions().GetOverflowCount(), 1);

    // Each round checks the positions and then replaces the program with one read from its own
    // save, so a loss that appears only on the second or third save is found too.
    for (int save = 0; save < 3; ++save)
    {
        for (int i = 0; i < 20; ++i)
        {
            int x = 0, y = 0;
            ASSERT_TRUE (program->GetModulePosition (56 + i, x, y)) << "save " << save << ", position " << i;
            EXPECT_EQ (std::make_pair (x, y), std::make_pair (10 * i, 20 * i));
        }
        auto next = Program();
        ASSERT_EQ (ReadFrom (*next, program->Serialize()), 0);
        program = std::move (next);
    }

    // A moved module keeps one position, in the table it has it in.
    ASSERT_TRUE (program->SetModulePosition (56 + 19, 5, 6));
    // Module 75, the twentieth of the list, was moved before this and not added again. The count
    // is still 20, so a further module finds no place.
    EXPECT_FALSE (program->SetModulePosition (56 + 20, 1, 1)) << "the program keeps 20 positions";
    // One more save and read shows that the move to (5, 6) is what gets stored.
    auto next = Program();
    ASSERT_EQ (ReadFrom (*next, program->Serialize()), 0);
    int x = 0, y = 0;
    ASSERT_TRUE (next->GetModulePosition (56 + 19, x, y));
    EXPECT_EQ (std::make_pair (x, y), std::make_pair (5, 6));
}

// Of 45 stored positions, 19 go to the main table and 20 to the overflow. The other six are
// dropped, and the read still succeeds.
TEST (VXDProgramPresetTest, PositionsPastBothTablesAreDropped)
{
    BlobBytes blob = BlobBytes::WithHead ("PGM VXD", 6);
    Positions (blob, 45);
    auto program = Program();
    ASSERT_EQ (ReadFrom (*program, blob.bytes), 0);
    EXPECT_EQ (program->GetPositions().GetCount(), 19);
    EXPECT_EQ (program->GetPositions().GetOverflowCount(), 20);
    int x = 0, y = 0;
    // Counted from 0, entry 38 is the last of the 39 that are kept, and entry 39 is the first one
    // dropped.
    EXPECT_TRUE (program->GetModulePosition (56 + 38, x, y));
    EXPECT_FALSE (program->GetModulePosition (56 + 39, x, y));
    // A failed lookup sets both coordinates to -1. The successful one before it used the same
    // variables, so an old value would show here.
    EXPECT_EQ (std::make_pair (x, y), std::make_pair (-1, -1));
    EXPECT_LE (program->Serialize().size(), ProgramBlob::maxBytes);
}

// Removes the first of three positions and adds another afterwards. The gap must neither hide the
// entries behind it nor make the new one overwrite them.
TEST (VXDProgramPresetTest, RemovingAPositionKeepsTheOthers)
{
    auto program = Program();
    program->ClearModulePositions();
    ASSERT_TRUE (program->SetModulePosition (1, 10, 10));
    ASSERT_TRUE (program->SetModulePosition (2, 20, 20));
    ASSERT_TRUE (program->SetModulePosition (3, 30, 30));
    ASSERT_TRUE (program->RemoveModulePosition (1));
    EXPECT_FALSE (program->RemoveModulePosition (1));
    ASSERT_TRUE (program->SetModulePosition (4, 40, 40));

    auto read = Program();
    ASSERT_EQ (ReadFrom (*read, program->Serialize()), 0);
    // The edited program and the one read from its save are checked alike, since a gap could be
    // handled well in memory and still cut the stored list short.
    for (auto* p : { program.get(), read.get() })
    {
        int x = 0, y = 0;
        EXPECT_FALSE (p->GetModulePosition (1, x, y));
        for (int instance : { 2, 3, 4 })
        {
            ASSERT_TRUE (p->GetModulePosition (instance, x, y)) << instance;
            EXPECT_EQ (x, 10 * instance) << instance;
        }
        EXPECT_EQ (p->GetPositions().GetCount(), 3);
    }
}

// A record that cannot be walked over ends the reading with damagedRecords. What was read before
// it stays in the program, so this result does not mean that nothing was loaded.
TEST (VXDProgramPresetTest, DamagedRecordsStopTheWalkAndKeepWhatCameBefore)
{
    // A VCA with a known value in word 7 goes before the damaged part and proves that earlier
    // records are kept.
    std::vector<int16_t> vca = PresentRecord (20);
    vca[7] = 1234;
    std::vector<int16_t> oscillator = PresentRecord (1);
    struct Case
    {
        const char* name;
        std::vector<int> after;
        int result;
    };
    // A short header has three words, with the length in words in the third. Lengths 0 to 2 do not
    // even cover it, and 0 would never move the walk forward. A long header has four words, with
    // the length in bytes in the last, so 6 is less than its own 8. The 23 words claimed by "past
    // the end" have only five behind them.
    const Case cases[] = {
        { "length 0", { 0x0300, 0x0301, 0 }, VXDProgramPreset::damagedRecords },
        { "length 1", { 0x0300, 0x0301, 1 }, VXDProgramPreset::damagedRecords },
        { "length 2", { 0x0300, 0x0301, 2, 0 }, VXDProgramPreset::damagedRecords },
        { "a long header of 6 bytes", { 0x8100, 100, 0, 6 }, VXDProgramPreset::damagedRecords },
        { "past the end", { 0x0300, 0x0301, 23, 0, 0 }, VXDProgramPreset::damagedRecords },
        { "a header cut short", { 0x0300, 0x0301 }, VXDProgramPreset::damagedRecords },
        { "a long header cut short", { 0x8100, 100, 0 }, VXDProgramPreset::damagedRecords },
        { "nothing more", {}, 0 },
    };
    for (const Case& c : cases)
    {
        BlobBytes blob = BlobBytes::WithHead ("PGM VXD", 6);
        blob.Words (vca);
        for (int w : c.after)
            blob.Word (w);
        if (c.after.empty())
            blob.Words (oscillator);
        auto program = Program();
        EXPECT_EQ (ReadFrom (*program, blob.bytes), c.result) << c.name;
        EXPECT_EQ (*program->GetRecordWord (20, 7), 1234) << c.name << ": the record before is read";
        // Word 3 is the valid word: the oscillator is present only in the last case, where its
        // record follows the VCA.
        EXPECT_EQ (*program->GetRecordWord (1, 3), c.after.empty() ? 0 : -1) << c.name;
    }

    // A lone odd byte after the head is a header cut short too.
    BlobBytes odd = BlobBytes::WithHead ("PGM VXD", 6);
    // One byte is not even a whole word, but data is still left after the head, so the walk may
    // not end as if it were complete.
    odd.bytes.push_back (7);
    auto program = Program();
    EXPECT_EQ (ReadFrom (*program, odd.bytes), VXDProgramPreset::damagedRecords);
}

// Here the program does change: it is reset to default records with no connections. That differs
// from a stream that fails to deliver the blob, which leaves the program alone.
TEST (VXDProgramPresetTest, AWrongMagicGivesMinusOneWithTheProgramReset)
{
    BlobBytes blob = BlobBytes::WithHead ("PGM VXE", 6);
    blob.Words (PresentRecord (20));
    auto program = Program();
    // The reset can be seen only if VCA 0 was there before, so this is checked first.
    ASSERT_NE (RecordOf (*program, 20)[3], -1) << "the built-in program has VCA 0";
    EXPECT_EQ (ReadFrom (*program, blob.bytes), VXDProgramPreset::wrongMagic);
    EXPECT_EQ (RecordOf (*program, 20), DefaultRecord (20));
    EXPECT_EQ (program->GetConnectionCount(), 0);
    // Three bytes are too few for the magic and give the same result as wrong letters.
    EXPECT_EQ (program->Parse (std::vector<uint8_t> { 'P', 'G', 'M' }), VXDProgramPreset::wrongMagic);
}

// Read has to obtain the whole blob before it touches the program. If the length or the bytes
// cannot be had, the serialized form must be the same as before.
TEST (VXDProgramPresetTest, AStreamThatCannotDeliverAProgramLeavesItAsItWas)
{
    const std::vector<uint8_t> blob = Program()->Serialize();
    // Builds a stream whose stated length need not match the number of zero bytes that follow.
    auto lengthThen = [] (int32_t length, size_t bytes)
    {
        juce::MemoryOutputStream out;
        out.writeInt (length);
        for (size_t i = 0; i < bytes; ++i)
            out.writeByte (0);
        const auto* data = static_cast<const uint8_t*> (out.getData());
        return std::vector<uint8_t> (data, data + out.getDataSize());
    };
    std::vector<uint8_t> cut = Framed (blob);
    cut.resize (cut.size() - 1);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> stream;
    };
    // { 9, 0 } holds two of the four length bytes. 100 << 20 is 104857600, far above
    // ProgramBlob::maxBytes, and has to be refused as well.
    const Case cases[] = {
        { "empty", {} },
        { "a length cut short", { 9, 0 } },
        { "a negative length", lengthThen (-5, 16) },
        { "a length past the stream", lengthThen (100000, 1000) },
        { "a length past any program", lengthThen (100 << 20, 16) },
        { "the blob's last byte missing", cut },
    };
    auto program = Program();
    // A program with modules and connections, so that a reset or a half-finished read would change
    // its bytes.
    program->ResetToGenerator (ProgramTemplate::physicalModel);
    const std::vector<uint8_t> before = program->Serialize();
    for (const Case& c : cases)
    {
        juce::MemoryInputStream in (c.stream.data(), c.stream.size(), false);
        EXPECT_EQ (program->Read (&in), -1) << c.name;
        EXPECT_EQ (program->Serialize(), before) << c.name;
    }
}

// Stored lengths and the lengths of a program's own records can differ. The stored one says how
// far to step to the next record, while the record's own size limits how much is copied.
TEST (VXDProgramPresetTest, RecordsAreTakenOnlyAsFarAsTheirPlaceHolds)
{
    // An instrument (the image's last record) claiming 200 bytes, an
    // oscillator of 40 words, then a record that must still be read.
    std::vector<int16_t> instrument = PresentRecord (1152);
    // A long header gives bytes: 200 bytes are the 100 words the vector is filled up to. The
    // record in the program has 24 bytes.
    instrument[3] = 200;
    instrument[4] = 0x1111;
    instrument.resize (100, 0x1111);
    std::vector<int16_t> oscillator = PresentRecord (1);
    // A short header gives words. The program's record has 23 of them, so word 22 with 0x2222 is
    // the last that fits, and the 0x3333 words after it must be left out.
    oscillator[2] = 40;
    oscillator[22] = 0x2222;
    oscillator.resize (40, 0x3333);
    // This record is found only if the walk steps over the full stated lengths of the two before
    // it. Stepping by the sizes of the program's records would land in their filler words.
    std::vector<int16_t> vca = PresentRecord (20);
    vca[7] = 4321;

    BlobBytes blob = BlobBytes::WithHead ("PGM VXD", 6);
    blob.Words (instrument).Words (oscillator).Words (vca);
    auto program = Program();
    ASSERT_EQ (ReadFrom (*program, blob.bytes), 0);
    EXPECT_EQ (RecordOf (*program, 1152)[3], 24) << "the record keeps its own length";
    EXPECT_EQ (RecordOf (*program, 1152)[4], 0x1111);
    EXPECT_EQ (RecordOf (*program, 1).size(), 23u);
    // The length word is not taken from the blob. A record claiming 40 words in a place of 23
    // would lead a later walk into its neighbour.
    EXPECT_EQ (RecordOf (*program, 1)[2], 23);
    EXPECT_EQ (RecordOf (*program, 1)[22], 0x2222);
    EXPECT_EQ (*program->GetRecordWord (20, 7), 4321);

    // What is written back is what the records hold, and reads back the same.
    const std::vector<uint8_t> written = program->Serialize();
    auto read = Program();
    ASSERT_EQ (ReadFrom (*read, written), 0);
    EXPECT_EQ (read->Serialize(), written);
    EXPECT_EQ (RecordOf (*read, 1152), RecordOf (*program, 1152));

    // A header of the other form names no record of the instance.
    std::vector<int16_t> shortSample { 0x0101, (int16_t) (100 << 8), 4, 5 };
    BlobBytes other = BlobBytes::WithHead ("PGM VXD", 6);
    other.Words (shortSample);
    // Instance 56 has a long header, so this short one is stepped over without an error and the
    // default record stays.
    ASSERT_EQ (ReadFrom (*read, other.bytes), 0);
    EXPECT_EQ (RecordOf (*read, 56), DefaultRecord (56));

    // Edits of a length word do not change what is written.
    ASSERT_TRUE (program->SetRecordWord (20, 2, 300));
    EXPECT_EQ (program->Serialize(), written);
}

// Reads more connections than the table holds, once from an old blob and once from a current one.
// The first 80 are kept, and the filter input is moved only for the old version.
TEST (VXDProgramPresetTest, ConnectionsAreBoundedAndOldFilterInputsMoved)
{
    std::vector<std::vector<int>> connections;
    // Stored first, because whatever comes after the table is full gets dropped. Its amount of 500
    // sets it apart from the others, which have 600.
    connections.push_back (Stored (K::oscillator, 0, 1, 0, K::stereoFilter, 0, 3, 500));
    // 9 sources, 4 filters and 4 inputs give 144 connections, or 145 with the one above, well over
    // the 80 that fit.
    for (int source = 0; source < 9; ++source)
        for (int filter = 0; filter < 4; ++filter)
            for (int input = 0; input < 4; ++input)
                connections.push_back (Stored (K::oscillator, source, 1, 0, K::filter, filter, input, 600));
    ASSERT_GT (connections.size(), 100u);

    for (int version : { 1, 6 })
    {
        BlobBytes blob = BlobBytes::WithHead ("PGM VXD", version);
        Connections (blob, connections);
        auto program = Program();
        ASSERT_EQ (ReadFrom (*program, blob.bytes), 0) << version;
        EXPECT_EQ (program->GetConnectionCount(), 80) << version;
        const std::set<ConnectionKey> keys = ConnectionsOf (*program);
        // Oscillator 0 is instance 1 and stereo filter 0 is instance 40. Input 3 becomes 4 when
        // the blob has version 1 and stays 3 in version 6.
        EXPECT_EQ (keys.count ({ 1, 0, 40, version <= 1 ? 4 : 3, 500 }), 1u) << version;
        EXPECT_EQ (program->GetEngineConnections(), program->GetConnectionManager().GetEntries())
            << "the table lives in the engine image";
    }
}

// A stored header for instance 47 is read past but not copied. The program gets the default header
// with 5 in word 4, whatever the blob says.
TEST (VXDProgramPresetTest, TheStoredProgramHeaderIsNotTaken)
{
    std::vector<int16_t> header = PresentRecord (47);
    // Each word after the first three is set to 99, so that taking over even one of them would
    // show.
    for (size_t w = 3; w < header.size(); ++w)
        header[w] = 99;
    BlobBytes blob = BlobBytes::WithHead ("PGM VXD", 6);
    blob.Words (header);
    auto program = Program();
    ASSERT_EQ (ReadFrom (*program, blob.bytes), 0);
    std::vector<int16_t> expected = DefaultRecord (47);
    expected[4] = 5;
    EXPECT_EQ (RecordOf (*program, 47), expected);
}

// A record in an older form is brought to the current one while it is read, and it must still end
// up at its own instance.
TEST (VXDProgramPresetTest, OlderRecordsAreConvertedAndKeepTheirPlace)
{
    // A version-2 VCA of 8 words, then the nested Delay of an insert effect.
    BlobBytes blob = BlobBytes::WithHead ("PGM VXD", 6);
    blob.Words ({ 2 << 8, 0x0701, 8, 0, 11, 12, 13, 14 });
    std::vector<int16_t> effect (40);
    EffectSlotRecord::Init (effect, 1, K::delay, 1);
    // A marker inside the nested Delay, to show that the inner record is carried over with its
    // content and not set up afresh.
    effect[9] = 777;
    blob.Words (effect);
    auto program = Program();
    ASSERT_EQ (ReadFrom (*program, blob.bytes), 0);
    // The version in the high byte of word 0 goes from 2 to 4 and the length from 8 to 10. Words 3
    // to 7 stay as they were, and the two new words at the end get 16256 and 8128.
    EXPECT_EQ (RecordOf (*program, 21),
               (std::vector<int16_t> { 4 << 8, 0x0701, 10, 0, 11, 12, 13, 14, 16256, 8128 }));
    EXPECT_EQ (RecordOf (*program, 50), effect);

    // Reading the converted form again must change nothing more.
    auto read = Program();
    ASSERT_EQ (ReadFrom (*read, program->Serialize()), 0);
    EXPECT_EQ (RecordOf (*read, 21), RecordOf (*program, 21));
    EXPECT_EQ (RecordOf (*read, 50), effect) << "the nested Delay at level 3 goes through whole";
}

// An assignment's value is worked out from the record word or the connection amount that its slot
// drives. The test also covers targets that do not exist and a replacement made while old programs
// are read.
TEST (VXDProgramPresetTest, AssignmentValuesComeFromWhatTheSlotsDrive)
{
    auto program = Program (2);
    ASSERT_EQ (program->ResetToGenerator (ProgramTemplate::sample), 0);
    EXPECT_FLOAT_EQ (program->GetAssignmentValue (0, 0), 8128.0f / 16256.0f) << "the sample player's pitch";
    EXPECT_FLOAT_EQ (program->GetAssignmentValue (2, 0), 1.0f) << "envelope 0's decay";
    EXPECT_FLOAT_EQ (program->GetAssignmentValue (3, 0), 0.0f) << "a connection amount of 0";
    EXPECT_FLOAT_EQ (program->GetAssignmentValue (6, 0), 0.0f);
    EXPECT_FLOAT_EQ (program->GetAssignmentValue (0, 4), 0.0f);

    // This is the connection whose amount of 0 was read just above. The manager changes the
    // amount, and UpdateAssignmentValue then derives the value anew: 4064 / 16256 = 0.25.
    ASSERT_GE (program->GetConnectionManager().SetConnectionAmount (15, 0, 0, 30, 1, 4064, 0, 0), 0);
    program->UpdateAssignmentValue (3, 0);
    EXPECT_FLOAT_EQ (program->GetAssignmentValue (3, 0), 0.25f);

    // Targets that are not there leave the value alone.
    int16_t* slot = const_cast<int16_t*> (program->GetAssignmentSlot (0, 0));
    // Word 5 of a slot is the index of the target word, and no record reaches index 30000.
    slot[5] = 30000;
    program->UpdateAssignmentValue (0, 0);
    // The valid word index is put back first, so that the second attempt fails on the module
    // number in word 4 alone.
    slot[5] = 5;
    slot[4] = 9;
    program->UpdateAssignmentValue (0, 0);
    // Still the 0.5 from the start: neither attempt replaced it with 0.
    EXPECT_FLOAT_EQ (program->GetAssignmentValue (0, 0), 0.5f);
    // Indices out of range have no result to check; the calls just have to return.
    program->UpdateAssignmentValue (-1, 0);
    program->UpdateAssignmentValue (0, 9);

    // A third parameter that drove the old sample server settings becomes envelope 0's decay.
    BlobBytes blob = BlobBytes::WithHead ("PGM VXD", 6);
    // The slots begin after four header words and take 15 words each, four slots to a parameter.
    // Slot 8 in this row is therefore the first of parameter 2, and slot 9 its second.
    std::vector<int16_t> spec = PresentRecord (55);
    spec[4 + 8 * 15 + 0] = 1;
    spec[4 + 8 * 15 + 3] = K::sampleServerSettings;
    spec[4 + 9 * 15 + 0] = 1;
    spec[4 + 9 * 15 + 3] = K::oscillator;
    blob.Words (spec);
    ASSERT_EQ (ReadFrom (*program, blob.bytes), 0);
    EXPECT_EQ (program->GetAssignmentSlot (2, 0)[3], K::envelope);
    // Words 9 and 10 of the envelope are its decay and release. Both slots are replaced, although
    // only the first one drove the old settings.
    EXPECT_EQ (program->GetAssignmentSlot (2, 0)[5], 9);
    EXPECT_EQ (program->GetAssignmentSlot (2, 1)[5], 10);
    EXPECT_EQ (program->GetAssignmentSlot (2, 1)[1], 2);
    // The same record without the old kind, as the counter-check: the stored target has to survive
    // the read.
    spec[4 + 8 * 15 + 3] = K::oscillator;
    BlobBytes kept = BlobBytes::WithHead ("PGM VXD", 6);
    kept.Words (spec);
    ASSERT_EQ (ReadFrom (*program, kept.bytes), 0);
    EXPECT_EQ (program->GetAssignmentSlot (2, 0)[3], K::oscillator);
}

// Tells whether a parameter drives pitch and how many of its pitch slots have a range other than 0
// to 16256.
TEST (VXDProgramPresetTest, PitchAssignments)
{
    struct Target
    {
        int type, kind, word, start, end;
    };
    struct Case
    {
        const char* name;
        std::vector<Target> slots;
        // The expected answer of GetPitchAssignmentKind: 1 for an oscillator, 2 for the sample
        // oscillator or sample player, 0 when the parameter does not count as pitch.
        int kind;
        int nonDefault;
    };
    // One slot that drives something else makes the whole parameter count as not pitch, as the
    // decay case shows. With two pitch slots the first decides the kind, while both ranges are
    // counted: 10 to 20 twice gives 2.
    const Case cases[] = {
        { "oscillator coarse tune", { { 1, K::oscillator, 10, 0, 16256 } }, 1, 0 },
        { "sample oscillator pitch factor", { { 1, K::sampleOscillator, 7, 100, 9000 } }, 2, 1 },
        { "sample player pitch", { { 1, K::samplePlayer, 5, 0, 16256 } }, 2, 0 },
        { "another word", { { 1, K::oscillator, 9, 0, 16256 } }, 0, 0 },
        { "a second slot driving a decay", { { 1, K::oscillator, 10, 0, 16256 }, { 1, K::envelope, 9, 0, 16256 } }, 0, 0 },
        { "a second pitch slot", { { 1, K::oscillator, 10, 10, 20 }, { 1, K::sampleOscillator, 7, 10, 20 } }, 1, 2 },
        { "a connection amount", { { 2, K::envelope, 0, 0, 16256 } }, 0, 0 },
    };
    for (const Case& c : cases)
    {
        auto program = Program();
        // The analog program leaves the first slot of parameter 0 unassigned, so the targets come
        // from the case.
        program->ResetToGenerator (ProgramTemplate::analog);
        for (size_t s = 0; s < c.slots.size(); ++s)
        {
            // The getter hands out a const pointer; the test casts that away to write the slot's
            // words in place.
            int16_t* slot = const_cast<int16_t*> (program->GetAssignmentSlot (0, (int) s));
            slot[0] = (int16_t) c.slots[s].type;
            slot[3] = (int16_t) c.slots[s].kind;
            slot[5] = (int16_t) c.slots[s].word;
            slot[7] = (int16_t) c.slots[s].start;
            slot[8] = (int16_t) c.slots[s].end;
        }
        EXPECT_EQ (program->GetPitchAssignmentKind (0), c.kind) << c.name;
        juce::String text;
        // Set to false here and to true in the single check below, so that ReportPitchAssignment
        // must write the flag in both directions.
        bool notPitch = false;
        int count = 0;
        EXPECT_EQ (program->ReportPitchAssignment (0, text, notPitch, count, false), c.nonDefault) << c.name;
        EXPECT_EQ (notPitch, c.kind == 0) << c.name;
        // With the last argument false nothing is added to the text, even when a range is counted.
        EXPECT_TRUE (text.isEmpty()) << c.name;
    }

    auto program = Program();
    program->ResetToGenerator (ProgramTemplate::analog);
    int16_t* slot = const_cast<int16_t*> (program->GetAssignmentSlot (1, 0));
    slot[0] = 1;
    slot[3] = K::sampleOscillator;
    slot[5] = 7;
    slot[7] = 100;
    slot[8] = 9000;
    juce::String text;
    bool notPitch = true;
    int count = 0;
    EXPECT_EQ (program->ReportPitchAssignment (1, text, notPitch, count, true), 1);
    EXPECT_FALSE (notPitch);
    // The start value 100 is written as 0100, filled up to four digits.
    EXPECT_EQ (text, "\t\tPitch Sample Osc  -> Pitch Range: sP0 Range not default on pitch not in param 0100-9000\n1\n");
}

// Adding stops at 20 modules. Removing a module also removes its connections and its position, so
// that nothing refers to an instance that is no longer there.
TEST (VXDProgramPresetTest, ModulesAreAddedAndRemovedWithTheirConnectionsAndPositions)
{
    auto program = Program();
    // Reset leaves a program without modules, so that the count of 20 below comes from this test
    // alone.
    program->Reset (false);
    EXPECT_EQ (program->RemoveModule (1), -1) << "no module to remove";
    // Only instance 14 gets both coordinates; the others pass -1 for the first one.
    for (int instance = 1; instance <= 20; ++instance)
        ASSERT_EQ (program->AddModule (instance, 0, instance == 14 ? 70 : -1, 80), 0) << instance;
    EXPECT_EQ (program->GetModuleCount(), 20);
    EXPECT_EQ (program->AddModule (21, 0, -1, -1), -1) << "a 21st module";
    EXPECT_EQ (*program->GetRecordWord (14, 18), 1) << "an envelope starts without sustain";
    int x = 0, y = 0;
    ASSERT_TRUE (program->GetModulePosition (14, x, y));
    EXPECT_FALSE (program->GetModulePosition (15, x, y)) << "no position without both coordinates";

    ASSERT_GE (program->AddConnection (14, 0, 20, 1), 0);
    ASSERT_GE (program->AddConnection (1, 0, 10, 0), 0);
    EXPECT_EQ (program->AddConnection (1, 5, 10, 0), -1) << "the oscillator has no output 5";
    // The answer is the number of the VCA an envelope drives, here 0 for instance 20. It turns to
    // -1 once that envelope is removed.
    EXPECT_EQ (program->FindEnvelopeVca(), 0);
    ASSERT_EQ (program->RemoveModule (14), 0);
    EXPECT_EQ (program->GetModuleCount(), 19);
    // Of the two connections, the one from the envelope went with it, and the one from the
    // oscillator stays.
    EXPECT_EQ (program->GetConnectionCount(), 1);
    EXPECT_EQ (program->FindEnvelopeVca(), -1);
    EXPECT_FALSE (program->GetModulePosition (14, x, y));
    EXPECT_EQ (*program->GetRecordWord (14, 3), -1);
    EXPECT_EQ (program->RemoveConnection (1, 0, 10, 0), 0);
    EXPECT_EQ (program->RemoveConnection (1, 0, 10, 0), -1);
    EXPECT_EQ (program->AddModule (1153, 0, -1, -1), -1) << "no program record";
}

// Covers edits of single words, edits that also reach the engine's record, and the bounds of the
// getters.
TEST (VXDProgramPresetTest, RecordWordEdits)
{
    auto program = Program (4);
    EXPECT_TRUE (program->SetRecordWord (21, 9, 8000));
    EXPECT_EQ (*program->GetRecordWord (20, 9), 8000) << "the VCAs share their out gain";
    // The counterpart to word 9: word 8 belongs to each VCA alone, so an edit to one must not show
    // in the other.
    EXPECT_TRUE (program->SetRecordWord (21, 8, 123));
    EXPECT_NE (*program->GetRecordWord (20, 8), 123);

    // An entry with index 0 ends the list. Words 6 and 7 are written, and the entry for word 8
    // behind the end must have no effect.
    const EngineRecordWords::Word words[] = { { 6, 0x11 }, { 7, 0x22 }, { 0, 0x33 }, { 8, 0x44 } };
    ASSERT_TRUE (program->SetRecordWordAndEngine (0, 4, 1, words));
    ModuleInstance* engine = program->GetEngineRecord (0);
    ASSERT_NE (engine, nullptr);
    EXPECT_EQ (*engine->GetRecordWord (6), 0x11u);
    EXPECT_EQ (*engine->GetRecordWord (7), 0x22u);
    EXPECT_EQ (*engine->GetRecordWord (8), 0u) << "the list ends at index 0";
    const EngineRecordWords::Word outside[] = { { 3, 1 }, { 1000, 1 } };
    EXPECT_TRUE (program->SetRecordWordAndEngine (0, 4, 2, outside)) << "engine words outside the record are skipped";
    // Record 0 has no word 40, and the whole call is refused.
    EXPECT_FALSE (program->SetRecordWordAndEngine (0, 40, 2, words));

    EXPECT_EQ (program->GetRecordWord (1153, 0), nullptr);
    // A VCA record has ten words, so 9 is the last valid index.
    EXPECT_EQ (program->GetRecordWord (20, 10), nullptr) << "past the record";
    EXPECT_EQ (program->GetRecordWord (20, -1), nullptr);
    // Starts at 7 so that the 0 expected after the failed call must have been written by it.
    int length = 7;
    EXPECT_EQ (program->GetRecord (51, length), nullptr);
    EXPECT_EQ (length, 0);
    EXPECT_EQ (program->GetRecord (54, length), nullptr);
    EXPECT_EQ (program->GetRecord (1153, length), nullptr);
    // Effect slots count from 0 and begin at instance 49, so slot 1 is instance 50, and a slot 2
    // does not exist.
    EXPECT_EQ (program->GetEffectRecord (1), program->GetRecordWord (50, 0));
    EXPECT_EQ (program->GetEffectRecord (2), nullptr);
    EXPECT_FALSE (program->SetValidWord (56, 0)) << "a long header has no valid word";
}

// The engine image has a fixed layout, so an offset and a capacity are checked as plain numbers.
// The rest follows the track number through the records and checks what a reset restores.
TEST (VXDProgramPresetTest, TheEngineImageKeepsItsStoredPlacesAndResetsItsSampleObjects)
{
    auto program = Program (5);
    EXPECT_EQ (program->GetEngineRecord (1160), nullptr) << "a track has no global instances";
    EXPECT_EQ (ProgramImage::GetStoredOffset (50), 8256u);
    ModuleInstance* effect = program->GetEngineRecord (50);
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (effect->dspCapacity, 160u - 24u);
    EXPECT_EQ (effect->kind, K::effect);
    EXPECT_EQ (effect->trackRow, 5);
    // The new track has to reach the engine records as well, here that of instance 56. A track of
    // 17 is refused and leaves 9 in place.
    program->SetTrack (9);
    EXPECT_EQ (program->GetEngineRecord (56)->trackRow, 9);
    program->SetTrack (17);
    EXPECT_EQ (program->GetTrack(), 9);

    ModuleInstance* sample = program->GetEngineRecord (56 + 500);
    ASSERT_NE (sample, nullptr);
    // memcpy reads the float out of the raw values without a pointer cast, which could break the
    // alignment and aliasing rules.
    auto pitch = [&] {
        float value = 0.0f;
        std::memcpy (&value, sample->dspValues + 4, 4);
        return value;
    };
    EXPECT_EQ (pitch(), 60.0f);
    // Overwrites the values, so that the 60 after the reset must have been written again and is
    // not just left over. The pointer is used again afterwards, so the reset has to keep the
    // record where it is.
    std::memset (sample->dspValues, 0x55, sample->dspCapacity);
    ModuleInstance* zone = program->GetEngineRecord (1080 + 63);
    zone->dspValues[1] = 3;
    program->Reset (true);
    EXPECT_EQ (pitch(), 60.0f);
    EXPECT_EQ (zone->dspValues[1], 127) << "an empty zone answers every note";
}

// ToggleSampleMap does nothing until both maps are marked as in use; after that it goes from one
// to the other and back.
TEST (VXDProgramPresetTest, TheSampleMapsToggleOnlyWhenBothAreInUse)
{
    auto program = Program();
    program->GetSampleMap (0)[56].path = "/a.wav";
    program->ToggleSampleMap();
    EXPECT_EQ (program->GetActiveSampleMapIndex(), 0);
    program->SetBothSampleMapsInUse (true);
    program->ToggleSampleMap();
    EXPECT_EQ (program->GetActiveSampleMapIndex(), 1);
    // The entry was made in map 0, so an empty map here shows that the two do not share their
    // content.
    EXPECT_TRUE (program->GetActiveSampleMap().empty());
    program->ToggleSampleMap();
    // The entry is still there after two toggles: switching selects a map and does not clear it.
    EXPECT_EQ (program->GetActiveSampleMap().at (56).path, "/a.wav");
}
