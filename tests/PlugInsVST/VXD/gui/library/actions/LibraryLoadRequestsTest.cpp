// The library screen's loads and renders as the editor receives them: the
// exact GUI 15, 16 and 41 payloads of drops and double clicks, and the
// requests that are not sent without a selection or a target row.

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJGuiMessageWithFilterManager.h"
#include "VXD/commands/NJGuiMessageWithMultipleFilename.h"
#include "VXD/gui/library/actions/LibraryLoadPlanner.h"

#include "tests/support/RecordingGuiInterface.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

namespace
{
// Never read: it only travels with the message.
VXDPresetFilterManager* const projects = reinterpret_cast<VXDPresetFilterManager*> (0x10);

// This takes a reference and has no null check, so callers assert that the message exists before
// they pass it.
std::vector<int> Ints (const NJGuiMessage& message)
{
    std::vector<int> ints;
    for (uint32_t i = 0; i < message.GetNumInts(); ++i)
        ints.push_back (message.GetIntOr (i, -99));
    return ints;
}

// The five values all differ, so two integers swapped in a payload show up in the comparison. The
// edit rows keep their defaults, which count as nothing selected for editing.
LibrarySelection Selected()
{
    LibrarySelection s;
    s.projectIndex = 3;
    s.bankRow = 2;
    s.patternRow = 7;
    s.editBank = 1;
    s.currentDrum = 5;
    return s;
}

void ExpectLoad (const LibraryRequest& request, std::vector<int> ints, bool synchronous)
{
    // A failed assertion leaves only this helper, not the calling test, but it does keep the lines
    // below from dereferencing a null message.
    ASSERT_NE (request.message, nullptr);
    EXPECT_EQ (request.type, NJGuiMessageType::loadPreset);
    EXPECT_EQ (Ints (*request.message), ints);
    EXPECT_EQ (request.synchronous, synchronous);
    const auto* withManager = dynamic_cast<const NJGuiMessageWithFilterManager*> (request.message.get());
    ASSERT_NE (withManager, nullptr);
    // Only the address is compared. The pointer is made up and must never be dereferenced.
    EXPECT_EQ (withManager->GetFilterManager(), projects);
}
} // namespace

TEST (LibraryLoadRequestsTest, EachLoadCarriesTheIntegersAndTheSynchronyTheEditorRoutesBy)
{
    const LibraryLoadPlanner plan (projects);
    const LibrarySelection s = Selected();
    // The first integer tells the loads apart, since they share one message type: 1 for a project,
    // 2 for a kit, 5 for a pattern and 6 for a bank. The project index 3 follows in each.
    ExpectLoad (plan.Project (s), { 1, 3 }, true);
    ExpectLoad (plan.Kit (s), { 2, 3, 0 }, true);
    // Source and target alternate after the project: source bank 2, target bank 1, source pattern
    // 7, target pattern 9.
    ExpectLoad (plan.Pattern (s, 1, 9), { 5, 3, 2, 1, 7, 9 }, true);
    // Source bank 2 goes to target bank 0. This is the one preset load here that is not
    // synchronous.
    ExpectLoad (plan.Bank (s, 0), { 6, 3, 2, 0 }, false);

    const LibraryRequest drum = plan.Instrument (s, 5, 11);
    ASSERT_NE (drum.message, nullptr);
    EXPECT_EQ (drum.type, NJGuiMessageType::loadInstrument);
    // An instrument has a message type of its own, so the payload has no leading number for the
    // kind and starts with the project index.
    EXPECT_EQ (Ints (*drum.message), (std::vector<int> { 3, 5, 11 }));
    EXPECT_FALSE (drum.synchronous);
    EXPECT_EQ (dynamic_cast<const NJGuiMessageWithFilterManager*> (drum.message.get()), nullptr) << "a plain message";
}

TEST (LibraryLoadRequestsTest, NothingIsSentWithoutAProjectRowASourceOrATargetRow)
{
    const LibraryLoadPlanner plan (projects);
    LibrarySelection none = Selected();
    // A missing project row alone blocks all five loads, even though the bank, pattern and target
    // rows are valid.
    none.projectIndex = -1;
    EXPECT_EQ (plan.Project (none).message, nullptr);
    EXPECT_EQ (plan.Kit (none).message, nullptr);
    EXPECT_EQ (plan.Instrument (none, 1, 2).message, nullptr);
    EXPECT_EQ (plan.Pattern (none, 0, 0).message, nullptr);
    EXPECT_EQ (plan.Bank (none, 0).message, nullptr);

    const LibrarySelection s = Selected();
    EXPECT_EQ (plan.Pattern (s, 0, -1).message, nullptr) << "a drop below the last row";
    EXPECT_EQ (plan.Pattern (s, -1, 3).message, nullptr);
    EXPECT_EQ (plan.Bank (s, -1).message, nullptr);
    // These are the values just outside the four banks, 0 to 3. A source bank out of range blocks
    // both loads that read from it.
    for (const int bank : { -1, 4 })
    {
        // Working on a copy keeps every other field valid, so only the bank row can be the reason
        // for the refusal.
        LibrarySelection other = s;
        other.bankRow = bank;
        EXPECT_EQ (plan.Bank (other, 1).message, nullptr) << bank;
        EXPECT_EQ (plan.Pattern (other, 1, 1).message, nullptr) << bank;
    }
    LibrarySelection noPattern = s;
    noPattern.patternRow = -1;
    EXPECT_EQ (plan.Pattern (noPattern, 1, 1).message, nullptr);
}

TEST (LibraryLoadRequestsTest, ADoubleClickedPatternGoesToTheEditSelectionOrToTheSameNumbers)
{
    LibrarySelection s = Selected();
    // With no edit rows selected, the pattern goes to the bank and pattern numbers it came from, 2
    // and 7.
    auto targets = LibraryLoadPlanner::PatternDoubleClickTargets (s);
    EXPECT_EQ (targets.bank, 2);
    EXPECT_EQ (targets.pattern, 7);
    // Row 0 is a real row, not a missing one. The pattern target still ignores it until a pattern
    // edit row is set too, so the two numbers are never mixed from different sources.
    s.bankEditRow = 0;
    targets = LibraryLoadPlanner::PatternDoubleClickTargets (s);
    EXPECT_EQ (targets.bank, 2) << "one edit row alone is not a target";
    s.patternEditRow = 12;
    targets = LibraryLoadPlanner::PatternDoubleClickTargets (s);
    EXPECT_EQ (targets.bank, 0);
    EXPECT_EQ (targets.pattern, 12);
    // A bank needs only the bank edit row, so 0 is used here. Once that row is -1 again, the
    // target falls back to the source bank 2.
    EXPECT_EQ (LibraryLoadPlanner::BankDoubleClickTarget (s), 0);
    s.bankEditRow = -1;
    EXPECT_EQ (LibraryLoadPlanner::BankDoubleClickTarget (s), 2);
    EXPECT_EQ (LibraryLoadPlanner::DrumDoubleClickTarget (s), 5);
}

TEST (LibraryLoadRequestsTest, TheRequestsReachTheEditorInterfaceWhole)
{
    vexel_test::RecordingGuiInterface gui;
    const LibraryLoadPlanner plan (projects);
    LibraryRequests::Send (gui, plan.Pattern (Selected(), 3, 15));
    // A default selection has nothing to load, so the planner returns a request without a message.
    // Send must drop it, which is why three calls leave two recorded messages.
    LibraryRequests::Send (gui, plan.Bank (LibrarySelection {}, 0));
    LibraryRequests::Send (gui, LibraryRequests::AudioRender ({ "/x/Kit_A1.wav" }, 0, 0, true));
    ASSERT_EQ (gui.messages.size(), 2u);
    // The type is compared with the plain number, so renumbering the enum would fail here even if
    // both sides of the program still agreed.
    EXPECT_EQ (gui.messages[0].type, 15);
    EXPECT_EQ (gui.messages[0].ints, (std::vector<int> { 5, 3, 2, 3, 7, 15 }));
    EXPECT_TRUE (gui.messages[0].synchronous);
    EXPECT_EQ (gui.messages[1].type, 41);
    // Bank 0 and pattern 0 come first, and the true passed above arrives as the 1 at the end.
    EXPECT_EQ (gui.messages[1].ints, (std::vector<int> { 0, 0, 1 }));
    EXPECT_TRUE (gui.messages[1].synchronous);
    // The path travels beside the integers in the derived message class, so the cast shows that
    // the message arrived with its own type and not as a plain one.
    const auto* files = dynamic_cast<const NJGuiMessageWithMultipleFilename*> (gui.messages[1].message.get());
    ASSERT_NE (files, nullptr);
    EXPECT_EQ (files->GetFileNames()[0], "/x/Kit_A1.wav");
}
