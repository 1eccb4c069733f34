/*
 * Checks how a list of dropped files is sorted into none, MIDI, REX or refused. Files whose bytes
 * matter are written to a fresh folder first, because a MIDI file is known by its content, while
 * the REX paths are just names with nothing behind them on disk. A table of file lists and
 * expected kinds then goes through Classify, row by row.
 */
#include "tests/support/TestFolder.h"

#include "VXD/gui/views/sequencer/PatternFileDrop.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using Kind = PatternFileDrop::Kind;

namespace
{
juce::String Write (const juce::File& folder, const char* name, const juce::MemoryBlock& bytes)
{
    const juce::File file = folder.getChildFile (name);
    EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    return file.getFullPathName();
}
} // namespace

// Only a MIDI file reaches the MIDI import; a REX loop is known by its name.
TEST (PatternFileDropTest, OnlyMidiFilesAndRexLoopsAreTakenByTheFirstFileDropped)
{
    const juce::File folder (vexel_test::FreshTestFolder().string());
    // A complete 14-byte MIDI header chunk: the tag, a big-endian length of 6, then format 0, one
    // track and 96 ticks per quarter note.
    const char midiHeader[] = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96 };
    const juce::String midi = Write (folder, "groove.mid", juce::MemoryBlock (midiHeader, sizeof (midiHeader)));
    const juce::String midiNamedOddly = Write (folder, "groove.bin", juce::MemoryBlock (midiHeader, sizeof (midiHeader)));
    const juce::String text = Write (folder, "notes.txt", juce::MemoryBlock ("hello there", 11));
    // One byte short of the four-byte tag, so the ending .mid alone must not be enough.
    const juce::String fakeMidi = Write (folder, "fake.mid", juce::MemoryBlock ("MTh", 3));
    const juce::String empty = Write (folder, "empty.mid", juce::MemoryBlock());
    // Upper case here and mixed case in a.Rcy below must still be taken as REX.
    const juce::String rex = folder.getChildFile ("loop.RX2").getFullPathName();

    struct Case
    {
        juce::StringArray files;
        Kind kind;
    };
    const Case cases[] = {
        { {}, Kind::none },
        { { midi }, Kind::midi },
        { { midiNamedOddly }, Kind::midi },
        { { rex }, Kind::rex },
        { { folder.getChildFile ("a.rex").getFullPathName() }, Kind::rex },
        { { folder.getChildFile ("a.Rcy").getFullPathName() }, Kind::rex },
        { { text }, Kind::refused },
        { { fakeMidi }, Kind::refused },
        { { empty }, Kind::refused },
        { { folder.getFullPathName() }, Kind::refused },
        { { folder.getChildFile ("missing.mid").getFullPathName() }, Kind::refused },
        { { text, midi }, Kind::refused }, // only the first file counts
        { { midi, text }, Kind::midi },
    };
    for (const Case& c : cases)
        EXPECT_EQ (PatternFileDrop::Classify (c.files), c.kind) << c.files.joinIntoString (",");
}
