/*
 * Checks the in-place label and two synthesis panels by sending them mouse events and calling
 * their callbacks directly. The fixture supplies an interface, which holds parameter values and
 * records the messages sent to it, and a preset, which stores track attributes as text. The panel
 * tests seed both before the panel reads them, act on a control, and then compare the captions or
 * sliders with what the preset and the messages hold.
 */
#include "InstrumentTestSupport.h"

#include "VXD/gui/instrument/InstrumentParameterIds.h"
#include "VXD/gui/instrument/VXDAnalogPart.h"
#include "VXD/gui/instrument/VXDLabel.h"
#include "VXD/gui/instrument/VXDPhysicalPart.h"
#include "VXD/storage/VXDPreset.h"

#include "tests/support/MouseEvents.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
namespace Ids = InstrumentParameterIds;

namespace
{
// Keeps the text of each change notice in order, so a silent cancel can be told from a notice that
// repeats the old text.
struct ChangeCounter : juce::Label::Listener
{
    void labelTextChanged (juce::Label* label) override { texts.add (label->getText()); }
    juce::StringArray texts;
};

class SynthesisPartsTest : public ::testing::Test
{
protected:
    // Declared first so that JUCE is started before the other members are built and shut down
    // after they are gone.
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::InstrumentGui gui;
    VXDPreset preset { nullptr, juce::File ("/library") };
};
} // namespace

TEST_F (SynthesisPartsTest, TheLabelEditsInPlaceKeepsOnReturnAndForgetsOnEscape)
{
    VXDLabel label ("name", "Kick 1");
    label.setSize (140, 18);
    ChangeCounter counter;
    label.addListener (&counter);
    vexel_test::MouseEvents mouse (label);

    label.mouseDoubleClick (mouse.Press (10.0f, 5.0f));
    ASSERT_TRUE (label.IsEditingInPlace());
    EXPECT_EQ (label.getText(), "") << "the label shows the editor's text only";
    EXPECT_EQ (label.GetInPlaceEditor()->getText(), "Kick 1");
    EXPECT_EQ (label.GetInPlaceEditor()->getBounds(), label.getLocalBounds());
    label.GetInPlaceEditor()->setText ("Boom");
    // Called directly, the callback needs no window or keyboard focus. Escape drops the typed
    // "Boom" and puts "Kick 1" back without a notice.
    label.textEditorEscapeKeyPressed (*label.GetInPlaceEditor());
    EXPECT_FALSE (label.IsEditingInPlace());
    EXPECT_EQ (label.getText(), "Kick 1");
    EXPECT_TRUE (counter.texts.isEmpty());

    // Return without typing still tells the listeners.
    label.mouseDoubleClick (mouse.Press (10.0f, 5.0f));
    label.textEditorReturnKeyPressed (*label.GetInPlaceEditor());
    EXPECT_EQ (counter.texts, juce::StringArray ("Kick 1"));

    // A lost focus keeps what was typed.
    label.mouseDoubleClick (mouse.Press (10.0f, 5.0f));
    label.GetInPlaceEditor()->setText ("Boom");
    label.textEditorFocusLost (*label.GetInPlaceEditor());
    EXPECT_EQ (label.getText(), "Boom");
    // One notice came from Return and one from the lost focus; the escaped edit added none.
    EXPECT_EQ (counter.texts.size(), 2);

    label.setEnabled (false);
    label.mouseDoubleClick (mouse.Press (10.0f, 5.0f));
    EXPECT_FALSE (label.IsEditingInPlace());
    // The counter was declared after the label and is destroyed before it, so it is unregistered
    // first.
    label.removeListener (&counter);
}

TEST_F (SynthesisPartsTest, CaptionsShowTheStoredNamesAndAnEmptyRenameRestoresThem)
{
    // Set before the part is built, since the casts below rely on captions that are VXDLabel
    // objects.
    gui.values[Ids::soundDesignerMode] = 1.0f;
    preset.SetTrackAttribute (2, "AssignParameter_0", "CUTOFF SWEEP", false);
    VXDAnalogPart part (&gui, &preset);
    part.SetInstrument (2);
    // Only the display changes case; the preset keeps its capitals. Slot 1 has no stored name and
    // shows its number counted from one, so index 1 gives "Parameter 2".
    EXPECT_EQ (part.GetCaption (0).getText(), "Cutoff Sweep");
    EXPECT_EQ (part.GetCaption (1).getText(), "Parameter 2");
    EXPECT_TRUE (part.GetAssignButton (3).isVisible());
    ASSERT_NE (dynamic_cast<VXDLabel*> (&part.GetCaption (0)), nullptr) << "editable in sound-designer mode";

    auto& caption = dynamic_cast<VXDLabel&> (part.GetCaption (0));
    vexel_test::MouseEvents mouse (caption);
    caption.mouseDoubleClick (mouse.Press (5.0f, 5.0f));
    caption.GetInPlaceEditor()->setText ("");
    caption.textEditorReturnKeyPressed (*caption.GetInPlaceEditor());
    EXPECT_EQ (part.GetCaption (0).getText(), "Cutoff Sweep");
    EXPECT_EQ (preset.GetTrackAttribute (2, "AssignParameter_0"), "CUTOFF SWEEP");

    caption.mouseDoubleClick (mouse.Press (5.0f, 5.0f));
    caption.GetInPlaceEditor()->setText ("low boom");
    caption.textEditorReturnKeyPressed (*caption.GetInPlaceEditor());
    // A typed name is put in title case before it is stored, whereas the seeded capitals survived
    // the empty rename untouched.
    EXPECT_EQ (preset.GetTrackAttribute (2, "AssignParameter_0"), "Low Boom");

    part.GetAssignButton (4).triggerClick();
    // triggerClick only posts the click, so the message loop has to run before the message can be
    // looked for.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    const auto assigns = gui.MessagesOf (14);
    ASSERT_EQ (assigns.size(), 1u);
    // The instrument, then the button's index counted from zero.
    EXPECT_EQ (assigns[0]->ints, (std::vector<int> { 2, 4 }));
}

TEST_F (SynthesisPartsTest, LoweringACountHidesAndForgetsTheValuesPastIt)
{
    gui.values[Ids::FirstRecordedCount (4)] = 4.0f;
    preset.SetTrackAttribute (4, "PARAM1_SAMPLE_VAL_0", "9", false);
    preset.SetTrackAttribute (4, "PARAM1_SAMPLE_VAL_2", "abc", false);
    VXDPhysicalPart part (&gui);
    part.SetInstrument (4);
    part.SetKitPreset (&preset);
    // A slider shows the stored number plus one: "9" gives 10, and "abc" reads as 0 and gives 1.
    EXPECT_EQ (part.GetValueSlider (0, 0).getValue(), 10.0);
    EXPECT_EQ (part.GetValueSlider (0, 2).getValue(), 1.0) << "not a number reads 0";
    EXPECT_EQ (preset.GetTrackAttribute (4, "PARAM1_SAMPLE_VAL_1"), "0") << "an empty value is stored as 0";
    EXPECT_TRUE (part.GetValueSlider (0, 3).isVisible());
    EXPECT_FALSE (part.GetValueSlider (0, 4).isVisible());
    EXPECT_FALSE (part.GetValueSlider (1, 0).isVisible());

    // The synchronous notice lets the part react before the next line. Going from 4 to 2 keeps
    // indices 0 and 1 and empties the attributes of 2 and 3.
    part.GetCountSlider (0).setValue (2.0, juce::sendNotificationSync);
    EXPECT_EQ (gui.GetParameter (Ids::FirstRecordedCount (4)), 2.0f);
    EXPECT_FALSE (part.GetValueSlider (0, 2).isVisible());
    EXPECT_FALSE (part.GetValueSlider (0, 3).isVisible());
    EXPECT_EQ (preset.GetTrackAttribute (4, "PARAM1_SAMPLE_VAL_2"), "");
    EXPECT_EQ (preset.GetTrackAttribute (4, "PARAM1_SAMPLE_VAL_3"), "");
    EXPECT_EQ (preset.GetTrackAttribute (4, "PARAM1_SAMPLE_VAL_0"), "9");

    // The chosen number counts from one and the stored one from zero, so 64 becomes 63, both in
    // the preset and at the end of the message.
    part.ValueChosen (0, 1, 64);
    EXPECT_EQ (preset.GetTrackAttribute (4, "PARAM1_SAMPLE_VAL_1"), "63");
    const auto values = gui.MessagesOf (29);
    ASSERT_EQ (values.size(), 1u);
    EXPECT_EQ (values[0]->ints, (std::vector<int> { 4, 0, 1, 63 }));
}
