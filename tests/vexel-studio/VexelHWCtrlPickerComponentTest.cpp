/*
 * Puts one picker component through synthetic clicks and direct calls, then checks what it reports
 * to its listener, which buttons are lit and which pixels it paints. The fixture gives each test a
 * fresh 600 by 458 picker wired to a recorder; clicks go in through ClickAt, reports come out in
 * the recorder, and IsOn reads the toggle states back. Painting is checked on offscreen images, so
 * no window is opened. The last test mixes the same calls at random with a fixed seed.
 */
#include "vexel-studio/ControlKind.h"
#include "vexel-studio/PadCalibSteps.h"
#include "vexel-studio/PickerButtonLook.h"
#include "vexel-studio/VexelHWCtrlPickerComponent.h"

#include "tests/support/MouseEvents.h"

#include <gtest/gtest.h>

using namespace NORVELL_STUDIO;

namespace
{
// Keeps the reports in order as (index, kind). SelectControl and IsOn take the kind first, so the
// two numbers swap places between a call and a record.
class Recorder : public GUIControlListener
{
public:
    void ControlSelected (int index, int kind) override { seen.push_back ({ index, kind }); }
    std::vector<std::pair<int, int>> seen;
};

// Compares red, green and blue only; alpha is ignored and has to be checked separately.
bool Near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

class PickerTest : public ::testing::Test
{
protected:
    PickerTest()
    {
        picker.SetListener (&recorder);
        picker.setSize (600, 458);
        // A JUCE component starts out invisible, and getComponentAt finds nothing in an invisible
        // one, so ClickAt depends on this.
        picker.setVisible (true);
    }

    /** A click at a point of the picture, on whichever button lies on top there. */
    void ClickAt (int x, int y)
    {
        // Gives the picker itself where no child takes the point. A failed assertion below leaves
        // only this helper, not the test that called it.
        auto* target = picker.getComponentAt (x, y);
        ASSERT_NE (target, nullptr);
        // The handlers expect coordinates relative to the button, not to the picture.
        const auto local = target->getLocalPoint (&picker, juce::Point<int> (x, y)).toFloat();
        vexel_test::MouseEvents mouse (*target);
        target->mouseDown (mouse.Press (local.x, local.y));
        target->mouseUp (mouse.Release (local.x, local.y));
    }

    // The index counts only for switches, knobs and pads; any other kind reads the single touch
    // pad.
    bool IsOn (int kind, int index)
    {
        switch (kind)
        {
            case switchKind: return picker.GetSwitchButton (index)->getToggleState();
            case knobKind: return picker.GetKnobButton (index)->getToggleState();
            case padKind: return picker.GetPadButton (index)->getToggleState();
            default: return picker.GetTouchPadButton().getToggleState();
        }
    }

    juce::ScopedJuceInitialiser_GUI toolkit;
    VexelHWCtrlPickerComponent picker;
    Recorder recorder;
};
} // namespace

TEST_F (PickerTest, ClicksReportTheControlUnderThem)
{
    struct Case
    {
        const char* what;
        int x, y;
        int index, kind;
    };
    const Case cases[] = {
        { "a step key", 60, 35, 0, switchKind },
        { "the ring's ninth key", 491, 206, 24, switchKind },
        { "the touch pad", 100, 140, 9, touchPadKind },
        { "the jog wheel's push, never its turn", 492, 147, 53, switchKind },
        { "the loop knob's push", 375, 80, 54, switchKind },
        { "pad 8", 520, 375, 7, padKind },
        { "track 6, knob 2", 395, 292, 16, knobKind },
        { "the tempo knob", 213, 80, 35, knobKind },
        { "Mute", 130, 212, 40, switchKind },
    };
    for (const auto& c : cases)
    {
        // Emptied for each case, so the size check demands exactly one report for a press and
        // release together.
        recorder.seen.clear();
        ClickAt (c.x, c.y);
        ASSERT_EQ (recorder.seen.size(), 1u) << c.what;
        EXPECT_EQ (recorder.seen[0], std::make_pair (c.index, c.kind)) << c.what;
    }
    // Mute, switch 40, was the last case clicked. A click only reports; lighting a button takes a
    // SelectControl call.
    EXPECT_FALSE (IsOn (switchKind, 40)) << "a click turns nothing on by itself";
}

TEST_F (PickerTest, SelectedControlsFollowTheirRadioGroups)
{
    // Knobs, pads and the touch pad put each other out, and switches 39 and 40 do so between
    // themselves. Hence knob 5 survives both switches but not knob 7, and 39 survives everything
    // after it.
    picker.SelectControl (knobKind, 5);
    picker.SelectControl (switchKind, 40);
    EXPECT_TRUE (IsOn (knobKind, 5));
    EXPECT_TRUE (IsOn (switchKind, 40));
    picker.SelectControl (switchKind, 39);
    EXPECT_FALSE (IsOn (switchKind, 40));
    EXPECT_TRUE (IsOn (switchKind, 39));
    EXPECT_TRUE (IsOn (knobKind, 5));
    picker.SelectControl (knobKind, 7);
    EXPECT_FALSE (IsOn (knobKind, 5));
    EXPECT_TRUE (IsOn (switchKind, 39));
    picker.SelectControl (switchKind, 41);
    picker.SelectControl (padKind, 2);
    EXPECT_TRUE (IsOn (switchKind, 41)) << "an effect switch stays lit beside the selected control";
    EXPECT_TRUE (IsOn (switchKind, 39));
    EXPECT_FALSE (IsOn (knobKind, 7));
    // The touch pad lights whatever index comes with it, even 123.
    picker.SelectControl (touchPadKind, 123);
    EXPECT_TRUE (IsOn (touchPadKind, 0));
    EXPECT_FALSE (IsOn (padKind, 2));
    picker.SelectControl (5, 0); // no such kind
    EXPECT_TRUE (IsOn (touchPadKind, 0));
}

TEST_F (PickerTest, ButtonsPaintTheirStatesOverThePicture)
{
    struct Case
    {
        bool on, over, down;
        juce::uint32 fill;
        bool brackets;
    };
    // Brackets need the mouse over a button that is not pressed. A lit button has one touched fill
    // for hovering and pressing, while an unlit one has two different fills.
    const Case cases[] = {
        { false, false, false, 0, false },
        { false, true, false, PickerButtonLook::overFill, true },
        { false, true, true, PickerButtonLook::downFill, false },
        { true, false, false, PickerButtonLook::onFill, false },
        { true, true, false, PickerButtonLook::onTouchedFill, true },
        { true, false, true, PickerButtonLook::onTouchedFill, false },
    };
    const auto brackets = PickerButtonLook::MakeBrackets (40, 30);
    for (const auto& c : cases)
    {
        // Cleared to transparent, so the alpha read back is what Draw itself put there.
        juce::Image image (juce::Image::ARGB, 40, 30, true);
        {
            // The inner scope ends the Graphics before any pixel is read, so its drawing is
            // finished by then.
            juce::Graphics g (image);
            PickerButtonLook::Draw (g, 40, 30, brackets, c.on, c.over, c.down);
        }
        const juce::Colour middle = image.getPixelAt (20, 15);
        EXPECT_NEAR (middle.getAlpha(), juce::Colour (c.fill).getAlpha(), 1) << c.on << c.over << c.down;
        if (c.fill != 0)
        {
            // Wider tolerance, because ARGB images store premultiplied colour and a translucent
            // fill comes back slightly rounded.
            EXPECT_TRUE (Near (middle, juce::Colour (c.fill), 4)) << c.on << c.over << c.down;
        }
        // The top left bracket's corner is dark under the mouse, else only the fill.
        const juce::Colour corner = image.getPixelAt (0, 0);
        EXPECT_EQ (corner.getAlpha() > 200 && corner.getBrightness() < 0.2f, c.brackets) << c.on << c.over << c.down;
    }
    // 12 by 9 is three tenths of the 40 by 30 button in each direction.
    const auto corner = brackets[0].getBounds();
    EXPECT_EQ (corner, juce::Rectangle<float> (0.0f, 0.0f, 12.0f, 9.0f));
}

TEST_F (PickerTest, TheCalibrationShowsOnThePads)
{
    // Pads count from zero: with pad 3 in hand, pad 2 before it already shows as calibrated.
    picker.ShowCalibrationStep (3, 0);
    EXPECT_EQ (picker.GetPadButton (2)->GetCalibrationState(), VXDPadButton::calibrated);
    EXPECT_EQ (picker.GetPadButton (3)->GetCalibrationState(), 0);
    auto& steps = picker.GetCalibrationSteps();
    EXPECT_TRUE (steps.isVisible());
    // The strip starts at the pad's left edge and is as wide as the pad. Its top, 458 - 45 = 413,
    // is the base of the pixel rows checked below.
    EXPECT_EQ (steps.getBounds(), juce::Rectangle<int> (247, 458 - 45, 45, 10));

    const juce::Image shot = picker.createComponentSnapshot (picker.getLocalBounds(), true, 1.0f);
    EXPECT_TRUE (Near (shot.getPixelAt (183 + 22, 355 + 22), juce::Colour (VXDPadButton::calibratedColour))) << "pad 3 green";
    EXPECT_TRUE (Near (shot.getPixelAt (247 + 22, 355 + 22), juce::Colour (VXDPadButton::stepColour))) << "pad 4 orange";
    // The first square at full size, orange; the other two dark and inset.
    EXPECT_TRUE (Near (shot.getPixelAt (247 + 6 + 4, 413 + 5), juce::Colour (PadCalibSteps::currentColour)));
    EXPECT_TRUE (Near (shot.getPixelAt (247 + 6, 413 + 1), juce::Colours::black)) << "outlined at full size";
    EXPECT_TRUE (Near (shot.getPixelAt (247 + 18 + 4, 413 + 4), juce::Colour (PadCalibSteps::emptyColour)));

    // At step 2 the first square is done and the third, at offset 30, is the current one.
    picker.ShowCalibrationStep (3, 2);
    const juce::Image later = picker.createComponentSnapshot (picker.getLocalBounds(), true, 1.0f);
    EXPECT_TRUE (Near (later.getPixelAt (247 + 6 + 4, 413 + 4), juce::Colour (PadCalibSteps::doneColour)));
    EXPECT_TRUE (Near (later.getPixelAt (247 + 30 + 4, 413 + 4), juce::Colour (PadCalibSteps::currentColour)));

    picker.MarkPadsCalibrated();
    EXPECT_FALSE (steps.isVisible());
    // Includes the pads after the third, which never had a step of their own.
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ (picker.GetPadButton (p)->GetCalibrationState(), VXDPadButton::calibrated);
    picker.EndCalibration();
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ (picker.GetPadButton (p)->GetCalibrationState(), VXDPadButton::normal);
    const juce::Image after = picker.createComponentSnapshot (picker.getLocalBounds(), true, 1.0f);
    // Here the large tolerance makes the check stricter: the pixel must be well away from orange.
    EXPECT_FALSE (Near (after.getPixelAt (247 + 22, 355 + 22), juce::Colour (VXDPadButton::stepColour), 20));
}

TEST (PadCalibStepsTest, SquaresOfAPadWideStrip)
{
    // Three squares of 8 with gaps of 4 take 32 of the 45 pixels; half of the remaining 13,
    // rounded down, gives the first x of 6, and the next follow 12 apart.
    const auto squares = PadCalibSteps::Layout (45, 10);
    EXPECT_EQ (squares.size, 8);
    EXPECT_EQ (squares.x, (std::array<int, 3> { 6, 18, 30 }));
    EXPECT_EQ (PadCalibSteps::Layout (100, 30).size, 24);
}

TEST_F (PickerTest, RandomClicksAndCallsNeverBreakIt)
{
    // The fixed seed repeats the same sequence in every run, so a failure can be reproduced.
    juce::Random random (4477);
    for (int i = 0; i < 3000; ++i)
    {
        switch (random.nextInt (5))
        {
            // Stays within 0 to 599 and 0 to 457, inside the picker, as ClickAt needs a component
            // under the point.
            case 0: ClickAt (random.nextInt (600), random.nextInt (458)); break;
            // Kinds run from -1 to 4 and indices from -2 to 57, so values outside the valid kinds
            // and negative indices are tried too.
            case 1: picker.SelectControl (random.nextInt (6) - 1, random.nextInt (60) - 2); break;
            case 2: picker.ShowCalibrationStep (random.nextInt (10) - 1, random.nextInt (3)); break;
            case 3: random.nextBool() ? picker.EndCalibration() : picker.MarkPadsCalibrated(); break;
            // The area reaches at most 499 + 100 = 599 and 399 + 58 = 457, so it never leaves the
            // picture.
            default: picker.createComponentSnapshot ({ random.nextInt (500), random.nextInt (400), 100, 58 }); break;
        }
    }
    for (const auto& [index, kind] : recorder.seen)
    {
        EXPECT_GE (kind, 0);
        EXPECT_LE (kind, 3);
    }
}
