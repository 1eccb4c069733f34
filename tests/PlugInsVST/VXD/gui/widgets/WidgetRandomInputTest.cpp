// Each widget under a few thousand random presses, drags, releases, wheel
// turns, echoes, messages and drops: nothing may crash, assert or loop.

#include "VXD/gui/widgets/HackedTextEditor1.h"
#include "VXD/gui/widgets/NJBKnob.h"
#include "VXD/gui/widgets/NJBubbleMidiSettings.h"
#include "VXD/gui/widgets/NJBubbleParamComponent.h"
#include "VXD/gui/widgets/NJBubbleStringComponent.h"
#include "VXD/gui/widgets/NJPanel.h"
#include "VXD/gui/widgets/VXDBKnob.h"
#include "VXD/gui/widgets/VXDCloseButton.h"
#include "VXD/gui/widgets/VXDEncoder.h"
#include "VXD/gui/widgets/VXDFxDryWetSlider.h"
#include "VXD/gui/widgets/VXDLcdTextButton.h"
#include "VXD/gui/widgets/VXDMixerKnob.h"
#include "VXD/gui/widgets/VXDMixerVolumeSlider.h"
#include "VXD/gui/widgets/VXDMuteSoloButtonHandler.h"
#include "VXD/gui/widgets/VXDPatternRecallDraggableImageButton.h"
#include "VXD/gui/widgets/VXDWheelEncoder.h"

#include "VXD/commands/NJParameterMessenger.h"
#include "VXD/gui/shell/ImageRegistry.h"
#include "VXD/parameters/ParameterId.h"
#include "controller/NorvellMidiManager.h"

#include "tests/support/MouseEvents.h"
#include "tests/support/RecordingGuiInterface.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace NORVELL_VEXEL;
using vexel_test::MouseEvents;

namespace
{
// One action is drawn per step from twelve equal numbers, so each number comes up about 250 times
// for a widget.
constexpr int steps = 3000;
// The parameter most subjects are built on, and the one the test gives a name and a text. Some
// actions move a widget to a neighbouring id or to -1, so an echo of this id may also meet a
// widget that has left it.
constexpr int ownId = 191;
constexpr int motionId = 3187;
constexpr int captionId = 3830;

/** What the widgets live in: the editor interface, a row for them and a dialog service that answers menus at random. */
struct Bench
{
    // Hands the bench's own manager to the interface, so that what a widget starts through the
    // interface and what the test sends with LearnController or LearnNote meet in one object.
    struct ManagedGui : vexel_test::RecordingGuiInterface
    {
        explicit ManagedGui (NorvellMidiManager& m) { midiManager = &m; }
    };

    // The order of these members matters. The interface takes the manager's address, so the
    // manager comes first, and destruction runs backwards: the drop sources go before the row they
    // sit in and before the interface they point to.
    NorvellMidiManager manager;
    ManagedGui gui { manager };
    juce::Component row;
    vexel_test::ScriptedDialogService dialogs;
    platform::ScopedDialogService inUse { dialogs };
    std::vector<std::unique_ptr<juce::Component>> others; // more of the same row, as drop sources
};

// One row of the test table: how to build a widget and what can be done to it. It holds functions
// and no widget, because the table is built before any fixture has started JUCE.
struct Subject
{
    const char* name;
    // Runs inside the test with that test's bench, whose interface must outlive the result. It may
    // also put further components into the bench.
    std::function<std::unique_ptr<juce::Component> (Bench&)> make;
    /** A widget's own actions beyond the mouse and the echoes; may be empty. */
    std::function<void (juce::Component&, Bench&, juce::Random&)> act;
    /** The toolkit's text field opens its own menu on a right-click, which needs a display. */
    bool rightClicks = true;
};

SwitchButtonPictures Pictures() { return vexel_test::EightStatePictures (30, 24, true); }

// The helper lambdas are captured by value below, since the stored functions run long after this
// function's locals are gone.
std::vector<Subject> Subjects()
{
    // The 65 pictures match the 65 passed to the knobs that take a picture count beside the strip.
    const auto strip = [] { return vexel_test::NumberedStrip (30, 30, 65); };
    // Puts four buttons with the values 0 to 3 into the row and returns a fifth with the value 5,
    // so the widget under test shares its value with none of its possible drop sources.
    const auto draggable = [] (Bench& b, int kind) {
        for (int v = 0; v < 4; ++v)
        {
            b.others.push_back (std::make_unique<VXDPatternRecallDraggableImageButton> (&b.gui, kind, v, "p", Pictures()));
            b.row.addAndMakeVisible (*b.others.back());
        }
        return std::make_unique<VXDPatternRecallDraggableImageButton> (&b.gui, kind, 5, "p", Pictures());
    };
    // Needs the sources that draggable has put into the bench, since an index cannot be drawn from
    // an empty list. The reference cast throws on a widget of another type, which fails the test
    // instead of skipping the action.
    const auto drops = [] (juce::Component& c, Bench& b, juce::Random& r) {
        auto& target = dynamic_cast<VXDDraggableImageButton&> (c);
        // A sibling, a component that is no such button, no component at all, and the target
        // itself. Source and description are drawn separately, so they often disagree, such as a
        // description of "BankButton" with the plain row as its source.
        juce::Component* sources[] = { b.others[(size_t) r.nextInt ((int) b.others.size())].get(), &b.row, nullptr, &c };
        const juce::var descriptions[] = { "PatternButton", "BankButton", juce::var (7), "" };
        const juce::DragAndDropTarget::SourceDetails details (descriptions[r.nextInt (4)], sources[r.nextInt (4)], { 3, 3 });
        // The calls follow no drag's natural order: a drop can come without an enter, an exit can
        // come twice, and the timer can tick with nothing above the target.
        switch (r.nextInt (5))
        {
            case 0: target.isInterestedInDragSource (details); break;
            case 1: target.itemDragEnter (details); break;
            case 2: target.itemDragExit (details); break;
            case 3: target.itemDropped (details); break;
            default: target.timerCallback(); break;
        }
    };
    // The test body runs no message loop, so timer ticks are delivered by hand. A widget that is
    // no timer is left alone, because the pointer cast gives null.
    const auto timer = [] (juce::Component& c, Bench&, juce::Random&) {
        if (auto* t = dynamic_cast<juce::Timer*> (&c))
            t->timerCallback();
    };
    // Mixes the panel's buttons, changes of parameter, incoming learn values and hiding in any
    // order, so a learned value may arrive when nothing asked for it or when the bubble is hidden.
    const auto learn = [] (juce::Component& c, Bench& b, juce::Random& r) {
        auto& bubble = dynamic_cast<NJBubbleMidiSettings&> (c);
        auto& settings = bubble.GetSettings();
        switch (r.nextInt (7))
        {
            case 0: settings.buttonClicked (&settings.GetLearnButton()); break;
            case 1: settings.buttonClicked (&settings.GetCloseButton()); break;
            // One time in three the id is -1, otherwise 191, 192 or 193.
            case 2: bubble.SetParameter (r.nextInt (3) == 0 ? -1 : ownId + r.nextInt (3)); break;
            case 3: b.manager.LearnController (r.nextInt (128)); break;
            case 4: b.manager.LearnNote (r.nextInt (128)); break;
            case 5: bubble.setVisible (r.nextBool()); break;
            default:
            {
                // Answers from -1 to 129, which reaches past both ends of 0 to 127. This replaces
                // the answer from 0 to 3 that the main loop has set for the step, so it must come
                // before the press that opens the menu.
                b.dialogs.menuAnswers = { r.nextInt (131) - 1 };
                // The events are made for the value field and not for the bubble, because the
                // press goes straight to that child and its coordinates are relative to it.
                vexel_test::MouseEvents mouse (settings.GetValueField());
                settings.GetValueField().mouseDown (mouse.Press (1, 1));
            }
        }
    };

    // Entries that leave out the last member keep right-clicks on; the text field at the end turns
    // them off.
    return {
        { "NJSwitchButton", [] (Bench& b) { return std::make_unique<NJSwitchButton> (&b.gui, ownId, Pictures()); },
          [] (juce::Component& c, Bench& b, juce::Random& r) {
              auto& button = dynamic_cast<NJSwitchButton&> (c);
              switch (r.nextInt (4))
              {
                  // The last two arguments are each -2, -1 or 0. The caption's id is also among
                  // those the main loop echoes, so echoes arrive before, between and after these
                  // calls.
                  case 0: button.SetShortcutLabel ("x", &b.row, captionId, r.nextInt (3) - 2, r.nextInt (3) - 2); break;
                  // Gives 190, 191 or 192, so the button keeps moving on and off the parameter
                  // that is echoed.
                  case 1: button.SetParameterId (r.nextInt (3) - 1 + ownId); break;
                  // With a synchronous notification the listeners run inside this call, not later
                  // from a message loop that the test does not run.
                  case 2: button.setToggleState (r.nextBool(), juce::sendNotificationSync); break;
                  default: button.SetShortcutLabelHighlighted (r.nextBool());
              }
          } },
        { "VXDSwitchButton", [] (Bench& b) { return std::make_unique<VXDSwitchButton> (&b.gui, ownId, Pictures()); }, nullptr },
        { "NJKnob", [] (Bench& b) { return std::make_unique<NJKnob> (&b.gui, ownId); }, timer },
        { "NJBKnob", [strip] (Bench& b) { return std::make_unique<NJBKnob> (&b.gui, ownId, strip(), 65); }, timer },
        { "VXDBKnob",
          [strip] (Bench& b) {
              auto knob = std::make_unique<VXDBKnob> (&b.gui, ownId, strip(), 65, motionId, true);
              knob->SetShape (0.3);
              return knob;
          },
          [] (juce::Component& c, Bench&, juce::Random& r) {
              auto& knob = dynamic_cast<VXDBKnob&> (c);
              // In a third of the calls the second parameter is set or replaced by -1, between the
              // ticks that the other calls deliver.
              if (r.nextInt (3) == 0)
                  knob.SetMotionParameterId (r.nextBool() ? motionId : -1);
              else
                  knob.timerCallback();
          } },
        { "VXDMixerKnob", [strip] (Bench& b) { return std::make_unique<VXDMixerKnob> (&b.gui, ownId, strip(), motionId, false); }, timer },
        { "VXDEncoder", [] (Bench& b) { return std::make_unique<VXDEncoder> (&b.gui, ownId, true, motionId); }, timer },
        { "VXDWheelEncoder", [] (Bench& b) { return std::make_unique<VXDWheelEncoder> (&b.gui, 3790, 24); }, timer },
        { "VXDKnob",
          [] (Bench& b) {
              auto knob = std::make_unique<VXDKnob> (&b.gui, ownId);
              knob->SetMotionParameterId (motionId);
              knob->setSize (40, 40);
              return knob;
          },
          timer },
        { "VXDMixerVolumeSlider",
          [] (Bench& b) {
              auto fader = std::make_unique<VXDMixerVolumeSlider> (&b.gui, ownId);
              fader->setSize (19, 120);
              return fader;
          },
          timer },
        { "VXDFxDryWetSlider",
          [] (Bench& b) {
              auto fader = std::make_unique<VXDFxDryWetSlider> (&b.gui);
              fader->setSize (15, 114);
              return fader;
          },
          [] (juce::Component& c, Bench&, juce::Random& r) {
              // The constructor is given no id, so the slider receives ownId only here, and loses
              // it again in about half of the calls.
              dynamic_cast<VXDFxDryWetSlider&> (c).SetParameterId (r.nextBool() ? ownId : -1);
          } },
        { "VXDDraggableImageButton", [draggable] (Bench& b) { return draggable (b, DragKinds::pattern); }, drops },
        { "VXDPatternRecallDraggableImageButton (bank)", [draggable] (Bench& b) { return draggable (b, DragKinds::bank); }, drops },
        { "VXDMuteSoloButtonHandler",
          [] (Bench& b) {
              auto strip = std::make_unique<VXDMuteSoloButtonHandler> (&b.gui, 3);
              strip->setSize (40, 20);
              strip->GetMuteButton().setTopLeftPosition (0, 0);
              strip->GetSoloButton().setTopLeftPosition (20, 0);
              return strip;
          },
          [] (juce::Component& c, Bench&, juce::Random& r) {
              auto& strip = dynamic_cast<VXDMuteSoloButtonHandler&> (c);
              // Both buttons change in one action, so all four combinations of mute and solo come
              // up.
              strip.SetMuted (r.nextBool());
              strip.GetSoloButton().setToggleState (r.nextBool(), juce::sendNotificationSync);
          } },
        { "NJBubbleMidiSettings",
          [] (Bench& b) {
              auto bubble = std::make_unique<NJBubbleMidiSettings> (&b.gui, NJMidiSettingsContent::controllerMode);
              bubble->SetParameter (ownId);
              return bubble;
          },
          learn },
        { "NJBubbleParamComponent", [] (Bench& b) { return std::make_unique<NJBubbleParamComponent> (&b.gui); },
          [] (juce::Component& c, Bench&, juce::Random& r) {
              auto& bubble = dynamic_cast<NJBubbleParamComponent&> (c);
              // The ids are 190 to 192. The values run from -200 to 200 and the number after them
              // from -2 to 15, so negative ones are tried as well.
              if (r.nextBool())
                  bubble.SetParameter (r.nextInt (3) - 1 + ownId);
              else
                  bubble.SetDisplayValue ((float) (r.nextDouble() * 400.0 - 200.0), r.nextInt (18) - 2);
          } },
        { "NJBubbleStringComponent", [] (Bench&) { return std::make_unique<NJBubbleStringComponent>(); },
          [] (juce::Component& c, Bench&, juce::Random& r) {
              // From no words, which is an empty text, up to 79 of five characters each, which
              // makes 395.
              dynamic_cast<NJBubbleStringComponent&> (c).SetText (juce::String::repeatedString ("word ", r.nextInt (80)));
          } },
        { "VXDCloseButton", [] (Bench&) { return std::make_unique<VXDCloseButton> (juce::Colour (100, 100, 100)); }, nullptr },
        { "NJPanel",
          [] (Bench&) {
              auto panel = std::make_unique<NJPanel>();
              panel->setSize (50, 40);
              return panel;
          },
          [] (juce::Component& c, Bench&, juce::Random& r) {
              // Each side is 1 to 60 pixels against a panel of 50 by 40, so the picture can be
              // smaller or larger than the panel in either direction.
              dynamic_cast<NJPanel&> (c).SetBackgroundImage (vexel_test::TestPicture (1 + r.nextInt (60), 1 + r.nextInt (60),
                                                                                        juce::Colours::orange),
                                                             r.nextBool());
          } },
        { "VXDLcdTextButton",
          [] (Bench&) {
              auto button = std::make_unique<VXDLcdTextButton> ("Edit", 1);
              button->setSize (40, 14);
              return button;
          },
          nullptr },
        { "HackedTextEditor1",
          [] (Bench&) {
              auto field = std::make_unique<HackedTextEditor1>();
              field->setSize (80, 18);
              return field;
          },
          [] (juce::Component& c, Bench&, juce::Random& r) {
              auto& field = dynamic_cast<HackedTextEditor1&> (c);
              // Characters 32 to 121, from the space to the letter y, so no control characters are
              // typed.
              field.insertTextAtCaret (juce::String::charToString ((juce::juce_wchar) (32 + r.nextInt (90))));
          },
          false },
    };
}

class WidgetRandomInput : public ::testing::TestWithParam<Subject>
{
protected:
    // The fixture's members are destroyed after TearDown, so the pictures are released while JUCE
    // is still running.
    void TearDown() override { ImageRegistry::ReleaseInstance(); }
    // GoogleTest builds a new fixture for each subject, so JUCE is up before that subject's widget
    // is made.
    juce::ScopedJuceInitialiser_GUI toolkit;
};

// Of six equal draws one is not a number, one is a whole number from -1 to 2, one is 1e30, and
// three lie between -0.2 and 1.2, just beyond both ends of the usual 0 to 1.
float RandomValue (juce::Random& r)
{
    switch (r.nextInt (6))
    {
        case 0: return std::nanf ("");
        case 1: return (float) r.nextInt (4) - 1.0f;
        case 2: return 1e30f;
        default: return (float) (r.nextDouble() * 1.4 - 0.2);
    }
}
} // namespace

TEST_P (WidgetRandomInput, SurvivesAFewThousandRandomSteps)
{
    // Declared before the widget and so destroyed after it, even when a failed step leaves the
    // test early: the widget points into the bench.
    Bench bench;
    bench.row.setSize (400, 300);
    bench.gui.names[ownId] = "Cutoff";
    bench.gui.texts[ownId] = "50 %";
    std::unique_ptr<juce::Component> widget = GetParam().make (bench);
    bench.row.addAndMakeVisible (*widget);
    // Widgets that set no size of their own get one here, so the snapshots have an area to paint.
    if (widget->getWidth() == 0)
        widget->setSize (40, 40);
    widget->setTopLeftPosition (100, 100);

    // The fixed seed repeats the same sequence on each run, so a failing step can be found again.
    // Added or removed draws shift everything after them.
    juce::Random random (20240611);
    MouseEvents mouse (*widget);
    const int echoIds[] = { ownId, motionId, captionId, ParameterIds::skin, ParameterIds::selectedDrum, 1751 + 39 * 0 };
    for (int step = 0; step < steps; ++step)
    {
        // Reaches 20 pixels beyond the widget on either side: a width of 40 gives -20 to 59.
        const float x = (float) (random.nextInt (widget->getWidth() + 40) - 20);
        const float y = (float) (random.nextInt (widget->getHeight() + 40) - 20);
        // Zero stands for no button held, which lets presses and drags arrive with none.
        const int buttons[] = { MouseEvents::left, MouseEvents::right, MouseEvents::left | MouseEvents::ctrl, 0 };
        int modifiers = buttons[random.nextInt (4)];
        // A plain right-click becomes an event with no button, while a left-click with ctrl stays
        // as it is.
        if (! GetParam().rightClicks)
            modifiers &= ~MouseEvents::right;
        // Set anew for each step, so that a menu opened by whatever follows finds an answer from 0
        // to 3 instead of waiting for a user.
        bench.dialogs.menuAnswers = { random.nextInt (4) };
        // Presses and drags have two numbers of the twelve, the others one. Nothing pairs them, so
        // a drag or release can come without a press and a press can follow a press.
        switch (random.nextInt (12))
        {
            case 0:
            case 1: widget->mouseDown (mouse.Press (x, y, modifiers)); break;
            case 2:
            case 3: widget->mouseDrag (mouse.Drag (x, y, modifiers)); break;
            case 4: widget->mouseUp (mouse.Release (x, y, modifiers)); break;
            case 5: widget->mouseEnter (mouse.Hover (x, y)); break;
            case 6: widget->mouseExit (mouse.Hover (x, y)); break;
            case 7:
            {
                juce::MouseWheelDetails wheel {};
                wheel.deltaY = (float) (random.nextDouble() - 0.5);
                widget->mouseWheelMove (mouse.Hover (x, y), wheel);
                break;
            }
            case 8:
            {
                const int id = echoIds[random.nextInt ((int) std::size (echoIds))];
                // The skin gets whole numbers from -1 to 4; the other ids get any value, including
                // one that is not a number.
                bench.gui.Echo (id, id == ParameterIds::skin ? (float) random.nextInt (6) - 1.0f : RandomValue (random));
                break;
            }
            case 9:
                // The same parameter reaches the widget's listeners by the messenger here, not by
                // the interface's echo.
                bench.gui.messenger.DispatchParameterChange (NJParameterMessenger::extendedIdBase + ownId, RandomValue (random));
                break;
            case 10:
                // Calling an empty std::function throws, and some subjects have no actions.
                if (GetParam().act)
                    GetParam().act (*widget, bench, random);
                break;
            // Disables the widget one time in eight, until a later draw of this case enables it.
            // The handlers are called directly, so they run on the disabled widget too.
            default: widget->setEnabled (random.nextInt (8) != 0); break;
        }
        // Nothing is on a screen, so painting has to be forced. Steps 0, 97, 194 and so on give 31
        // snapshots in whatever state the widget has reached.
        if (step % 97 == 0)
            widget->createComponentSnapshot (widget->getLocalBounds(), true, 1.0f);
        // The recordings are not examined here; clearing them keeps them from growing through the
        // run.
        bench.gui.writes.clear();
        bench.gui.messages.clear();
    }
    // The widget goes while the interface still stands. An echo to a listener that had stayed
    // registered would then call into freed memory.
    widget.reset();
    bench.gui.Echo (ownId, 0.5f); // nothing of the widget is left to call
    bench.gui.Echo (motionId, 0.5f);
    bench.gui.Echo (captionId, 1.0f);
}

INSTANTIATE_TEST_SUITE_P (Widgets, WidgetRandomInput, ::testing::ValuesIn (Subjects()),
                          [] (const ::testing::TestParamInfo<Subject>& info) {
                              // GoogleTest accepts only letters, digits and underscores in these
                              // names and needs them to be unique, so the entry ending in "(bank)"
                              // ends in "bank" here. The cast is there because isalnum is
                              // undefined for negative characters.
                              std::string name;
                              for (const char c : std::string (info.param.name))
                                  if (std::isalnum ((unsigned char) c))
                                      name += c;
                              return name;
                          });
