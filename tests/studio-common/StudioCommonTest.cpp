/*
 * Checks the parts the studio programs share: the scrolling credits, the about text and panel, the
 * look and feel, message boxes and a picture panel. Time is handed in as milliseconds, so no test
 * waits for a scroll. Message boxes go to a service that records them, and drawing is judged by
 * the pixels of component snapshots. Tests that use fonts or components first create the JUCE
 * initialiser, which is then destroyed last, after everything that needs the toolkit.
 */
#include "studio-common/AboutText.h"
#include "studio-common/CreditScroll.h"
#include "studio-common/EmbeddedImage.h"
#include "studio-common/NJPanel.h"
#include "studio-common/StudioLookAndFeelBase.h"
#include "studio-common/StudioMessageBox.h"
#include "studio-common/TooltipLayout.h"
#include "studio-common/VXDAboutPanel.h"
#include "studio-common/catalogue/CommonPictures.h"

#include "platform/dialogs/DialogService.h"

#include <gtest/gtest.h>

using namespace NORVELL_STUDIO;

namespace
{
// Stands in for the dialogs: a message box is recorded and answered at once with the preset
// number, so no window opens. The file chooser and the popup menu act as if the user had dismissed
// them.
class Dialogs : public platform::DialogService
{
public:
    int ShowMessageBox (const platform::MessageBoxRequest& request) override
    {
        requests.push_back (request);
        return answer;
    }
    std::optional<juce::File> ChooseFile (const platform::FileChooserRequest&) override { return std::nullopt; }
    int ShowPopupMenu (juce::PopupMenu&, const juce::PopupMenu::Options&) override { return 0; }

    std::vector<platform::MessageBoxRequest> requests;
    int answer = 1;
};
} // namespace

TEST (CreditScrollTest, TheCreditsMoveTenPixelsASecondAndWrap)
{
    CreditScroll scroll;
    scroll.SetLayoutHeight (400);
    EXPECT_EQ (scroll.GetOffset(), 180);
    // The layout's 400 plus the 180 the offset stands at before the start.
    EXPECT_EQ (scroll.GetWrap(), 580);
    scroll.Start (232, 5000);
    EXPECT_EQ (scroll.GetOffset(), 232);
    // No time has passed since the start at 5000, so the 10 added to 232 is the fixed gap alone.
    scroll.Tick (5000);
    EXPECT_EQ (scroll.GetOffset(), 242) << "the first band starts 10 pixels below the component's height";
    scroll.Tick (6000);
    EXPECT_EQ (scroll.GetOffset(), 252) << "10 pixels a second";
    // 35 seconds on: 232 + 10 + 350 = 592, which is 12 past the wrap at 580.
    scroll.Tick (5000 + 35000);
    EXPECT_EQ (scroll.GetOffset(), (232 + 360) % 580) << "past the wrap it starts over";
    // A time before the start at 5000 leaves the last offset, 12, as it was.
    scroll.Tick (4000);
    EXPECT_EQ (scroll.GetOffset(), (232 + 360) % 580) << "before the start it stays";

    // The pulse: 1 down by 0.025 a tick, then 1 again.
    CreditScroll pulse;
    pulse.Start (100, 0);
    float last = 1.0f;
    int restarts = 0;
    // The time stays 0, so the pulse moves by calls and not by the clock. A fall from 1 in steps
    // of 0.025 takes about 40 ticks, which puts two restarts, near 40 and 80, within 100 ticks.
    for (int i = 0; i < 100; ++i)
    {
        pulse.Tick (0);
        // The pulse otherwise only falls, so a rise marks a restart.
        if (pulse.GetPulse() > last)
            ++restarts;
        last = pulse.GetPulse();
        EXPECT_GT (pulse.GetPulse(), 0.0f);
        EXPECT_LE (pulse.GetPulse(), 1.0f);
    }
    EXPECT_EQ (restarts, 2);
}

TEST (AboutTextTest, TheHeadingNamesTheProductsVersion)
{
    // The revision, date and time are passed in, which lets the whole text be compared; the bit
    // count follows the build's pointer size, 8 bytes giving 64.
    const juce::String text = AboutText::Make ("Vexel Controller Studio", "1a2b3c4", "Jan  2 2030", "10:20:30");
    EXPECT_EQ (text, "Vexel Controller Studio 1.7\nBuild 187 (rev: 1a2b3c4) " + juce::String ((int) sizeof (void*) * 8)
                         + " bit\nBuild date: Jan  2 2030 10:20:30\n");
    EXPECT_EQ (AboutText::GetRevision().length(), 7);
    EXPECT_TRUE (AboutText::GetRevision().containsOnly ("0123456789abcdef"));
}

TEST (StudioLookAndFeelBaseTest, EveryTextIsInTheEmbeddedTypefaces)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    StudioLookAndFeelBase lookAndFeel;
    ASSERT_TRUE (lookAndFeel.HasEmbeddedTypefaces());
    // The pointers are compared, not the looks: requests that differ in name and height must get
    // the same typeface object, and only the bold style another.
    const auto plain = lookAndFeel.getTypefaceForFont (juce::Font ("Some System Font", 20.0f, juce::Font::plain));
    const auto again = lookAndFeel.getTypefaceForFont (juce::Font (9.0f));
    const auto bold = lookAndFeel.getTypefaceForFont (juce::Font (12.0f, juce::Font::bold));
    EXPECT_EQ (plain.get(), again.get()) << "one sans face, whatever the font asks for";
    EXPECT_NE (plain.get(), bold.get());
    EXPECT_EQ (lookAndFeel.GetBaseFont().getHeight(), 11.0f);
    EXPECT_EQ (lookAndFeel.findColour (juce::ComboBox::outlineColourId), juce::Colour (0xff959595));
    EXPECT_EQ (lookAndFeel.findColour (juce::ComboBox::arrowColourId), juce::Colour (0xff595959));

    // Tooltips: the layout's size plus 14 by 10, on the side of the pointer away from the edge.
    const auto size = TooltipLayout::GetSize (lookAndFeel.GetBaseFont(), "Knob");
    const auto tip = lookAndFeel.getTooltipBounds ("Knob", { 100, 100 }, { 0, 0, 1000, 800 });
    // With the pointer near the top left corner the tip lies 24 to the right of it and 6 below.
    EXPECT_EQ (tip, juce::Rectangle<int> (124, 106, size.x, size.y));
    // 400 characters cannot fit on one line of 400 pixels at this font's height, so the text must
    // wrap and the tip grow taller.
    const auto longTip = TooltipLayout::GetSize (lookAndFeel.GetBaseFont(), juce::String::repeatedString ("word ", 80));
    EXPECT_LE (longTip.x, 400 + 14) << "wrapped to at most 400 pixels";
    EXPECT_GT (longTip.y, size.y);
}

TEST (StudioMessageBoxTest, ABoxWithOneOkButtonThroughTheDialogService)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    Dialogs dialogs;
    // The dialogs are declared before the scope that puts them in place, so they outlive it.
    platform::ScopedDialogService scope (dialogs);
    EXPECT_EQ (StudioMessageBox::ShowMessageBox ("Title", "Text", juce::MessageBoxIconType::InfoIcon), 1);
    ASSERT_EQ (dialogs.requests.size(), 1u);
    EXPECT_EQ (dialogs.requests[0].title, "Title");
    ASSERT_EQ (dialogs.requests[0].buttons.size(), 1u);
    EXPECT_EQ (dialogs.requests[0].buttons[0].text, "Ok");
    // An answer of 0 has to be read as a refusal.
    dialogs.answer = 0;
    EXPECT_FALSE (StudioMessageBox::AskOkCancel ("Warning", "Go?"));
    EXPECT_EQ (dialogs.requests[1].buttons.size(), 2u);
}

TEST (VXDAboutPanelTest, ThePictureTheHeadingAndTheCredits)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    const juce::Image picture = EmbeddedImage::Load (vexel_studio_resources::GetCommonPicture (vexel_studio_resources::CommonPicture::aboutPicture));
    ASSERT_EQ (picture.getWidth(), 542);
    ASSERT_EQ (picture.getHeight(), 360);
    VXDAboutPanel about (picture, AboutText::Make ("Program", "0000000", "Jan  1 2030", "00:00:00"), juce::Font (16.0f));
    EXPECT_EQ (about.getWidth(), 542) << "as large as its picture at first";
    about.setBounds (0, 0, 819, 706);
    // The picture is centred: (819 - 542) / 2 is 138, rounded down, and (706 - 360) / 2 is 173.
    EXPECT_EQ (about.GetPictureArea(), juce::Rectangle<int> (138, 173, 542, 360));
    EXPECT_EQ (about.GetCredits().getBounds(), juce::Rectangle<int> (138, 173 + 80, 500, 232));

    // Set before the panel is shown, so that a scroll begun by the showing reads this time and not
    // the system's.
    about.GetCredits().SetClock ([] { return 1000u; }); // the scroll starts at 1000 ms
    about.setVisible (true);
    EXPECT_TRUE (about.GetCredits().isVisible());
    const juce::Image shot = about.createComponentSnapshot (about.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (shot.getPixelAt (5, 5).getAlpha(), 0) << "nothing outside the picture";
    // The heading's white text within its box at (10, 75) of the picture.
    int light = 0;
    // Counts bright pixels instead of comparing glyphs: over 100 among the 252 by 44 looked at
    // show that text was drawn, whatever its exact shapes.
    for (int x = 148; x < 400; ++x)
        for (int y = 173 + 78; y < 173 + 122; ++y)
            light += shot.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
    EXPECT_GT (light, 100);

    about.GetCredits().Advance (1000u + 5000u);
    EXPECT_GT (about.GetCredits().GetScroll().GetOffset(), 232);
    about.setVisible (false);
    EXPECT_FALSE (about.GetCredits().isVisible());
}

TEST (NJPanelTest, APictureStretchedOverItsBoundsOrNothing)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    // The upper row is red and the lower blue. Stretched to 40 by 40 each row covers 20 pixels, so
    // the probes at heights 3 and 37 keep clear of the blend around the middle.
    juce::Image picture (juce::Image::ARGB, 2, 2, true);
    picture.setPixelAt (0, 0, juce::Colours::red);
    picture.setPixelAt (1, 0, juce::Colours::red);
    picture.setPixelAt (0, 1, juce::Colours::blue);
    picture.setPixelAt (1, 1, juce::Colours::blue);
    NJPanel panel;
    panel.setSize (40, 40);
    EXPECT_EQ (panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f).getPixelAt (20, 20).getAlpha(), 0);
    panel.SetImage (picture);
    const juce::Image shot = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
    EXPECT_GT (shot.getPixelAt (20, 3).getRed(), 200);
    EXPECT_GT (shot.getPixelAt (20, 37).getBlue(), 200);
}

TEST (VXDAboutPanelTest, RandomShowsTicksClicksAndSizesNeverBreakIt)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    const juce::Image picture = EmbeddedImage::Load (vexel_studio_resources::GetCommonPicture (vexel_studio_resources::CommonPicture::aboutPicture));
    VXDAboutPanel about (picture, "Heading", juce::Font (16.0f));
    // A fixed seed gives the same steps on each run, so a failure can be repeated.
    juce::Random random (771);
    juce::uint32 now = 0;
    for (int step = 0; step < 2000; ++step)
    {
        switch (random.nextInt (5))
        {
            case 0: about.setVisible (random.nextBool()); break;
            // Width and height may come out as 0, which is why the snapshot in case 3 asks for at
            // least 1 by 1.
            case 1: about.setBounds (0, 0, random.nextInt (1000), random.nextInt (800)); break;
            // The time only grows: 2000 steps of under 100000 ms stay far below the 32-bit limit.
            case 2: about.GetCredits().Advance (now += (juce::uint32) random.nextInt (100000)); break;
            case 3: about.createComponentSnapshot ({ 0, 0, juce::jmax (1, about.getWidth()), juce::jmax (1, about.getHeight()) }); break;
            default: about.GetCredits().createComponentSnapshot ({ 0, 0, 500, 232 }); break;
        }
        const int offset = about.GetCredits().GetScroll().GetOffset();
        EXPECT_GE (offset, 0);
        // A loose ceiling: an offset above the wrap passes as long as it stays within the credits'
        // height plus 10000, so only a runaway offset fails.
        EXPECT_LE (offset, juce::jmax (about.GetCredits().GetScroll().GetWrap(), about.GetCredits().getHeight() + 10000));
    }
}
