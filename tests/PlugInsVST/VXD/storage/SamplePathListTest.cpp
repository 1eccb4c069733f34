/*
 * Checks the stored list of sample paths by writing it to memory, reading it back and damaging
 * chosen bytes in between. Written turns sixteen optional maps into bytes, ReadBack parses them
 * into slots, and Find locates chunk codes so that damage lands on a known field. The tests cover
 * the size of an empty list, round trips, path resolution and two levels of damage. A broken outer
 * list or slot list fails the whole read, while a broken entry or slot head costs at most its own
 * slot.
 */
#include "VXD/storage/ChunkMemoryStream.h"
#include "VXD/storage/SamplePathList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;
using L = SamplePathList;

namespace
{
const juce::File projectFolder ("/library/User/Groove");

// A null pointer in the array stands for a track without samples, so passing {} writes sixteen
// empty slots. Slots are chosen by position: maps[3] becomes the slot of track index 3.
std::vector<uint8_t> Written (const std::array<const SamplePathMap*, L::slotCount>& maps)
{
    ChunkMemoryStream out;
    EXPECT_EQ (L::Write (out, maps, projectFolder), 0);
    return { out.GetData(), out.GetData() + out.GetSize() };
}

bool ReadBack (const std::vector<uint8_t>& bytes, L::Slots& slots, juce::String& error)
{
    // The last argument tells the stream not to copy the data, so the vector must outlive it; here
    // the stream ends with the call.
    juce::MemoryInputStream in (bytes.data(), bytes.size(), false);
    return L::Read (in, slots, error);
}

void PutLittleEndian16 (std::vector<uint8_t>& bytes, size_t at, int value)
{
    // Low byte first: 1024 is 0x0400 and is stored as 00 04.
    bytes[at] = (uint8_t) (value & 0xff);
    bytes[at + 1] = (uint8_t) (value >> 8);
}

/** The offset of the first occurrence of a chunk code. */
size_t Find (const std::vector<uint8_t>& bytes, const char* code, size_t from = 0)
{
    // Adding 4 to the index, instead of subtracting it from the size, keeps the unsigned
    // comparison correct for fewer than four bytes, where a subtraction would wrap to a huge
    // number.
    for (size_t i = from; i + 4 <= bytes.size(); ++i)
        if (std::memcmp (bytes.data() + i, code, 4) == 0)
            return i;
    return std::string::npos;
}
} // namespace

TEST (SamplePathList, AListOfSixteenEmptySlotsIs396BytesAndReadsBackEmpty)
{
    const std::vector<uint8_t> bytes = Written ({});
    // The size constant leaves out the list's own eight-byte header of code and size: 388 + 8 =
    // 396.
    EXPECT_EQ (bytes.size(), (size_t) L::emptyListSize + 8);
    EXPECT_EQ (bytes.size(), 396u);
    EXPECT_EQ (L::ListBytes (bytes), bytes.size());

    L::Slots slots;
    juce::String error;
    ASSERT_TRUE (ReadBack (bytes, slots, error)) << error;
    for (int t = 0; t < L::slotCount; ++t)
    {
        // Even an empty slot carries its track index, so slots can be matched to tracks without
        // relying on entries.
        EXPECT_EQ (slots[(size_t) t].track, t);
        EXPECT_TRUE (slots[(size_t) t].entries.empty());
    }
}

TEST (SamplePathList, EntriesRoundTripWithTheirFlagsAndRelativePathsAgainstTheProjectFolder)
{
    SamplePathMap first, last;
    first[56] = { -1, projectFolder.getChildFile ("Samples/kick.wav").getFullPathName(), true, false };
    first[57] = { -1, "/srv/shared/snare 2.wav", false, true };
    // The two escaped bytes form one accented letter in UTF-8. The path has to come back as the
    // same text, which a writer limited to one byte per character would not manage.
    const juce::String utf8Path (juce::CharPointer_UTF8 ("/srv/shared/\xc3\xa9-ride.aif"));
    // The highest sample instance, 56 + 1023 = 1079, placed in the last slot, so the round trip
    // covers the upper end of both ranges.
    last[56 + 1023] = { -1, utf8Path, false, false };
    std::array<const SamplePathMap*, L::slotCount> maps {};
    maps[0] = &first;
    maps[15] = &last;
    const std::vector<uint8_t> bytes = Written (maps);
    // The relative path is stored relative to the project's folder.
    EXPECT_NE (Find (bytes, "Samples/kick.wav"), std::string::npos);
    // Searching for the start of the project folder proves that the absolute path was not stored
    // anywhere in the list.
    EXPECT_EQ (Find (bytes, "/library/User"), std::string::npos);

    L::Slots slots;
    juce::String error;
    ASSERT_TRUE (ReadBack (bytes, slots, error)) << error;
    ASSERT_EQ (slots[0].entries.size(), 2u);
    EXPECT_EQ (slots[0].entries[0].instance, 56);
    EXPECT_TRUE (slots[0].entries[0].relative);
    EXPECT_FALSE (slots[0].entries[0].factory);
    // ToEntry joins the stored relative path to the project folder, so the result must equal the
    // full path that went in.
    EXPECT_EQ (L::ToEntry (slots[0].entries[0], projectFolder).path, first[56].path);
    EXPECT_EQ (slots[0].entries[1].instance, 57);
    EXPECT_EQ (slots[0].entries[1].path, "/srv/shared/snare 2.wav");
    EXPECT_TRUE (slots[0].entries[1].factory);
    ASSERT_EQ (slots[15].entries.size(), 1u);
    EXPECT_EQ (slots[15].entries[0].instance, 56 + 1023);
    EXPECT_EQ (slots[15].entries[0].path, utf8Path);
}

TEST (SamplePathList, StoredPathsResolveWithEitherSeparator)
{
    struct Case
    {
        const char* stored;
        bool relative;
        const char* expected;   // empty: no file
    };
    // The relative flag permits joining to the project folder but does not force it: an absolute
    // path stays as it is even when flagged. Backslashes count as separators, so
    // Samples\Kicks\kick.wav ends up two folders deep.
    const Case cases[] = {
        { "Samples\\Kicks\\kick.wav", true, "/library/User/Groove/Samples/Kicks/kick.wav" },
        { "Samples/kick.wav", true, "/library/User/Groove/Samples/kick.wav" },
        { "/srv/shared/kick.wav", true, "/srv/shared/kick.wav" },
        { "/srv/shared/kick.wav", false, "/srv/shared/kick.wav" },
        { "kick.wav", false, "" },   // a path that is not absolute and not flagged relative names no file
        { "", true, "" },
    };
    for (const Case& c : cases)
    {
        const juce::File file = L::Resolve (c.stored, c.relative, projectFolder);
        EXPECT_EQ (file.getFullPathName(), juce::String (c.expected)) << c.stored;
    }
    EXPECT_EQ (L::Resolve ("Samples\\kick.wav", true, juce::File()), juce::File()) << "no folder to resolve against";
}

TEST (SamplePathList, ListsCutShortOrOfAnotherKindAreRefused)
{
    SamplePathMap map;
    map[60] = { -1, "/srv/shared/kick.wav", false, false };
    std::array<const SamplePathMap*, L::slotCount> maps {};
    maps[3] = &map;
    // This undamaged list is the base for the cases below, which work on copies so that one kind
    // of damage cannot affect the next.
    const std::vector<uint8_t> good = Written (maps);

    struct Case
    {
        const char* what;
        std::function<void (std::vector<uint8_t>&)> damage;
    };
    // Bytes 4 and 5 are the low half of the outer size and byte 8 begins the list type. Setting
    // both size bytes to 0xff claims at least 65535 bytes, far more than exist, while 8 is below
    // the 388 that sixteen empty slots need.
    const Case cases[] = {
        { "a list size past the bytes", [&] (auto& b) { b[4] = 0xff; b[5] = 0xff; } },
        { "a list size under sixteen empty slots", [&] (auto& b) { b[4] = 8; b[5] = 0; } },
        { "another list's type", [&] (auto& b) { b[8] = 'X'; } },
        { "a slot list of another type", [&] (auto& b) { b[Find (b, "Slot")] = 'X'; } },
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        c.damage (bytes);
        L::Slots slots;
        juce::String error;
        EXPECT_FALSE (ReadBack (bytes, slots, error)) << c.what;
        EXPECT_TRUE (error.isNotEmpty()) << c.what;
    }
    // Cuts at 0, 7, 14 and so on fall inside headers, numbers and paths alike. The loop stops
    // before the full size, so the complete list is not among the refused ones.
    for (size_t cut = 0; cut < good.size(); cut += 7)
    {
        const std::vector<uint8_t> bytes (good.begin(), good.begin() + (long) cut);
        L::Slots slots;
        juce::String error;
        EXPECT_FALSE (ReadBack (bytes, slots, error)) << "cut at " << cut;
    }
}

// A damaged entry costs only itself (or a damaged head its own slot): every
// other entry and track keeps its samples, and the slot says what it lost.
TEST (SamplePathList, ADamagedEntryIsLeftOutAloneAndTheSlotSaysWhatItLost)
{
    SamplePathMap three, five;
    three[60] = { -1, "/srv/shared/kick.wav", false, false };
    three[61] = { -1, "/srv/shared/snare.wav", false, false };
    five[56] = { -1, "/srv/shared/hat.wav", false, false };
    std::array<const SamplePathMap*, L::slotCount> maps {};
    maps[3] = &three;
    maps[5] = &five;
    const std::vector<uint8_t> good = Written (maps);

    // Finds the fourth Head chunk, which belongs to slot index 3. Each further search starts four
    // bytes after the previous hit, or it would find the same code again.
    size_t head = 0;
    for (int i = 0; i <= 3; ++i)
        head = Find (good, "Head", i == 0 ? 0 : head + 4);
    ASSERT_NE (head, std::string::npos);
    // Skips the four-byte code and four-byte size. Within the data, the track is the byte at
    // offset 0 and the entry count the 16-bit value at offset 2.
    const size_t headData = head + 8;
    // Slots 0 to 2 are empty, so the first number and path chunks in the whole list belong to the
    // kick entry of slot 3.
    const size_t firstNumber = Find (good, "MoId");
    const size_t firstPath = Find (good, "Path");

    struct Case
    {
        const char* what;
        std::function<void (std::vector<uint8_t>&)> damage;
        std::vector<juce::String> trackThree; // what track 3 keeps
        int leftOut;
        bool headDamaged;
    };
    // Damage to a chunk's code or value costs one entry, and the snare after it survives. A wrong
    // chunk size costs both, because the size is what leads to the next chunk. Claiming 3 entries
    // where 2 were written keeps both and counts the third as left out. A bad head is reported by
    // its flag alone, with no entries counted.
    const Case cases[] = {
        { "a sample number past the last Sample instance", [&] (auto& b) { PutLittleEndian16 (b, firstNumber + 8, 1024); },
          { "/srv/shared/snare.wav" }, 1, false },
        { "a number chunk of another size", [&] (auto& b) { b[firstNumber + 4] = 3; }, {}, 2, false },
        { "a number chunk of another kind", [&] (auto& b) { b[firstNumber] = 'X'; }, { "/srv/shared/snare.wav" }, 1, false },
        { "a path of a size no path has", [&] (auto& b) { b[firstPath + 4] = 1; }, {}, 2, false },
        { "a path chunk of another kind", [&] (auto& b) { b[firstPath] = 'X'; }, { "/srv/shared/snare.wav" }, 1, false },
        { "more entries than the slot holds", [&] (auto& b) { PutLittleEndian16 (b, headData + 2, 3); },
          { "/srv/shared/kick.wav", "/srv/shared/snare.wav" }, 1, false },
        { "a track byte past the sixteen tracks", [&] (auto& b) { b[headData] = 16; }, {}, 0, true },
        { "an entry count past a program's samples", [&] (auto& b) { PutLittleEndian16 (b, headData + 2, 1025); }, {}, 0, true },
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        c.damage (bytes);
        L::Slots slots;
        juce::String error;
        // The read as a whole must succeed despite the damage; the loss is reported in the slot
        // and not through the return value.
        ASSERT_TRUE (ReadBack (bytes, slots, error)) << c.what << ": " << error;
        std::vector<juce::String> kept;
        for (const auto& entry : slots[3].entries)
            kept.push_back (entry.path);
        EXPECT_EQ (kept, c.trackThree) << c.what;
        EXPECT_EQ (slots[3].entriesLeftOut, c.leftOut) << c.what;
        EXPECT_EQ (slots[3].headDamaged, c.headDamaged) << c.what;
        // The message counts tracks from 1, so slot index 3 is described as track 4. An indexOf
        // result of -1 would mean the text is absent.
        EXPECT_NE (slots[3].DescribeDamage().indexOf ("track 4"), -1) << c.what << ": " << slots[3].DescribeDamage();
        // Slot 5 comes after the damage, so it reads correctly only if the reader found the start
        // of the following slots again.
        ASSERT_EQ (slots[5].entries.size(), 1u) << c.what << ": a later track keeps its sample";
        EXPECT_EQ (slots[5].entries[0].path, "/srv/shared/hat.wav") << c.what;
        EXPECT_FALSE (slots[5].IsDamaged()) << c.what;
        // The last slot still has its own index, which shows that the damage did not shift or
        // shorten the run of sixteen.
        EXPECT_EQ (slots[15].track, 15) << c.what;
    }
}
