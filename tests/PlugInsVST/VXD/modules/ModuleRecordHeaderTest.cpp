/*
 * Checks how 16-bit module records are decoded, first one header at a time and then as a walk over
 * a buffer of records. A short header takes three words and a long one four, and the two state
 * their length in different units, so the header tests fix the numbers that the walker's steps
 * depend on. AppendShort builds walker input with WriteShort, whose bit patterns are checked
 * separately against literal values. A walk finishes either with status end or with an error
 * status, and after an error GetOffset gives the start of the record that could not be taken.
 */
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/ModuleRecordWalker.h"

#include <gtest/gtest.h>

#include <vector>

using namespace NORVELL_VEXEL;

TEST (ModuleRecordHeader, ShortFormFields)
{
    // Oscillator 3 (voice level, number 2), version 3, 23 words, present.
    const int16_t record[] { 0x0300, 0x0302, 23, 0 };
    // Word 0 holds the version in its high byte and the level in its low byte; word 1 holds kind
    // and number the same way, so 0x0302 is kind 3, number 2. GetHeaderSize answers in bytes (6),
    // GetLength in words (23).
    EXPECT_EQ (ModuleRecordHeader::GetHeaderForm (record), ModuleRecordHeader::shortForm);
    EXPECT_EQ (ModuleRecordHeader::GetHeaderSize (record), 6);
    EXPECT_EQ (ModuleRecordHeader::GetLevel (record), 0);
    EXPECT_EQ (ModuleRecordHeader::GetVersion (record), 3);
    EXPECT_EQ (ModuleRecordHeader::GetKind (record), 3);
    EXPECT_EQ (ModuleRecordHeader::GetInstance (record), 2);
    EXPECT_EQ (ModuleRecordHeader::GetLength (record), 23);
    // For a short record this is word 3, the first word after the header, so presence is stored in
    // the payload and not in the header itself.
    EXPECT_EQ (ModuleRecordHeader::GetValidWord (record), 0);
    EXPECT_TRUE (ModuleRecordHeader::IsValid (record));

    // Kind and number bytes read unsigned: kind 104, number 255; version 127.
    const int16_t high[] { (int16_t) 0x7f02, (int16_t) 0x68ff, 6, -1 };
    // 0x7f is the largest version that leaves bit 15 of word 0 clear, the bit that is set in the
    // long records below. The number byte 0xff would come out as -1 if it were read signed.
    EXPECT_EQ (ModuleRecordHeader::GetVersion (high), 127);
    EXPECT_EQ (ModuleRecordHeader::GetLevel (high), 2);
    EXPECT_EQ (ModuleRecordHeader::GetKind (high), 104);
    EXPECT_EQ (ModuleRecordHeader::GetInstance (high), 255) << "a short header names at most number 255";
    EXPECT_EQ (ModuleRecordHeader::GetValidWord (high), -1);
    EXPECT_FALSE (ModuleRecordHeader::IsValid (high)) << "column 3 = -1 marks an absent instance";
}

TEST (ModuleRecordHeader, LongFormFields)
{
    // Sample 1000 (program level), version 1, 56 bytes, present.
    const int16_t record[] { (int16_t) 0x8101, (int16_t) (0x8000 | 100), 999, 56 };
    EXPECT_EQ (ModuleRecordHeader::GetHeaderForm (record), ModuleRecordHeader::longForm);
    EXPECT_EQ (ModuleRecordHeader::GetHeaderSize (record), 8);
    EXPECT_EQ (ModuleRecordHeader::GetLevel (record), 1);
    EXPECT_EQ (ModuleRecordHeader::GetVersion (record), 1);
    EXPECT_EQ (ModuleRecordHeader::GetKind (record), 100) << "bit 15 of word 1 is the present bit, not kind";
    EXPECT_EQ (ModuleRecordHeader::GetInstance (record), 999);
    // A long header counts bytes, header included, and GetLength converts: 56 / 2 = 28 words.
    EXPECT_EQ (ModuleRecordHeader::GetLength (record), 28);
    // The array ends with the header, so a long record's answer has to come from the present bit
    // in word 1 and not from a payload word.
    EXPECT_EQ (ModuleRecordHeader::GetValidWord (record), 0);
    EXPECT_TRUE (ModuleRecordHeader::IsValid (record));

    // Same layout with bit 15 of word 1 clear, which makes the record absent. The odd byte count
    // is halved with the remainder dropped.
    const int16_t absentOdd[] { (int16_t) 0x8101, 101, 3, 17 };
    EXPECT_FALSE (ModuleRecordHeader::IsValid (absentOdd));
    EXPECT_EQ (ModuleRecordHeader::GetLength (absentOdd), 8) << "17 bytes give 8 words";
    EXPECT_EQ (ModuleRecordHeader::GetKind (absentOdd), 101);
}

TEST (ModuleRecordHeader, WritersProduceWhatTheReadersRead)
{
    int16_t shortRecord[4] { 0, 0, 0, 5 };
    // The length argument is in words here. No argument carries presence, since that belongs to
    // the payload the caller fills in.
    ModuleRecordHeader::WriteShort (shortRecord, 1, 4, 84, 0, 364);
    EXPECT_EQ (shortRecord[0], 0x0401);
    EXPECT_EQ (shortRecord[1], 0x5400);
    EXPECT_EQ (ModuleRecordHeader::GetLength (shortRecord), 364);

    int16_t longRecord[4] {};
    // The last argument is in bytes, unlike WriteShort's: 176 bytes read back as 88 words. Kind
    // 102 is 0x66, and the present flag adds 0x8000 to give 0x8066.
    ModuleRecordHeader::WriteLong (longRecord, 1, 1, 102, 7, true, 176);
    EXPECT_EQ ((uint16_t) longRecord[0], 0x8101);
    EXPECT_EQ ((uint16_t) longRecord[1], 0x8066);
    EXPECT_EQ (ModuleRecordHeader::GetInstance (longRecord), 7);
    EXPECT_EQ (ModuleRecordHeader::GetLength (longRecord), 88);
}

namespace
{
// Appends one short record whose length covers header and payload, e.g. 20 payload words give 23.
// The value in first lands in the word that decides presence: 0 for present, -1 for absent.
void AppendShort (std::vector<int16_t>& words, int level, int version, int kind, int number, int payloadWords, int16_t first)
{
    const size_t at = words.size();
    // The resize must come before the address of words[at] is taken, because growing the vector
    // can move its storage.
    words.resize (at + 3 + (size_t) payloadWords, 0);
    ModuleRecordHeader::WriteShort (&words[at], level, version, kind, number, 3 + payloadWords);
    if (payloadWords > 0)
        words[at + 3] = first;
}
} // namespace

TEST (ModuleRecordWalker, WalksShortAndLongRecordsToTheEnd)
{
    std::vector<int16_t> words;
    AppendShort (words, 0, 3, 3, 0, 20, 0);   // Oscillator 1
    AppendShort (words, 0, 2, 4, 1, 15, -1);  // Filter 2, absent
    words.insert (words.end(), { (int16_t) 0x8101, (int16_t) (0x8000 | 100), 700, 17 }); // Sample 701, 8 words
    words.insert (words.end(), { 1, 2, 3, 4 });
    AppendShort (words, 1, 1, 50, 0, 0, 0);   // Connections, no connections
    AppendShort (words, 1, 1, 11, 0, 2, 0);   // a kind without instances

    ModuleRecordWalker walker (words.data(), words.size());
    struct Expect { int instance; int length; bool present; int form; };
    // The walker turns kind and number into one instance index: Filter number 1 becomes 11, and
    // number 700 of kind 100 becomes 56 + 700. A kind without instances gives -1 but is still
    // returned, so the caller can skip it. The Connections record has no payload word to state
    // presence and counts as absent.
    const Expect expected[] { { 1, 23, true, 1 }, { 11, 18, false, 1 }, { 56 + 700, 8, true, 2 },
                              { 51, 3, false, 1 }, { -1, 5, true, 1 } };
    for (const Expect& e : expected)
    {
        ModuleRecordView view;
        ASSERT_TRUE (walker.Next (view));
        EXPECT_EQ (view.instance, e.instance);
        EXPECT_EQ (view.lengthWords, e.length);
        EXPECT_EQ (view.present, e.present);
        EXPECT_EQ (view.headerForm, e.form);
        EXPECT_EQ (view.GetPayloadWords(), e.length - (e.form == 1 ? 3 : 4));
    }
    ModuleRecordView view;
    // The five lengths, 23 + 18 + 8 + 3 + 5, add up to the 57 words of the buffer, so the walk
    // stops exactly at its end and this is no failure.
    EXPECT_FALSE (walker.Next (view));
    EXPECT_EQ (walker.GetStatus(), ModuleRecordWalker::Status::end);
    EXPECT_FALSE (walker.Failed());
}

TEST (ModuleRecordWalker, BadLengthsEndTheWalkWithAnError)
{
    struct Case { std::vector<int16_t> words; ModuleRecordWalker::Status status; size_t offset; int good; };
    // The lower limit is the header's own size: 3 words for a short record, 4 for a long one, so 6
    // bytes are too few. A length of exactly 3 is accepted, as the seventh case shows, and the
    // long header after it then finds three words where it needs four.
    const Case cases[] {
        { { 0x0300, 0x0300, 0, 0 }, ModuleRecordWalker::Status::lengthTooShort, 0, 0 },      // length 0 would loop
        { { 0x0300, 0x0300, 2, 0 }, ModuleRecordWalker::Status::lengthTooShort, 0, 0 },
        { { 0x0300, 0x0300, -5, 0 }, ModuleRecordWalker::Status::lengthTooShort, 0, 0 },
        { { 0x0300, 0x0300, 4, 0, 0x0300, 0x0301, 40, 0 }, ModuleRecordWalker::Status::lengthPastEnd, 4, 1 },
        { { (int16_t) 0x8101, 100, 0, 6 }, ModuleRecordWalker::Status::lengthTooShort, 0, 0 }, // 6 bytes < long header
        { { (int16_t) 0x8101, 100, 0, -8 }, ModuleRecordWalker::Status::lengthTooShort, 0, 0 },
        { { 0x0300, 0x0300, 3, (int16_t) 0x8101, 100, 0 }, ModuleRecordWalker::Status::truncatedHeader, 3, 1 },
        { { 0x0300, 0x0300 }, ModuleRecordWalker::Status::truncatedHeader, 0, 0 },
    };
    for (const Case& c : cases)
    {
        ModuleRecordWalker walker (c.words.data(), c.words.size());
        ModuleRecordView view;
        int good = 0;
        while (walker.Next (view))
            ++good;
        EXPECT_EQ (good, c.good);
        EXPECT_EQ (walker.GetStatus(), c.status);
        EXPECT_TRUE (walker.Failed());
        // The offset stays at the start of the rejected record, e.g. 4 when a good four-word
        // record comes before it.
        EXPECT_EQ (walker.GetOffset(), c.offset);
        EXPECT_FALSE (walker.Next (view)) << "an ended walk stays ended";
    }
}

TEST (ModuleRecordWalker, AnEmptyBufferIsAnEmptyWalk)
{
    // A null pointer overrides the stated count of 10 words, and the result is a normal end rather
    // than an error.
    ModuleRecordWalker walker (nullptr, 10);
    ModuleRecordView view;
    EXPECT_FALSE (walker.Next (view));
    EXPECT_EQ (walker.GetStatus(), ModuleRecordWalker::Status::end);
}
