#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/kernel/NoteList.h"
#include "VXD/kernel/Program.h"
#include "VXD/kernel/VoiceWord.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

using namespace NORVELL_VEXEL;

namespace
{
/** A program on no kernel: its note bookkeeping only. */
std::unique_ptr<Program> MakeProgram (int mode, int polyphony)
{
    // Init gets null pointers in place of a kernel, so the mode is written straight into word 6 of
    // the header record. That has to follow Init, and both have to precede the first note.
    auto program = std::make_unique<Program>();
    program->Init (0, nullptr, 0, nullptr, nullptr);
    *program->GetImage().GetRecord (Program::programHeaderInstance)->GetRecordWord (6) = (uint32_t) mode;
    program->SetPolyphony (polyphony);
    return program;
}

/** What the kernel's pass over the list does to it: no entry stays pending, and a note-on gets a voice. */
void Pass (NoteList& list)
{
    // The pass changes entries but never unlinks one, so stepping on from the current entry stays
    // valid.
    for (NoteList::Entry* e = list.First(); e != nullptr; e = list.Next (*e))
    {
        // The voice word has to be set before the pending bit is cleared below, since the test
        // depends on that bit. A re-triggered entry gets no new voice word here and keeps the one
        // it has.
        if (e->IsPending() && e->GetType() == NoteList::typeNoteOn)
            e->voiceWord = VoiceWord::Append (0, e->index);
        e->flags = (uint8_t) (e->flags & ~(NoteList::pendingBit | NoteList::freshBit));
    }
}

/** Runs a script: "+60" note-on, "-60" note-off, "|" the kernel's pass. */
void Play (Program& program, const std::string& script)
{
    std::istringstream in (script);
    std::string token;
    while (in >> token)
    {
        // Tokens are separated by white space. Anything but the bar must be a sign followed by a
        // number, otherwise std::stoi throws. Note-offs carry velocity 100 as well.
        if (token == "|")
            Pass (program.GetNoteList());
        else
            program.Note (std::stoi (token.substr (1)), 100, token[0] == '+');
    }
}

/** The list from first to last: note:type, with * when pending. */
std::string Describe (NoteList& list)
{
    // Indexed directly by the entry's type, so the order must match the type values and a new type
    // needs a new string here.
    static const char* types[] = { "?", "on", "re", "off" };
    std::string out;
    for (NoteList::Entry* e = list.First(); e != nullptr; e = list.Next (*e))
    {
        // The separator goes in only between entries, so an empty list gives the empty string that
        // several cases expect.
        if (! out.empty())
            out += ' ';
        out += std::to_string (e->note) + ':' + types[e->GetType()] + (e->IsPending() ? "*" : "");
    }
    return out;
}

struct ModeCase
{
    const char* name;
    int mode;
    int polyphony;
    const char* script;
    const char* expected;
};

// Each row runs on a new program. Take "+60 +62 | -60 | +64" with polyphony 2: the pass leaves 60
// as a note-off and 62 sounding, then 64 finds the list at its limit, takes over the entry of 60
// and moves to the end, giving "62:on 64:re*". In the lowest and highest modes the list is ordered
// by note, in poly mode by arrival.
const ModeCase modeCases[] = {
    { "poly: a note-on and its note-off in one block leave nothing", 0, 32, "+60 -60", "" },
    { "poly: a note-off after the pass makes a pending note-off", 0, 32, "+60 | -60", "60:off*" },
    { "poly 1: a second note re-triggers the held entry", 0, 1, "+60 | +64", "64:re*" },
    { "poly at its limit re-uses the first note-off entry", 0, 2, "+60 +62 | -60 | +64", "62:on 64:re*" },
    { "poly at its limit without note-offs takes the oldest", 0, 2, "+60 +62 | +64", "62:on 64:re*" },
    { "poly below its limit adds entries in arrival order", 0, 32, "+64 +60", "64:on* 60:on*" },
    { "poly-reuse plays a repeated note on its own entry", 1, 32, "+60 +62 | +60", "62:on 60:re*" },
    { "poly-reuse takes a note-off entry for a new note", 1, 32, "+60 | -60 | +64", "64:re*" },
    { "poly-reuse: a doubly held note sounds until its last note-off", 1, 32, "+60 | +60 | -60 | -60", "60:off*" },
    { "poly-reuse: a note-off that leaves a hold changes nothing for the voices", 1, 32, "+60 | +60 | -60", "60:re" },
    { "poly-reuse: a hold left after a re-trigger in the same block keeps it", 1, 32, "+60 | +60 -60", "60:re*" },
    { "poly-reuse: a note played twice before its first voices is one note-on", 1, 32, "+60 +60", "60:on*" },
    { "lowest: releasing the sounding note plays the next one", 2, 32, "+60 +64 +67 | -60", "64:on* 67:on" },
    { "lowest: releasing a silent note changes nothing pending", 2, 32, "+60 +64 +67 | -60 | -67", "64:on" },
    { "lowest: of two notes in one block only the lowest is played", 2, 32, "+64 +60", "60:on* 64:on" },
    { "lowest: a higher note does not sound", 2, 32, "+60 | +64", "60:on 64:on" },
    { "highest: releasing the sounding note plays the one below", 3, 32, "+60 +64 | -64", "60:on*" },
    { "highest: a lower note does not sound", 3, 32, "+64 | +60", "60:on 64:on" },
    { "last: the newest note is the one played", 4, 32, "+60 +64", "60:on 64:on*" },
    { "last: releasing it gives the note before back", 4, 32, "+60 +64 | -64", "60:on*" },
    { "mono: a note released in its own block never sounds", 4, 32, "+60 -60", "" },
    { "mono: a released note stays as the single note-off", 2, 32, "+60 | -60", "60:off*" },
    { "mono: the single note-off entry takes the next note", 2, 32, "+60 | -60 | +62", "62:on*" },
    { "trigger: every note-on re-uses the one entry, note-offs are ignored", 5, 32, "+60 | -60 +64", "64:on*" },
    { "modes 6 and 7 keep no notes", 6, 32, "+60 +62", "" },
};
} // namespace

TEST (ProgramNoteModesTest, EachVoiceModeKeepsItsNotesAsSpecified)
{
    for (const ModeCase& c : modeCases)
    {
        auto program = MakeProgram (c.mode, c.polyphony);
        Play (*program, c.script);
        // Describe returns a std::string, so this compares text and not pointers; the case name
        // identifies the failing row.
        EXPECT_EQ (Describe (program->GetNoteList()), c.expected) << c.name;
    }
}

TEST (ProgramNoteModesTest, KeysHeldCountOnlyNotesInRangeAndMarkTheFirstAndLastKey)
{
    auto program = MakeProgram (0, 32);
    NoteList& list = program->GetNoteList();
    // The range and the polyphony come from the program header's word 11 (as a loaded record sets them).
    EXPECT_EQ (program->GetLowNote(), 0);
    EXPECT_EQ (program->GetHighNote(), 127);
    *program->GetImage().GetRecord (Program::programHeaderInstance)->GetRecordWord (11) = 36u | (48u << 8) | (200u << 16);
    // The word packs the low note in bits 0 to 7, the high note in bits 8 to 15 and the polyphony
    // from bit 16 on. The getters follow the changed record without another Init, and the 200 is
    // limited to the list's capacity of 32.
    EXPECT_EQ (program->GetLowNote(), 36);
    EXPECT_EQ (program->GetHighNote(), 48);
    EXPECT_EQ (program->GetPolyphony(), NoteList::capacity) << "no more notes than the list holds";

    program->Note (60, 100, true);
    EXPECT_EQ (list.GetKeysHeld(), 0) << "outside the range nothing changes";
    EXPECT_EQ (list.GetCount(), 0);
    EXPECT_EQ (list.GetKeyTransition(), 0);

    program->Note (40, 100, true);
    program->Note (41, 100, true);
    EXPECT_EQ (list.GetKeysHeld(), 2);
    // The second key does not replace the mark of the first; it stays until it is cleared.
    EXPECT_EQ (list.GetKeyTransition(), NoteList::firstKeyDown);
    // Cleared so that the next check can tell that releasing one of two keys sets no mark of its
    // own.
    list.ClearKeyTransition();

    program->Note (40, 0, false);
    EXPECT_EQ (list.GetKeyTransition(), 0) << "a key is still down";
    program->Note (41, 0, false);
    program->Note (41, 0, false);
    EXPECT_EQ (list.GetKeysHeld(), 0) << "never below 0";
    EXPECT_EQ (list.GetKeyTransition(), NoteList::lastKeyUp);
}

TEST (ProgramNoteModesTest, AFullListStaysConsistentWhenEntriesComeAndGo)
{
    NoteList list;
    list.Reset (3);
    for (int i = 0; i < NoteList::capacity; ++i)
    {
        // Notes arrive from 100 down to 69, so each insertion lands in front of all earlier ones,
        // the case that moves the head of the list every time.
        NoteList::Entry* entry = list.InsertSorted (100 - i);
        ASSERT_NE (entry, nullptr);
        entry->note = (uint8_t) (100 - i);
    }
    EXPECT_EQ (list.Append(), nullptr) << "32 entries at most";
    EXPECT_EQ (list.First()->note, 69);
    EXPECT_EQ (list.Last()->note, 100);

    // Remove every other entry, then fill up again: the free list must hand out every slot once.
    for (int note = 69; note <= 100; note += 2)
        ASSERT_TRUE (list.RemoveNote (note));
    // The odd notes 69 to 99 are 16 entries, which leaves the 16 even notes 70 to 100 and gaps
    // throughout the list.
    EXPECT_EQ (list.GetCount(), 16);
    for (int i = 0; i < 16; ++i)
        ASSERT_NE (list.Append(), nullptr);
    EXPECT_EQ (list.Append(), nullptr);

    // Walking both ways checks the forward and backward links separately, as a removal has to
    // repair both.
    int walked = 0;
    int backwards = 0;
    for (NoteList::Entry* e = list.First(); e != nullptr; e = list.Next (*e))
        ++walked;
    for (NoteList::Entry* e = list.Last(); e != nullptr; e = list.Previous (*e))
        ++backwards;
    EXPECT_EQ (walked, NoteList::capacity);
    EXPECT_EQ (backwards, NoteList::capacity);
    EXPECT_EQ (list.GetTrack(), 3);
}
