/*
 * Tests the clickable controller picture and the rules for how its buttons look. The fixture owns
 * a visible picker and a listener; a click goes straight to a button's mouse handlers, and the
 * message queue is then pumped so that the broadcast arrives before a test reads it. Buttons are
 * reached in two ways, by item id or by position in creation order, and the two numbers differ.
 * The look rules are tested on their own as a table, while painting is tested by comparing pixels
 * of snapshots.
 */
#include "MiniTestSupport.h"

#include "vexelmini-studio/PickerButtonLook.h"
#include "vexelmini-studio/VexelMiniCtrlPickerComponent.h"
#include "vexelmini-studio/VexelMiniItems.h"

#include "tests/support/MouseEvents.h"

#include <gtest/gtest.h>

using namespace NORVELL_MINI;

namespace
{
// Keeps the broadcasts in order of arrival, repeats included, so tests can check both the last one
// and the total.
class Messages : public juce::ActionListener
{
public:
    void actionListenerCallback (const juce::String& message) override { seen.add (message); }
    juce::StringArray seen;
};

class PickerTest : public ::testing::Test
{
protected:
    PickerTest()
    {
        picker.addActionListener (&messages);
        picker.setVisible (true);
    }
    // Members are destroyed in reverse order, so messages goes before picker; the listener has to
    // be taken off here, while both still exist.
    ~PickerTest() override { picker.removeActionListener (&messages); }

    /** A click in the middle of item `id`'s button, delivered as the toolkit delivers it. */
    void Click (int id)
    {
        auto* button = picker.FindButton (id);
        // A fatal assertion in a helper leaves only the helper: after a missing button, the
        // calling test goes on to its next check.
        ASSERT_NE (button, nullptr) << id;
        vexel_test::MouseEvents mouse (*button);
        const auto centre = button->getLocalBounds().getCentre().toFloat();
        juce::Component& target = *button; // the toolkit calls the handlers through the component
        target.mouseDown (mouse.Press (centre.x, centre.y));
        target.mouseUp (mouse.Release (centre.x, centre.y));
        // JUCE posts action messages instead of calling listeners at once, so without pumping the
        // click's message would not be in seen yet.
        mini_test::PumpMessages();
    }

    // Comes first so that the toolkit is running before the picker is built and is shut down only
    // after the picker is gone.
    juce::ScopedJuceInitialiser_GUI toolkit;
    VexelMiniCtrlPickerComponent picker;
    Messages messages;
};
} // namespace

TEST_F (PickerTest, ItHasTheSizeOfItsPictureAndOneButtonPerChoosableItem)
{
    EXPECT_EQ (picker.getWidth(), 1020);
    EXPECT_EQ (picker.getHeight(), 617);
    EXPECT_EQ (picker.GetButtonCount(), 58);
    for (int id = 0; id < VexelMiniItems::itemCount; ++id)
    {
        // The ids without a button. Of ids 0 to 67, six (41 to 46) and four (55 to 58) drop out,
        // which leaves the 58 buttons counted above.
        const bool none = (id >= 41 && id <= 46) || (id >= 55 && id <= 58) || id >= 68;
        EXPECT_EQ (picker.FindButton (id) == nullptr, none) << id;
    }
    const struct
    {
        int id;
        juce::Rectangle<int> bounds;
    } boxes[] = { { 59, { 314, 120, 204, 130 } }, { 0, { 66, 390, 40, 51 } }, { 15, { 912, 390, 40, 51 } },
                  { 67, { 864, 464, 87, 87 } },   { 54, { 707, 125, 114, 114 } }, { 26, { 214, 56, 64, 51 } } };
    for (const auto& box : boxes)
        EXPECT_EQ (picker.FindButton (box.id)->getBounds(), box.bounds) << box.id;
    EXPECT_EQ (picker.GetButton (0)->GetItemId(), 59) << "the touch pad is made first";
    EXPECT_EQ (picker.GetButton (1)->GetItemId(), 20);
}

TEST_F (PickerTest, AClickSelectsItsButtonAloneAndBroadcastsTheIdPlusOne)
{
    const std::pair<int, const char*> clicks[] = { { 0, "1" }, { 59, "60" }, { 67, "68" }, { 15, "16" }, { 26, "27" } };
    for (const auto& [id, message] : clicks)
    {
        Click (id);
        EXPECT_EQ (messages.seen.strings.getLast(), message) << id;
        // Comparing every button's state with "is this the clicked id" also proves that the button
        // selected by the click before has been released.
        for (int i = 0; i < picker.GetButtonCount(); ++i)
            EXPECT_EQ (picker.GetButton (i)->getToggleState(), picker.GetButton (i)->GetItemId() == id) << id;
        EXPECT_EQ (picker.GetLastClicked(), picker.FindButton (id));
    }
    // The selected button again: the message again, still selected.
    Click (15);
    // Five clicks in the table plus this repeat make six messages; a picker that ignored a click
    // on its selected button would stop at five.
    EXPECT_EQ (messages.seen.size(), 6);
    EXPECT_EQ (messages.seen[5], "16");
    EXPECT_TRUE (picker.FindButton (15)->getToggleState());
}

TEST (PickerButtonLookTest, StatesAndFillsFollowTheTable)
{
    using L = PickerButtonLook;
    using K = L::Kind;
    // Pressed wins over hover: with down set, the unselected rows give the same state whether over
    // is true or false. The plain column serves the plain and path kinds, the round column the
    // knobs.
    const struct
    {
        bool selected, down, over;
        L::State state;
        juce::uint32 plain, round;
        bool marks;
    } rows[] = {
        { false, false, false, L::idle, 0x00000000, 0x00000000, false },
        { false, false, true, L::hover, 0x20ffffff, 0x20ffffff, true },
        { false, true, true, L::pressed, 0x40ffffff, 0x40ffffff, false },
        { false, true, false, L::pressed, 0x40ffffff, 0x40ffffff, false },
        { true, false, false, L::selected, 0x60ff8080, 0x80ff8080, false },
        { true, false, true, L::selectedHover, 0x40ff8080, 0x40ff8080, true },
        { true, true, false, L::selectedPressed, 0x40ff8080, 0x40ff8080, false },
    };
    for (const auto& row : rows)
    {
        const auto state = L::StateOf (row.selected, row.down, row.over);
        EXPECT_EQ (state, row.state);
        // Idle masks the expected colour to fully transparent; for other states the table value
        // passes unchanged. Selected, for example, expects 0x60ff8080 here and the denser
        // 0x80ff8080 on a knob.
        EXPECT_EQ (L::FillOf (K::plain, state).getARGB(), row.plain & (state == L::idle ? 0 : 0xffffffff));
        EXPECT_EQ (L::FillOf (K::knob, state).getARGB(), row.round & (state == L::idle ? 0 : 0xffffffff));
        EXPECT_EQ (L::FillOf (K::path, state).getARGB(), row.plain & (state == L::idle ? 0 : 0xffffffff));
        EXPECT_EQ (L::ShowsMarks (state), row.marks);
    }
    // Set A's top-left bracket reaches a pixel further than set B's.
    const auto a = L::Brackets (40, 51, true), b = L::Brackets (40, 51, false);
    EXPECT_FLOAT_EQ (a[0].getBounds().getRight(), 13.0f);
    EXPECT_FLOAT_EQ (b[0].getBounds().getRight(), 12.0f);
    EXPECT_FLOAT_EQ (b[3].getBounds().getBottom(), 50.0f);
    for (const int id : { 26, 30, 31, 32, 33, 34, 35, 38, 39, 40 })
    {
        EXPECT_FALSE (L::Outline (id).isEmpty()) << id;
        for (const auto& mark : L::PathMarks (id))
            EXPECT_FALSE (mark.isEmpty()) << id;
    }
    EXPECT_TRUE (L::Outline (0).isEmpty());
    EXPECT_FLOAT_EQ (L::Outline (26).getBounds().getRight(), 62.0f) << "play points right";
}

TEST_F (PickerTest, PaintingShowsThePictureAndTheSelectedButtonInPink)
{
    // Taken before the click as the baseline. The sampled point is the middle of item 0's button:
    // 66 + 40 / 2 = 86 and 390 + 51 / 2 = 415, rounded down.
    const auto idle = picker.createComponentSnapshot ({ 0, 0, 1020, 617 });
    const juce::Colour before = idle.getPixelAt (86, 415);
    Click (0);
    const auto shot = picker.createComponentSnapshot ({ 0, 0, 1020, 617 });
    const juce::Colour after = shot.getPixelAt (86, 415);
    EXPECT_GT (after.getRed(), before.getRed()) << "the pink fill lies over Seq1";
    EXPECT_EQ (shot.getPixelAt (500, 600), idle.getPixelAt (500, 600)) << "elsewhere the picture is unchanged";
    EXPECT_GT (idle.getPixelAt (500, 300).getAlpha(), 0) << "the background picture is painted";
}

TEST_F (PickerTest, RandomClicksHoversAndSnapshotsNeverBreakIt)
{
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    juce::Random random (1045);
    for (int step = 0; step < 3000; ++step)
    {
        // Held as a Component because juce::Button declares its mouse handlers protected, while
        // they are public in the base class.
        juce::Component* button = picker.GetButton (random.nextInt (picker.GetButtonCount()));
        vexel_test::MouseEvents mouse (*button);
        const float x = (float) random.nextInt (button->getWidth()), y = (float) random.nextInt (button->getHeight());
        switch (random.nextInt (4))
        {
            case 0:
                // Press and release stay in one step, so no button is left held down when the next
                // step picks another. Enter and exit, in contrast, come unpaired and in any order.
                button->mouseDown (mouse.Press (x, y));
                button->mouseUp (mouse.Release (x, y));
                break;
            case 1: button->mouseEnter (mouse.Hover (x, y)); break;
            case 2: button->mouseExit (mouse.Hover (x, y)); break;
            // The area stays inside the picture: at most 899 + 120 = 1019 of 1020 across and 499 +
            // 117 = 616 of 617 down.
            default: picker.createComponentSnapshot ({ random.nextInt (900), random.nextInt (500), 120, 117 }); break;
        }
        if (step % 200 == 0)
            mini_test::PumpMessages();
    }
    mini_test::PumpMessages();
    int selected = 0;
    for (int i = 0; i < picker.GetButtonCount(); ++i)
        selected += picker.GetButton (i)->getToggleState() ? 1 : 0;
    // Selection is exclusive, so after any mix of clicks at most one button may be on.
    EXPECT_LE (selected, 1);
}
