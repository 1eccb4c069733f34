/*
 * Checks that a project's head, pattern store and global module records survive writing and
 * reading, and that wrong or damaged input is reported without spoiling more than it must. The
 * helpers build blobs by hand: a fresh project gives the head and pattern store, and chosen
 * records are put behind them. The bytes go straight to the parse methods, or through a stream
 * with a length in front to the readers. Results are looked up as words counted from a record's
 * start; words 0 to 2 are the header, so parameter i of a hand-built record is found at word i +
 * 3.
 */
#include "BlobBytes.h"

#include "VXD/storage/ImageRecordSize.h"
#include "VXD/storage/ProjectBlob.h"
#include "VXD/storage/VXDProjectPreset.h"

#include "VXD/formats/PatternStreamLayout.h"
#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace NORVELL_VEXEL;
using vexel_test::BlobBytes;
using vexel_test::WordAt;

namespace
{
namespace K = ModuleKinds;

// Byte offset of the first record. The argument 7 has to match the version a fresh project writes
// into byte 8, or each offset built on this one points into the wrong place.
constexpr size_t recordsStart = ProjectBlob::headBytes + PatternStreamLayout::StoreBytes (7);

std::unique_ptr<VXDProjectPreset> Project() { return std::make_unique<VXDProjectPreset>(); }

// Returns a copy, not the span, so that a record taken before a read can still be compared with
// the same record after it.
std::vector<int16_t> Stored (const VXDProjectPreset& project, int instance)
{
    const std::span<const int16_t> record = project.GetStoredRecordWords (instance);
    return { record.begin(), record.end() };
}

/** The blob's head and pattern store, then `records` in place of its own. */
std::vector<uint8_t> WithRecords (std::vector<uint8_t> blob, const BlobBytes& records)
{
    // Cutting at recordsStart drops the blob's own records; the head and the pattern store stay as
    // they were.
    blob.resize (recordsStart);
    blob.insert (blob.end(), records.bytes.begin(), records.bytes.end());
    return blob;
}

/** A short-header global record: (version, kind, number), then the parameter words. */
BlobBytes& Record (BlobBytes& blob, int version, int kind, int number, std::vector<int> parameters, int level = 2)
{
    // The low bytes hold level and number, the high bytes version and kind. The length counts
    // words and includes these three, so 82 parameters give a length of 85.
    blob.Words ({ level | version << 8, number | kind << 8, 3 + (int) parameters.size() });
    for (int w : parameters)
        blob.Word (w);
    return blob;
}

// Puts the blob into the form the stream readers expect: its size as a four-byte integer, then its
// bytes. The parse methods take the blob without that size.
juce::MemoryBlock Framed (const std::vector<uint8_t>& blob)
{
    juce::MemoryOutputStream out;
    out.writeInt ((int) blob.size());
    out.write (blob.data(), blob.size());
    return out.getMemoryBlock();
}

std::vector<int> Words (int count, int value) { return std::vector<int> ((size_t) count, value); }
} // namespace

TEST (VXDProjectPresetTest, AFreshProjectWritesItsPatternStoreAndRecordsInOrder)
{
    auto project = Project();
    EXPECT_EQ (project->GetVersion(), 7);
    const std::vector<uint8_t> blob = project->Serialize();
    ASSERT_EQ (blob.size(), 38536804u);
    EXPECT_EQ (std::memcmp (blob.data(), "PRJ VXD", 8), 0);
    EXPECT_EQ (blob[8], 7);
    // The records come to 26 + 7 + 3 * 85 + 4 * 40 + 8 * 21 + 25 + 12 = 653 words, which is 1306
    // bytes.
    EXPECT_EQ (blob.size() - recordsStart, 1306u);

    struct Expected
    {
        int kind, number, words;
    };
    // The order in the blob is not that of the instance numbers: settings (1171) and levels (1169)
    // come first, then the mixers (from 1161), the effects (from 1164) and the filters (from
    // 1153).
    std::vector<Expected> order { { K::globalKernelSettings, 0, 26 }, { K::globalKernelLevels, 0, 7 } };
    for (int n = 0; n < 3; ++n)
        order.push_back ({ K::mixer20, n, 85 });
    for (int n = 0; n < 4; ++n)
        order.push_back ({ K::effect, n, 40 });
    for (int n = 0; n < 8; ++n)
        order.push_back ({ K::dualStereoFilter, n, 21 });
    order.push_back ({ K::topSpec, 0, 25 });
    order.push_back ({ K::beatRepeater, 0, 12 });
    size_t position = recordsStart;
    for (const Expected& e : order)
    {
        // The header words lie at byte offsets 0, 2 and 4 of the record. Since the length counts
        // words, the step to the next record is twice that number of bytes.
        const int word0 = WordAt (blob, position), word1 = WordAt (blob, position + 2), length = WordAt (blob, position + 4);
        EXPECT_EQ (word0 & 0xff, 2) << e.kind;
        EXPECT_EQ (word1, e.number | e.kind << 8) << e.kind;
        EXPECT_EQ (length, e.words) << e.kind;
        position += (size_t) length * 2;
    }
    // Ending exactly at the blob's end shows that nothing follows the last listed record.
    EXPECT_EQ (position, blob.size());

    juce::MemoryOutputStream stream;
    ASSERT_EQ (project->Write (stream), 0);
    // The stream holds four bytes more than the blob, for the length in front, so the comparison
    // below starts at byte 4.
    ASSERT_EQ (stream.getDataSize(), blob.size() + 4);
    EXPECT_EQ (std::memcmp (static_cast<const uint8_t*> (stream.getData()) + 4, blob.data(), blob.size()), 0);
}

TEST (VXDProjectPresetTest, TheDefaultBlobKeepsTheUnusedStereoFilterAndReadsAsTheDefaults)
{
    std::vector<uint8_t> blob (ProjectBlob::defaultBytes);
    // The built-in blob is 28 bytes longer than what a fresh project writes. That is one record of
    // 14 words, the stereo filter's, which Serialize leaves out.
    ASSERT_EQ (BuildDefaultProjectBlob (blob), 38536832);
    // One byte too few is enough for the builder to give up with -1.
    std::vector<uint8_t> small (ProjectBlob::defaultBytes - 1);
    EXPECT_EQ (BuildDefaultProjectBlob (small), -1);

    struct Word
    {
        int instance, word, value;
    };
    // Word 1 can be checked against its parts: 1167 is effect number 3, so the low byte is 3 and
    // the high byte is the kind, 49.
    const Word defaults[] = {
        { 1171, 3, 0 }, { 1171, 4, 6166 }, { 1171, 5, 0 }, { 1171, 6, 8128 }, { 1171, 25, 0 },
        { 1169, 3, 0 }, { 1169, 4, 14305 }, { 1169, 5, 14305 }, { 1169, 6, 14305 },
        { 1161, 3, 0 }, { 1161, 4, 11379 }, { 1161, 5, 0 }, { 1161, 80, 11379 }, { 1161, 84, 1 },
        { 1162, 4, 0 }, { 1163, 84, 0 },
        { 1164, 3, 1 }, { 1164, 8, -1 }, { 1167, 1, (49 << 8) | 3 }, { 1167, 10 + 1, (22 << 8) | 3 },
        { 1153, 3, 0 }, { 1153, 7, 16256 }, { 1153, 8, 0 }, { 1160, 14, 16256 }, { 1160, 15, 0 },
        { 1172, 7, 16256 }, { 1174, 3, 0 }, { 1174, 7, 16256 }, { 1174, 11, 1 },
        { 1173, 3, 0 }, { 1173, 6, 1 }, { 1173, 8, 7 }, { 1173, 10, 16256 }, { 1173, 13, 1 }, { 1173, 14, 8 },
        { 1173, 19, 2 }, { 1173, 20, -1 }, { 1173, 24, 0 },
    };
    // These values are checked on a fresh project, not on the blob. The blob is tied to them
    // further down, where reading it has to give the same records.
    auto project = Project();
    for (const Word& w : defaults)
        EXPECT_EQ (project->GetStoredRecordWord (w.instance, w.word), w.value) << w.instance << " word " << w.word;

    // Readers skip the unused stereo filter, whatever the blob holds for it.
    auto changed = Project();
    // Moves one word away from its default, so that the comparison below fails if the read leaves
    // the old records in place.
    changed->SetStoredRecordWord (1161, 4, 1);
    // The stereo filter's record follows the settings, levels, mixers and effects: 26 + 7 + 255 +
    // 160 = 448 words, so 896 bytes after the first record.
    const size_t stereoFilter = recordsStart + 2 * (26 + 7 + 3 * 85 + 4 * 40);
    ASSERT_EQ (WordAt (blob, stereoFilter + 2), K::stereoFilter << 8);
    // Byte 14 of the record is the low byte of word 7. With 0x11 there the word can no longer
    // equal 16256, the default of 1172, so a reader that took this record would be noticed.
    blob[stereoFilter + 2 * 7] = 0x11;
    // The skipped record still counts as read: the result is the size of the whole blob.
    EXPECT_EQ (changed->ParseBlob (blob), (int64_t) blob.size());
    EXPECT_EQ (Stored (*changed, 1172), Stored (*project, 1172));
    for (int instance = VXDProjectPreset::firstInstance; instance <= VXDProjectPreset::lastInstance; ++instance)
        EXPECT_EQ (Stored (*changed, instance), Stored (*project, instance)) << instance;
}

TEST (VXDProjectPresetTest, ReadingTheDefaultsGivesWhatReadingTheBuiltInDefaultBlobGives)
{
    // Without a stream the default blob is not built: this preset's store is
    // cleared where it lies. It must leave exactly what reading the blob leaves.
    std::vector<uint8_t> blob (ProjectBlob::defaultBytes);
    ASSERT_GT (BuildDefaultProjectBlob (blob), 0);
    // Builds a project with changes in the records, the steps, the song chain and a pattern
    // header, so a part that either way of reading forgets to reset shows up. It is called twice
    // to get two equal but separate projects.
    auto edited = [] {
        auto project = Project();
        project->SetStoredRecordWord (1171, 4, 7000);
        project->SetStoredRecordWord (1173, 13, 3);
        project->GetPatternReader().SetStepTrig (2, 5, 17, 9, 100, 128);
        project->GetPatternReader().SetSongChainEntry (3, 21);
        PatternStore& store = project->GetPatternReader().GetPatternStore();
        store.GetPattern (3, 15).header.length = 7;
        // The edits above may have set changed flags. Clearing them in all patterns, as the last
        // step, means that the flags compared later come from the read itself.
        for (int bank = 0; bank < PatternStore::bankCount; ++bank)
            for (int pattern = 0; pattern < PatternStore::patternsPerBank; ++pattern)
                store.GetPattern (bank, pattern).header.changed = 0;
        return project;
    };
    auto fromDefaults = edited(), fromBlob = edited();
    // A null stream asks for the defaults, and the result must still be the size of the default
    // blob, although none is built on that path.
    EXPECT_EQ (fromDefaults->Read (nullptr), fromBlob->ParseBlob (blob));
    EXPECT_EQ (fromDefaults->Serialize(), fromBlob->Serialize());
    const PatternStore& a = fromDefaults->GetPatternReader().GetPatternStore();
    const PatternStore& b = fromBlob->GetPatternReader().GetPatternStore();
    // Compares the patterns in memory as well, byte for byte, because equal serialized blobs alone
    // would not show a difference in something that is not written.
    for (int bank = 0; bank < PatternStore::bankCount; ++bank)
        for (int pattern = 0; pattern < PatternStore::patternsPerBank; ++pattern)
            EXPECT_EQ (std::memcmp (&a.GetPattern (bank, pattern), &b.GetPattern (bank, pattern), sizeof (Pattern)), 0)
                << "bank " << bank << " pattern " << pattern << " (with its changed flag)";
    EXPECT_EQ (std::memcmp (&a.GetSongChain(), &b.GetSongChain(), sizeof (SongChain)), 0);
    for (int instance = VXDProjectPreset::firstInstance; instance <= VXDProjectPreset::lastInstance; ++instance)
        EXPECT_EQ (Stored (*fromDefaults, instance), Stored (*fromBlob, instance)) << instance;
    EXPECT_EQ (fromDefaults->GetVersion(), fromBlob->GetVersion());
}

TEST (VXDProjectPresetTest, AProjectRoundTripsItsRecordsAndPatterns)
{
    auto written = Project();
    written->SetStoredRecordWord (1171, 4, 7000);
    written->SetStoredRecordWord (1162, 8, 9000);
    // The span must cover the whole effect slot, 40 words including its header, the same length
    // the slot has in the blob.
    EffectSlotRecord::Init (std::span<int16_t> (written->GetStoredRecord (1165), 40), 1, K::delay, 2);
    written->SetStoredRecordWord (1158, 7, 123);
    written->SetStoredRecordWord (1173, 4, 4000);   // ShuffleAmount
    written->SetStoredRecordWord (1173, 13, 3);     // live-pad effect 2's FXType
    written->SetStoredRecordWord (1173, 24, 1);     // SoftClip
    written->GetPatternReader().SetStepTrig (2, 5, 17, 9, 100, 128);
    written->GetPatternReader().SetSongChainEntry (3, 21);

    juce::MemoryOutputStream stream;
    ASSERT_EQ (written->Write (stream), 0);
    auto read = Project();
    juce::MemoryInputStream in (stream.getData(), stream.getDataSize(), false);
    // Read returns the size of the blob, without the four length bytes that precede it in the
    // stream.
    EXPECT_EQ (read->Read (&in), (int64_t) stream.getDataSize() - 4);

    // 1173 is left out because it does not come back unchanged: its word 13 is written as 3 and
    // read as 1, while words 4 and 24 keep their values. Those three are checked one by one below.
    for (int instance = VXDProjectPreset::firstInstance; instance <= VXDProjectPreset::lastInstance; ++instance)
        if (instance != 1173)
        {
            EXPECT_EQ (Stored (*read, instance), Stored (*written, instance)) << instance;
        }
    EXPECT_EQ (read->GetStoredRecordWord (1173, 4), 4000);
    EXPECT_EQ (read->GetStoredRecordWord (1173, 24), 1);
    EXPECT_EQ (read->GetStoredRecordWord (1173, 13), 1) << "the live-pad effects keep their fixed assignments";
    EXPECT_EQ (read->GetPatternReader().GetStepVelocity (2, 5, 17, 9), 100);
    EXPECT_EQ (read->GetPatternReader().GetSongChainEntry (3), 21);
}

TEST (VXDProjectPresetTest, AKitLoadTakesMixersEffectsFiltersAndLevelsButKeepsTheTempo)
{
    auto source = Project();
    // One word is changed in each sort of record and one step is set, all to values other than the
    // defaults, so what the kit load takes and what it leaves can be told apart.
    source->SetStoredRecordWord (1171, 4, 9999);
    source->SetStoredRecordWord (1169, 5, 1000);
    source->SetStoredRecordWord (1161, 4, 2000);
    source->SetStoredRecordWord (1166, 9, 3000);
    source->SetStoredRecordWord (1157, 8, 4000);
    source->SetStoredRecordWord (1173, 4, 5000);
    source->SetStoredRecordWord (1174, 8, 6000);
    source->GetPatternReader().SetStepTrig (0, 0, 0, 0, 90, 128);
    juce::MemoryOutputStream stream;
    ASSERT_EQ (source->Write (stream), 0);

    auto project = Project();
    // Copied before the load; the whole record must match afterwards, not just the tempo in word
    // 4.
    const std::vector<int16_t> settings = Stored (*project, 1171);
    juce::MemoryInputStream in (stream.getData(), stream.getDataSize(), false);
    EXPECT_EQ (project->ReadGlobalRecords (&in), (int64_t) stream.getDataSize() - 4);
    EXPECT_EQ (Stored (*project, 1171), settings) << "the tempo stays";
    EXPECT_EQ (project->GetStoredRecordWord (1169, 5), 1000);
    EXPECT_EQ (project->GetStoredRecordWord (1161, 4), 2000);
    EXPECT_EQ (project->GetStoredRecordWord (1166, 9), 3000);
    EXPECT_EQ (project->GetStoredRecordWord (1157, 8), 4000);
    EXPECT_EQ (project->GetStoredRecordWord (1173, 4), 0) << "the live pad stays";
    EXPECT_EQ (project->GetStoredRecordWord (1174, 8), 0) << "the beat repeater stays";
    EXPECT_EQ (project->GetPatternReader().GetStepVelocity (0, 0, 0, 0), 0) << "the patterns stay";
}

TEST (VXDProjectPresetTest, KernelSettingsOfOlderVersionsAreConvertedAndTheCurrentOneCopied)
{
    const std::vector<uint8_t> fresh = Project()->Serialize();
    struct Case
    {
        int version;
        int tempoIn;
        int tempoOut;
        int chokeOut;
    };
    // Version 2 holds the tempo in another form, so 120 becomes 6166, and its words from 10 on
    // come out as 0. Versions 3 and 4 keep both: 7000 stays 7000 and the fill value 77 comes
    // through.
    const Case cases[] = { { 2, 120, 6166, 0 }, { 3, 7000, 7000, 77 }, { 4, 7000, 7000, 77 } };
    for (const Case& c : cases)
    {
        // With 23 parameters the record has the current length of 26 words in all three versions,
        // so the version alone decides how it is read. The fill value 77 makes copied words differ
        // from cleared ones.
        std::vector<int> words = Words (23, 77);
        words[0] = 0;
        words[1] = c.tempoIn;
        BlobBytes records;
        Record (records, c.version, K::globalKernelSettings, 0, words);
        auto project = Project();
        const std::vector<uint8_t> blob = WithRecords (fresh, records);
        EXPECT_EQ (project->ParseBlob (blob), (int64_t) blob.size()) << c.version;
        // The stored header has the current version 4 whichever version came in: 2 | 4 << 8 is
        // 1026.
        EXPECT_EQ (project->GetStoredRecordWord (1171, 0), 2 | 4 << 8) << c.version;
        EXPECT_EQ (project->GetStoredRecordWord (1171, 2), 26) << c.version;
        EXPECT_EQ (project->GetStoredRecordWord (1171, 4), c.tempoOut) << c.version;
        // For version 2 the converted tempo equals the default, so it cannot prove that the record
        // was taken. Word 5 can: its default is 0 and the record brings 77.
        EXPECT_EQ (project->GetStoredRecordWord (1171, 5), 77) << c.version;
        EXPECT_EQ (project->GetStoredRecordWord (1171, 10), c.chokeOut) << c.version;
        EXPECT_EQ (project->GetStoredRecordWord (1171, 25), c.chokeOut) << c.version;
    }
}

TEST (VXDProjectPresetTest, AWrongMagicGivesMinusOneFromEveryReader)
{
    std::vector<uint8_t> blob = Project()->Serialize();
    // Byte 6 is the D that ends the magic; the rest of the blob stays valid, so only the magic can
    // be the reason for refusing it.
    blob[6] = 'E';
    const juce::MemoryBlock framed = Framed (blob);

    auto project = Project();
    project->SetStoredRecordWord (1161, 4, 1);
    project->GetPatternReader().SetStepTrig (1, 1, 1, 1, 50, 128);
    // Gives each reader a new stream that starts at the length again. The stream does not copy the
    // bytes, so the framed block has to outlive it.
    auto in = [&] { return std::make_unique<juce::MemoryInputStream> (framed, false); };
    EXPECT_EQ (project->ReadGlobalRecords (in().get()), -1);
    EXPECT_EQ (project->ReadPatterns (in().get()), -1);
    EXPECT_EQ (project->ReadBank (in().get(), 0, 1), -1);
    EXPECT_EQ (project->ReadPattern (in().get(), 0, 1, 0, 1), -1);
    EXPECT_EQ (project->GetStoredRecordWord (1161, 4), 1) << "the partial readers change nothing";
    EXPECT_EQ (project->GetPatternReader().GetStepVelocity (1, 1, 1, 1), 50);
    // The whole read comes last because it resets the records before it refuses the blob; run
    // earlier, it would wipe the edits the checks above rely on.
    EXPECT_EQ (project->Read (in().get()), -1);
    EXPECT_EQ (project->GetStoredRecordWord (1161, 4), 11379) << "the whole read has reset the records";
    // Five bytes end before the altered one, so here the -1 comes from the shortness.
    EXPECT_EQ (project->ParseBlob (std::vector<uint8_t> (blob.begin(), blob.begin() + 5)), -1);
    EXPECT_EQ (project->ParseBlob (std::vector<uint8_t> (blob.begin(), blob.begin() + 1000)), -1)
        << "a pattern store cut short";
}

TEST (VXDProjectPresetTest, DamagedRecordsStopTheWalkAndKeepWhatCameBefore)
{
    const std::vector<uint8_t> fresh = Project()->Serialize();
    struct Case
    {
        const char* name;
        std::vector<int> after;
    };
    // A length below 3 cannot cover its own header, and a length of 0 would never move the walk
    // forward. The fourth case claims 7 words where 5 are left, and the last ends before its
    // length word.
    const Case cases[] = {
        { "length 0", { 2 | 1 << 8, 55 << 8, 0 } },
        { "length 1", { 2 | 1 << 8, 55 << 8, 1 } },
        { "length 2", { 2 | 1 << 8, 55 << 8, 2, 5 } },
        { "past the end", { 2 | 1 << 8, 55 << 8, 7, 0, 14000 } },
        { "a header cut short", { 2 | 1 << 8, 55 << 8 } },
    };
    for (const Case& c : cases)
    {
        BlobBytes records;
        // A valid mixer record goes first: 82 parameters and the header make 85 words, and
        // parameter 1 arrives in word 4 as 4321.
        Record (records, 3, K::mixer20, 0, [] { auto w = Words (82, 0); w[1] = 4321; return w; }());
        for (int w : c.after)
            records.Word (w);
        const std::vector<uint8_t> blob = WithRecords (fresh, records);
        auto project = Project();
        EXPECT_EQ (project->ParseBlob (blob), VXDProjectPreset::damagedRecords) << c.name;
        EXPECT_EQ (project->GetStoredRecordWord (1161, 4), 4321) << c.name;
        // The record that runs past the end has 14000 in its word 4; 1169 must keep its default
        // there, as no part of a damaged record is taken.
        EXPECT_EQ (project->GetStoredRecordWord (1169, 4), 14305) << c.name;
        // Clears the value the first parse left, so the second entry point has to bring 4321 in by
        // itself.
        project->SetStoredRecordWord (1161, 4, 0);
        EXPECT_EQ (project->ParseGlobalRecords (blob), VXDProjectPreset::damagedRecords) << c.name;
        EXPECT_EQ (project->GetStoredRecordWord (1161, 4), 4321) << c.name;
    }
}

TEST (VXDProjectPresetTest, RecordsTheProjectDoesNotKeepAreSkipped)
{
    const std::vector<uint8_t> fresh = Project()->Serialize();
    BlobBytes records;
    // 27 parameters and the header make 30 words, while the place for this filter has 21. The
    // record is passed over whole, not cut to fit.
    Record (records, 1, K::dualStereoFilter, 0, [] { auto w = Words (27, 0); w[4] = 111; return w; }());  // too long
    Record (records, 1, K::multiModeFilter, 0, Words (5, 3));                        // 1168 keeps no record
    Record (records, 1, K::oscillator, 0, Words (20, 3), 0);                         // not a global instance
    Record (records, 1, K::stereoFilter, 0, { 0, 0, 0, 0, 222, 0, 0, 0, 0, 0, 0 });  // the unused stereo filter
    // Its 40 words fit the slot; only the level is unusual. Parameter 6 is looked for in word 9 of
    // 1166, which is effect number 2.
    Record (records, 1, K::effect, 2, [] { auto w = Words (37, 0); w[6] = 333; return w; }(), 1);  // an old effect slot
    // A valid record set among the skipped ones. That 444 reaches word 7 of 1154 proves the walk
    // goes on after a skip.
    Record (records, 1, K::dualStereoFilter, 1, [] { auto w = Words (18, 0); w[4] = 444; return w; }());
    // Nine parameters give 12 words, the right length for this record, so it is the version and
    // not the size that keeps it out.
    Record (records, 1, K::beatRepeater, 0, Words (9, 5));  // an older version without a rule
    const std::vector<uint8_t> blob = WithRecords (fresh, records);

    auto project = Project();
    auto defaults = Project();
    // Skipping is not damage: the result is the full blob size, not damagedRecords.
    EXPECT_EQ (project->ParseBlob (blob), (int64_t) blob.size());
    EXPECT_EQ (Stored (*project, 1153), Stored (*defaults, 1153)) << "a record longer than its place";
    EXPECT_EQ (Stored (*project, 1172), Stored (*defaults, 1172));
    EXPECT_EQ (project->GetStoredRecordWord (1166, 9), 333) << "an effect slot of level 1 is the global one";
    // The level in the stored header stays 2 although the record came in with level 1.
    EXPECT_EQ (project->GetStoredRecordWord (1166, 0), 2 | 1 << 8) << "and keeps its own header";
    EXPECT_EQ (project->GetStoredRecordWord (1154, 7), 444);
    EXPECT_EQ (Stored (*project, 1174), Stored (*defaults, 1174));
    EXPECT_EQ (project->GetStoredRecord (1168), nullptr);
}

TEST (VXDProjectPresetTest, PartialReadersTakeOneBankOrOnePattern)
{
    auto source = Project();
    // The two steps lie in different patterns of bank 1, one for the bank read and one for the
    // single-pattern read.
    source->GetPatternReader().SetStepTrig (1, 2, 3, 4, 111, 128);
    source->GetPatternReader().SetStepTrig (1, 7, 0, 0, 77, 128);
    source->GetPatternReader().SetSongChainEntry (0, 40);
    source->SetStoredRecordWord (1161, 4, 5);
    juce::MemoryOutputStream stream;
    ASSERT_EQ (source->Write (stream), 0);
    const juce::MemoryBlock framed = stream.getMemoryBlock();
    auto in = [&] { return std::make_unique<juce::MemoryInputStream> (framed, false); };

    auto project = Project();
    const VXDPatternRecallInfoReader& patterns = project->GetPatternReader();
    // The arguments are source bank, then target bank: bank 1 of the stream lands in bank 3, and
    // the project's own bank 1 stays empty.
    EXPECT_GT (project->ReadBank (in().get(), 1, 3), 0);
    EXPECT_EQ (patterns.GetStepVelocity (3, 2, 3, 4), 111);
    EXPECT_EQ (patterns.GetStepVelocity (1, 2, 3, 4), 0);
    EXPECT_NE (patterns.GetSongChainEntry (0), 40);
    // Both banks come before both patterns here: bank 1 to bank 0, then pattern 7 to pattern 5.
    // Mixing up that order would leave velocity 77 somewhere else.
    EXPECT_GT (project->ReadPattern (in().get(), 1, 0, 7, 5), 0);
    EXPECT_EQ (patterns.GetStepVelocity (0, 5, 0, 0), 77);
    EXPECT_EQ (patterns.GetStepVelocity (0, 7, 0, 0), 0);
    // Bank 4 and pattern 16 are one past the last valid index, since both count from 0; the
    // readers answer -1.
    EXPECT_EQ (project->ReadBank (in().get(), 4, 0), -1);
    EXPECT_EQ (project->ReadPattern (in().get(), 0, 0, 16, 0), -1);
    // The result stops at recordsStart: head, patterns and song chain are read, and the records
    // behind them are not.
    EXPECT_EQ (project->ReadPatterns (in().get()), (int64_t) recordsStart);
    EXPECT_EQ (patterns.GetStepVelocity (1, 2, 3, 4), 111);
    EXPECT_EQ (patterns.GetSongChainEntry (0), 40);
    EXPECT_EQ (project->GetStoredRecordWord (1161, 4), 11379) << "no record is read";
}

TEST (VXDProjectPresetTest, StoredAndEngineRecordsOfTheGlobalInstances)
{
    auto project = Project();
    // 1152 and 1175 lie just outside the global instances, while 1168 and 1170 lie among them but
    // have no record. Callers get null, -1 or false for all of these, so a number inside the range
    // is no promise of a record.
    for (int instance : { 0, 1152, 1168, 1170, 1175, -1 })
    {
        EXPECT_EQ (project->GetStoredRecord (instance), nullptr) << instance;
        EXPECT_EQ (project->GetEngineRecord (instance), nullptr) << instance;
        EXPECT_EQ (project->GetStoredRecordWord (instance, 0), -1) << instance;
        EXPECT_FALSE (project->SetStoredRecordWord (instance, 0, 1)) << instance;
    }
    for (int instance = VXDProjectPreset::firstInstance; instance <= VXDProjectPreset::lastInstance; ++instance)
        if (ModuleInstance* engine = project->GetEngineRecord (instance))
        {
            // The capacity counts 24 less than the image record size of the same kind, so the two
            // have to change together.
            EXPECT_EQ (engine->dspCapacity + 24u, (uint32_t) GetImageRecordSize (ModuleInstanceTable::GetKind (instance)))
                << instance;
            EXPECT_EQ (engine->kind, ModuleInstanceTable::GetKind (instance));
        }
    // This record has 12 words, so 11 is the last index and 12 is the first to give -1.
    EXPECT_EQ (project->GetStoredRecordWord (1174, 12), -1) << "past the record";
    // Each entry is an index and a value, and an entry with index 0 ends the list. So word 6
    // receives 0xabcd, while the 1 meant for word 7 is not written and that word stays 0.
    const EngineRecordWords::Word words[] = { { 6, 0xabcd }, { 0, 0 }, { 7, 1 } };
    ASSERT_TRUE (project->SetRecordWordAndEngine (1161, 4, 100, words));
    EXPECT_EQ (project->GetStoredRecordWord (1161, 4), 100);
    EXPECT_EQ (*project->GetEngineRecord (1161)->GetRecordWord (6), 0xabcdu);
    EXPECT_EQ (*project->GetEngineRecord (1161)->GetRecordWord (7), 0u);
}

TEST (VXDProjectPresetTest, AStreamThatCannotDeliverItsBlobChangesNothing)
{
    auto project = Project();
    // A value other than the default 11379, so that a reset of the records would be seen as well
    // as a partial read.
    project->SetStoredRecordWord (1161, 4, 1);
    const std::vector<uint8_t> blob = Project()->Serialize();
    juce::MemoryBlock cut = Framed (blob);
    // The length in front still names the full size, but the last byte is missing.
    cut.setSize (cut.getSize() - 1);
    juce::MemoryOutputStream huge;
    // Announces 104857600 bytes, far more than a project blob has, with nothing behind the length.
    huge.writeInt (100 << 20);
    juce::MemoryOutputStream negative;
    negative.writeInt (-1);
    // The empty block at the end cannot even supply the length. Unlike a null stream, which asks
    // for the defaults, a stream that fails leaves the project as it is.
    for (const juce::MemoryBlock& bytes : { cut, huge.getMemoryBlock(), negative.getMemoryBlock(), juce::MemoryBlock() })
    {
        juce::MemoryInputStream in (bytes, false);
        EXPECT_EQ (project->Read (&in), -1);
        EXPECT_EQ (project->GetStoredRecordWord (1161, 4), 1);
    }
}
