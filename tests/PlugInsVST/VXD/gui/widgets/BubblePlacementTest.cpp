/*
 * Checks where a bubble is put beside its target and how its value text reads. Place compares the
 * free room around the target within the editor and returns bounds, body, arrow side and arrow
 * tip; ContentBox then works on that result. Both steps are plain arithmetic, so the tests need no
 * toolkit set-up and share nothing but two constants.
 */
#include "VXD/gui/widgets/BubblePlacement.h"
#include "VXD/gui/widgets/BubbleValueText.h"

#include <gtest/gtest.h>

#include <limits>

using namespace NORVELL_VEXEL;

namespace
{
const juce::Point<int> learnContent { 180, 100 };
const juce::Rectangle<int> editor { 0, 0, 920, 710 };
} // namespace

TEST (BubblePlacement, ALearnBubbleIs210By130WithA200By130BodyAndTheArrowAtTheTarget)
{
    // The bubble adds 30 to the content each way, so 180 x 100 becomes 210 x 130. It starts at the
    // knob's right edge, 100 + 40 = 140, and is centred on y 320, so its top is 320 - 65 = 255.
    // The arrow takes the first 10 pixels of the width.
    const juce::Rectangle<int> knob (100, 300, 40, 40); // more room on the right
    const auto r = BubblePlacement::Place (knob, editor, learnContent, BubblePlacement::sides);
    EXPECT_EQ (r.bounds, juce::Rectangle<int> (140, 255, 210, 130));
    EXPECT_EQ (r.arrowSide, BubblePlacement::arrowOnLeft);
    EXPECT_EQ (r.body, juce::Rectangle<int> (10, 0, 200, 130));
    EXPECT_EQ (r.arrowTip, juce::Point<float> (2.0f, 65.0f));
    const auto box = BubblePlacement::ContentBox (r, learnContent);
    EXPECT_EQ (box, juce::Rectangle<int> (10, 15, 180, 100));
    EXPECT_EQ (box.reduced (3).getWidth(), 174);
    EXPECT_EQ (box.reduced (3).getHeight(), 94);
}

TEST (BubblePlacement, SidesOnlyBubblesGoWhereThereIsMoreRoomAndRightOnATie)
{
    // Room is measured from the target's edges: the third target leaves 440 on the left and 920 -
    // 480 = 440 on the right, and the tie goes right. On the left the bubble ends at the target,
    // 800 - 210 = 590.
    const struct
    {
        const char* what;
        juce::Rectangle<int> target;
        int side;
        int x;
    } cases[] = {
        { "more room on the right", { 100, 300, 40, 40 }, BubblePlacement::arrowOnLeft, 140 },
        { "more room on the left", { 800, 300, 40, 40 }, BubblePlacement::arrowOnRight, 590 },
        { "the same room both ways", { 440, 300, 40, 40 }, BubblePlacement::arrowOnLeft, 480 },
        { "a wide target cannot use above or below", { 0, 300, 600, 20 }, BubblePlacement::arrowOnLeft, 600 },
    };
    for (const auto& c : cases)
    {
        const auto r = BubblePlacement::Place (c.target, editor, learnContent, BubblePlacement::sides);
        EXPECT_EQ (r.arrowSide, c.side) << c.what;
        EXPECT_EQ (r.bounds.getX(), c.x) << c.what;
        EXPECT_EQ (r.bounds.getCentreY(), c.target.getCentreY()) << c.what;
    }
}

TEST (BubblePlacement, ABubbleStaysCentredOnItsTargetEvenPastTheEditorsEdge)
{
    // The target's centre is y 15, so the top is 15 - 65 = -50; nothing pulls it back into the
    // editor.
    const auto r = BubblePlacement::Place ({ 20, 0, 30, 30 }, editor, learnContent, BubblePlacement::sides);
    EXPECT_EQ (r.bounds, juce::Rectangle<int> (50, -50, 210, 130));
}

TEST (BubblePlacement, AnyPlacementPrefersAboveAndBelowAndTurnsWideAndTallTargets)
{
    const juce::Point<int> small { 60, 20 }; // a 90 x 50 bubble, arrow 10
    const struct
    {
        const char* what;
        juce::Rectangle<int> target;
        int side;
        juce::Rectangle<int> bounds;
    } cases[] = {
        { "above wins when it has the most room", { 400, 600, 40, 40 }, BubblePlacement::arrowAtBottom, { 375, 550, 90, 50 } },
        { "below when there is more room below", { 400, 50, 40, 40 }, BubblePlacement::arrowOnTop, { 375, 90, 90, 50 } },
        { "a tall target near the top and bottom goes to a side", { 400, 10, 10, 690 }, BubblePlacement::arrowOnLeft,
          { 410, 330, 90, 50 } },
    };
    // The first target has 600 above and 70 below, so the bubble sits at 600 - 50 = 550. The tall
    // one leaves 10 above and below but 510 on its right, so it goes there.
    for (const auto& c : cases)
    {
        const auto r = BubblePlacement::Place (c.target, editor, small, BubblePlacement::anySide);
        EXPECT_EQ (r.arrowSide, c.side) << c.what;
        EXPECT_EQ (r.bounds, c.bounds) << c.what;
    }
}

TEST (BubbleValueText, DisplayValuesReadInTheirUnits)
{
    // Whole-number units cut towards zero: -6.7 reads -6 and 120.9 reads 120. Values too large for
    // an int stop at its maximum and NaN reads 0, because converting either directly is undefined
    // in C++. Units without a format give two spaces.
    const struct
    {
        float value;
        int unit;
        const char* text;
    } cases[] = {
        { -6.7f, 0, "-6 db" },       { 0.25f, 1, "0.25" },       { 120.9f, 2, "120 bpm" },   { 0.0f, 3, "Stopped" },
        { 1.0f, 3, "Tempo" },        { 1.5f, 3, "Tempo * 1" },    { 2.0f, 3, "Tempo * 2" },   { -2.0f, 3, "Tempo / 2" },
        { 12.0f, 5, "12 ms" },       { 3.0f, 6, "+3 semitone" }, { -4.0f, 6, "-4 semitone" }, { 0.0f, 6, "+0 semitone" },
        { 75.0f, 11, "75%" },        { 90.0f, 12, "90 deg" },     { 1.0f, 7, "  " },          { 1.0f, -1, "  " },
        { 3e20f, 0, "2147483647 db" }, { std::numeric_limits<float>::quiet_NaN(), 2, "0 bpm" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (BubbleValueText::FormatValue (c.value, c.unit), c.text) << c.value << " unit " << c.unit;
    EXPECT_EQ (BubbleValueText::Compose ("Tempo", "120 bpm"), "Tempo \n120 bpm");
}
