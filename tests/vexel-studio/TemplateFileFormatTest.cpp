/*
 * Pins the byte layout of a template file and checks that reading undoes writing. A template is
 * written to memory, its bytes are examined at computed offsets or read into another template, and
 * two templates count as equal when they write the same bytes. The file is a 28-byte header, the
 * control groups up to offset 1600, and four name tables whose offsets stand in the header.
 * Reading depends on the header and groups alone.
 */
#include "vexel-studio/FileBasedMidiControlTemplate.h"
#include "vexel-studio/TemplateFileFormat.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

using namespace NORVELL_STUDIO;

namespace
{
std::vector<uint8_t> Bytes (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return { data, data + block.getSize() };
}

// Low byte first: 40 06 in the file is 0x0640, which is 1600.
int U16 (const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8;
}

/** A template with a record of every kind changed, reserved bits included. */
void Edit (MidiControlTemplate& t)
{
    auto& sw = *t.GetSwitch (3).GetRecord (0);
    sw.messageType = 1;
    sw.channel = 9;
    sw.SetNumber (60);
    sw.SetMode (1);
    sw.SetActionOnRelease (true);
    sw.optionWord |= 0x0f10; // reserved fields
    auto& knob = *t.GetKnob (27).GetRecord (6);
    knob.messageType = 2;
    knob.SetNumber (74);
    knob.SetMinimum (10);
    knob.SetMaximum (100);
    knob.SetAcceleration (2);
    // Sets the top four bits to 10 and leaves the number, minimum and maximum in the lower bits as
    // they were set above.
    knob.valueWord |= 0xA0000000u; // the 4-bit field
    auto& press = *t.GetPad (2).GetRecord (1);
    press.messageType = 6;
    press.channel = 9;
    t.GetPad (7).GetSelectRecord()->messageType = 3;
    t.GetTouchPad().GetRecord (5)->messageType = 2;
    t.GetTouchPad().GetRecord (5)->SetNumber (127);
    // All 16 bytes are replaced, so nothing of the longer default name remains behind the new one.
    std::memcpy (t.GetHeader().name.data(), "Live set\0\0\0\0\0\0\0\0", 16);
}
} // namespace

TEST (TemplateFileFormatTest, ANewTemplateIsTheFixedLayout)
{
    MidiControlTemplate t;
    const auto file = Bytes (TemplateFileFormat::Write (t, TemplateFileFormat::GetNameTableEntries()));
    ASSERT_EQ (file.size(), 2992u);
    EXPECT_EQ (file[0] | file[1] << 8 | file[2] << 16 | file[3] << 24, 1);
    EXPECT_EQ (std::string ((const char*) file.data() + 4), " New Template  ");
    // The tables consist of 8-byte slots, so the distances give their sizes: 55 switch names, 78
    // knob names, 40 pad names and one for the touch pad.
    EXPECT_EQ (U16 (file, 20), 1600);
    EXPECT_EQ (U16 (file, 22), 2040);
    EXPECT_EQ (U16 (file, 24), 2664);
    EXPECT_EQ (U16 (file, 26), 2984);
    EXPECT_EQ (t.GetHeader().offsets[0], 1600) << "the offsets go into the header too";

    // The first group: switch 0, one record: 00 00 00 00 then the value word 0x081FC000.
    EXPECT_EQ (file[28], 0);
    // The high half of this byte is the record count and the low half the kind: 0x10 is one record
    // of a switch, 0x81 further down eight records of a knob.
    EXPECT_EQ (file[29], 0x10);
    const std::vector<uint8_t> firstRecord (file.begin() + 30, file.begin() + 38);
    EXPECT_EQ (firstRecord, (std::vector<uint8_t> { 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x1F, 0x08 }));

    // Switch groups skip 38 to 43: group 38 of the file is switch 44.
    EXPECT_EQ (file[28 + 38 * 10], 44);
    // Knob groups start after the 49 switch groups; knob 24 has 8 records.
    const size_t knobs = 28 + 49 * 10;
    EXPECT_EQ (file[knobs], 0);
    EXPECT_EQ (file[knobs + 1], 0x11);
    const size_t knob24 = knobs + 24 * 10;
    EXPECT_EQ (file[knob24], 24);
    EXPECT_EQ (file[knob24 + 1], 0x81);
    // 30 knobs have one record and 6 have eight, which take 2 + 8 * 8 = 66 bytes each. The pads
    // start at 28 + 490 + 300 + 396 = 1214.
    const size_t pads = knobs + 30 * 10 + 6 * 66;
    EXPECT_EQ (file[pads], 0);
    EXPECT_EQ (file[pads + 1], 0x42) << "the count says 4 although 5 follow";
    EXPECT_EQ (file[pads + 2 + 4 * 8], 1) << "the fifth record is the select record";
    // A pad takes 2 + 5 * 8 = 42 bytes, fifth record included, so the touch pad starts at 1550.
    // Its 2 + 6 * 8 bytes end at 1600, where the names begin.
    const size_t touch = pads + 8 * 42;
    EXPECT_EQ (file[touch], 9);
    EXPECT_EQ (file[touch + 1], 0x63);

    // The length is given because the slot ends in a zero, which would cut the expected string
    // short.
    EXPECT_EQ (std::string ((const char*) file.data() + 1600, 8), std::string ("Seq 1  \0", 8));
    EXPECT_EQ (std::string ((const char*) file.data() + 2040, 8), std::string ("Trk1Knb1", 8));
    EXPECT_EQ (std::string ((const char*) file.data() + 2664, 7), "Pad 1  ");
    EXPECT_EQ (std::string ((const char*) file.data() + 2984, 8), "TouchPad");
}

TEST (TemplateFileFormatTest, WritingAndReadingGiveTheSameBytes)
{
    MidiControlTemplate edited;
    Edit (edited);
    const juce::MemoryBlock first = TemplateFileFormat::Write (edited, TemplateFileFormat::GetNameTableEntries());

    MidiControlTemplate read;
    ASSERT_TRUE (TemplateFileFormat::Read (read, first.getData(), first.getSize()).wasOk());
    EXPECT_EQ (read.GetHeader().GetName(), "Live set");
    EXPECT_EQ (read.GetKnob (27).GetRecord (6)->GetAcceleration(), 2);
    // The mode and the release flag set by Edit make up the low 5; the reserved 0x0f10 has to come
    // back with them.
    EXPECT_EQ (read.GetSwitch (3).GetRecord (0)->optionWord, 0x0f15);
    EXPECT_EQ (read.GetPad (7).GetSelectRecord()->messageType, 3);
    EXPECT_EQ (read.GetTouchPad().GetRecord (5)->GetNumber(), 127);
    const juce::MemoryBlock second = TemplateFileFormat::Write (read, TemplateFileFormat::GetNameTableEntries());
    // Comparing whole files also covers the fields not looked at above, such as the 4-bit field of
    // knob 27.
    EXPECT_TRUE (first == second);
}

TEST (TemplateFileFormatTest, ReadingKeepsKindsIdsAndContexts)
{
    MidiControlTemplate source;
    const juce::MemoryBlock file = TemplateFileFormat::Write (source, TemplateFileFormat::GetNameTableEntries());
    MidiControlTemplate t;
    // Moved off index 0 before reading, so that a Read which reset the contexts would show.
    t.GetPad (2).SetContext (2, 0);
    t.GetKnob (25).SetContext (4, 0);
    ASSERT_TRUE (TemplateFileFormat::Read (t, file.getData(), file.getSize()).wasOk());
    EXPECT_EQ (t.GetPad (2).GetCurrentIndex(), 2);
    EXPECT_EQ (t.GetKnob (25).GetCurrentIndex(), 4);
    EXPECT_EQ (t.GetPad (2).GetRecord (3)->controlKind, padKind);
    EXPECT_EQ (t.GetPad (2).GetRecord (3)->controlId, 2);
    EXPECT_EQ (t.GetPad (2).GetSelectRecord()->recordType, TemplateRecord::padSelect);
}

TEST (TemplateFileFormatTest, AShortFileIsRefusedAndChangesNothing)
{
    MidiControlTemplate edited;
    Edit (edited);
    const juce::MemoryBlock file = TemplateFileFormat::Write (edited, TemplateFileFormat::GetNameTableEntries());
    // The sizes lie around the borders: 27 and 28 at the end of the header, 1599 one byte short of
    // the last group.
    const size_t sizes[] = { 0, 1, 27, 28, 500, 1599 };
    for (const size_t size : sizes)
    {
        MidiControlTemplate t;
        const juce::MemoryBlock before = TemplateFileFormat::Write (t, TemplateFileFormat::GetNameTableEntries());
        // The buffer is complete and just the size is cut, so Read has to go by the size it is
        // told.
        const juce::Result result = TemplateFileFormat::Read (t, file.getData(), size);
        EXPECT_TRUE (result.failed()) << size;
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty()) << size;
        EXPECT_TRUE (TemplateFileFormat::Write (t, TemplateFileFormat::GetNameTableEntries()) == before) << size;
    }
    // The groups are all a reader needs: the name tables are never read.
    MidiControlTemplate t;
    EXPECT_TRUE (TemplateFileFormat::Read (t, file.getData(), 1600).wasOk());
    EXPECT_EQ (t.GetKnob (27).GetRecord (6)->GetNumber(), 74);
}

TEST (TemplateRecordTest, TheTouchPadStoresNoOption)
{
    TemplateRecord record;
    record.SetDefaults (TemplateRecord::assignment, touchPadKind, 0);
    record.optionWord = 0x1234;
    const auto stored = record.Serialize();
    EXPECT_EQ (stored[2], 0);
    EXPECT_EQ (stored[3], 0);
    // 0x25 holds message type 2 and channel 5. The two 0xff after it are the option word, which a
    // touch pad must ignore.
    TemplateRecord::Stored incoming { 0, 0x25, 0xff, 0xff, 1, 0, 0, 0 };
    record.optionWord = 0;
    record.Deserialize (incoming);
    EXPECT_EQ (record.optionWord, 0);
    EXPECT_EQ (record.messageType, 2);
    EXPECT_EQ (record.channel, 5);
    EXPECT_EQ (record.GetNumber(), 1);
}
