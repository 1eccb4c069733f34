/*
 * Fixes the rules of drag and drop between buttons. A kind turns into a description text that
 * travels with the drag and is turned back into a kind at the target, and the modifier keys choose
 * between copy and swap. DropRule then compares source and target by kind, value and row.
 */
#include "VXD/gui/widgets/DragKinds.h"
#include "VXD/gui/widgets/DropRule.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

TEST (DragKinds, EachKindHasItsDescriptionAndNoOtherTextNamesAKind)
{
    // Indexed by kind number. The loop runs up to kindCount, so a new kind needs its text here at
    // the matching position.
    const char* const descriptions[] = { "PatternButton", "BankButton", "InstrButton", "SeqPosButton",
                                         "FxPosButton",   "TrackPosButton", "StepButton" };
    for (int kind = 0; kind < DragKinds::kindCount; ++kind)
    {
        EXPECT_EQ (DragKinds::GetDescription (kind), descriptions[kind]);
        EXPECT_EQ (DragKinds::GetDragKindFromDescription (descriptions[kind]), kind);
    }
    // The match is exact: a change of case, a trailing space or a shortened text gives -1.
    for (const char* other : { "", "patternbutton", "PatternButton ", "Pattern", "x" })
        EXPECT_EQ (DragKinds::GetDragKindFromDescription (other), -1) << other;
    EXPECT_EQ (DragKinds::GetDescription (7), "");
    EXPECT_EQ (DragKinds::GetDescription (-1), "");
}

TEST (DragKinds, CtrlSwapsAndEverythingElseCopies)
{
    using M = juce::ModifierKeys;
    EXPECT_EQ (DragKinds::GetDragActionFromModifiers (M (M::ctrlModifier | M::leftButtonModifier)), DragKinds::swap);
    EXPECT_EQ (DragKinds::GetDragActionFromModifiers (M (M::leftButtonModifier)), DragKinds::copy);
    EXPECT_EQ (DragKinds::GetDragActionFromModifiers (M (M::shiftModifier | M::altModifier)), DragKinds::copy);
}

TEST (DropRule, OnlyAnotherItemOfTheSameKindInTheSameRowIsTaken)
{
    juce::Component row, otherRow;
    // Values are compared by their low byte, so source 5 + 256 = 261 counts as 5 and is refused as
    // the target itself. The row is compared by address, which is why two empty components are
    // enough.
    const DropRule::Party target { "PatternButton", 5, &row };
    const struct
    {
        const char* what;
        DropRule::Party source;
        bool accepted;
    } cases[] = {
        { "pattern 3 onto pattern 5 of the row", { "PatternButton", 3, &row }, true },
        { "onto itself", { "PatternButton", 5, &row }, false },
        { "values compared as bytes", { "PatternButton", 5 + 256, &row }, false },
        { "another row", { "PatternButton", 3, &otherRow }, false },
        { "a bank button", { "BankButton", 3, &row }, false },
        { "no row at all", { "PatternButton", 3, nullptr }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (DropRule::Accepts (&c.source, target), c.accepted) << c.what;
    EXPECT_FALSE (DropRule::Accepts (nullptr, target)) << "a source of another class";
    const DropRule::Party noKind { "", 5, &row };
    const DropRule::Party source { "", 3, &row };
    EXPECT_FALSE (DropRule::Accepts (&source, noKind)) << "a button without a kind takes nothing";
}
