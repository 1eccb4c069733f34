/*
 * Runs the instrument edit view against a recording GUI interface, in-memory sample records and
 * scripted dialog answers. A test sets parameter values, echoes a change or a message to the view,
 * or works one of its controls. It then checks what the view shows and which writes, messages and
 * sample edits were recorded. Drums and layers count from 0, and a generator value of 1, 2 or 3
 * shows the analog, physical or sample screen. Values assigned straight into gui.values do not
 * move the view by themselves; an echo or a later selection makes it read them.
 */
#include "InstrumentTestSupport.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJGuiMessageWithFile.h"
#include "VXD/gui/instrument/InstrumentParameterIds.h"
#include "VXD/gui/instrument/VXDInstrumentEditView.h"
#include "VXD/gui/views/studio/DrumDesignerMenu.h"
#include "VXD/storage/VXDPreset.h"

#include "tests/support/MouseEvents.h"
#include "tests/support/SampleTestFiles.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <random>

using namespace NORVELL_VEXEL;
namespace Ids = InstrumentParameterIds;
namespace T = NJGuiMessageType;

namespace
{
class InstrumentEditViewTest : public ::testing::Test
{
protected:
    InstrumentEditViewTest()
    {
        // The raw pointer is taken before the move, because the view receives the source and the
        // tests still need to fill in records. It may be used only while the view is alive.
        auto source = std::make_unique<vexel_test::FakeLayerSamples>();
        samples = source.get();
        view = std::make_unique<VXDInstrumentEditView> (&gui, 0, &preset, std::move (source), nullptr, nullptr);
        view->setSize (365, 371);
    }

    // The selected drum is a normalised parameter: drum 5 of 0 to 15 is echoed as 5 / 15 = 0.333,
    // and the view turns it back into 5.
    void Select (int drum) { gui.Echo (Ids::selectedDrum, (float) drum / 15.0f); }

    juce::File Wav (const std::string& name)
    {
        return juce::File (vexel_test::WriteSineWav (vexel_test::TestFolder() / name, 48000, 220.0, 0.2).string());
    }

    // Plays the part of a sound file dropped on a drum. The message goes through the messenger to
    // the view's own listener, so the view need not show that drum beforehand.
    void DropFile (int track, const juce::File& file)
    {
        auto message = std::make_unique<NJGuiMessageWithFile> (file, 2, 0);
        message->SetInt (0, track);
        message->SetInt (1, 1);
        gui.messenger.DispatchGuiMessage (T::instrumentFile, std::move (message));
    }

    // Members are destroyed in reverse order, so the view goes first, while the interface, the
    // preset, the dialog service and the JUCE toolkit it relies on still exist. Keep the view
    // last.
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::ScriptedDialogService dialogs;
    platform::ScopedDialogService dialogScope { dialogs };
    vexel_test::InstrumentGui gui;
    VXDPreset preset { nullptr, juce::File ("/library") };
    vexel_test::FakeLayerSamples* samples = nullptr;
    std::unique_ptr<VXDInstrumentEditView> view;
};
} // namespace

TEST_F (InstrumentEditViewTest, FollowsTheSelectedDrumAndOnlyItsKnobsMove)
{
    gui.values[Ids::ChokeGroup (5)] = 3.0f;
    gui.values[Ids::FilterType (5)] = 1.0f;
    Select (5);
    EXPECT_EQ (view->GetCurrentInstrument(), 5);
    EXPECT_EQ (view->GetVolumePanPart().GetVolumeKnob().GetParameterId(), Ids::Volume (5));
    EXPECT_EQ (view->GetVolumePanPart().GetPanKnob().GetMotionParameterId(), Ids::PanMotion (5));
    EXPECT_EQ (view->GetVolumePanPart().GetChokeCombo().getSelectedId(), 3);
    EXPECT_EQ (view->GetFilterPart().GetTypeCombo().getSelectedId(), 3);
    EXPECT_EQ (view->GetFilterPart().GetCutoffKnob().GetParameterId(), Ids::Cutoff (5));
    EXPECT_EQ (view->GetDrumPicture().GetDrumIndex(), 5);

    gui.Echo (Ids::selectedVolume, 0.25f);
    EXPECT_NEAR (view->GetVolumePanPart().GetVolumeKnob().getValue(), 0.25, 1e-3);
    // The selected drum moves on; the shown one stays until the view follows it.
    gui.values[Ids::selectedDrum] = 2.0f / 15.0f;
    // selectedVolume stands for whichever drum is selected. That is now drum 2 while the view
    // still shows drum 5, so the value must be dropped: taking it would put drum 2's volume on
    // drum 5's knob.
    gui.Echo (Ids::selectedVolume, 0.75f);
    gui.Echo (Ids::selectedCutoff, 0.9f);
    EXPECT_NEAR (view->GetVolumePanPart().GetVolumeKnob().getValue(), 0.25, 1e-3);
    EXPECT_NE (view->GetFilterPart().GetCutoffKnob().getValue(), 0.9);

    // The instrument type of the shown drum changes its picture.
    gui.Echo (Ids::InstrumentType (5), 7.0f);
    EXPECT_EQ (view->GetDrumPicture().GetIconType(), 7);
    gui.Echo (Ids::InstrumentType (6), 9.0f);
    EXPECT_EQ (view->GetDrumPicture().GetIconType(), 7);
}

TEST_F (InstrumentEditViewTest, TheControlsWriteTheirParameters)
{
    gui.values[Ids::Generator (3)] = 1.0f;
    Select (3);
    gui.Clear();
    view->GetVolumePanPart().GetChokeCombo().setSelectedId (4, juce::sendNotificationSync);
    view->GetVolumePanPart().GetChokeCombo().setSelectedId (9, juce::sendNotificationSync);
    view->GetFilterPart().GetTypeCombo().setSelectedId (2, juce::sendNotificationSync);
    // The writes are recorded in the order of the choices. Choke id 9 is stored as 0, and filter
    // id 2 is stored as (2 - 1) / 2 = 0.5, the three filter types lying at 0, 0.5 and 1.
    ASSERT_EQ (gui.writes.size(), 3u);
    EXPECT_EQ (gui.writes[0].id, Ids::ChokeGroup (3));
    EXPECT_EQ (gui.writes[0].value, 4.0f);
    EXPECT_EQ (gui.writes[1].value, 0.0f) << "\"-\" is no group";
    EXPECT_EQ (gui.writes[2].id, Ids::FilterType (3));
    EXPECT_EQ (gui.writes[2].value, 0.5f);

    // A motion value moves an assignable knob of the shown instrument only.
    gui.Echo (Ids::KnobMotion (2, 3), 0.3f);
    gui.Echo (Ids::KnobMotion (2, 4), 0.8f);
    EXPECT_NEAR (view->GetInstrumentPart().GetAnalogPart().GetKnob (2).getValue(), 0.3, 1e-3);
    EXPECT_EQ (view->GetInstrumentPart().GetAnalogPart().GetKnob (4).GetParameterId(), 303 + 3);
}

TEST_F (InstrumentEditViewTest, TheDrumPlaysWithTheHeightOfThePressAndReleasesItsPad)
{
    Select (4);
    auto& drum = view->GetDrumPicture();
    vexel_test::MouseEvents mouse (drum);
    drum.mouseDown (mouse.Press (55.0f, 20.0f));
    drum.mouseUp (mouse.Release (55.0f, 20.0f));
    const auto played = gui.MessagesOf (T::playPad);
    ASSERT_EQ (played.size(), 1u);
    EXPECT_EQ (played[0]->ints, (std::vector<int> { 4, VXDInstrumentEditView::VelocityOfPress (20, drum.getHeight()) }));
    EXPECT_TRUE (played[0]->synchronous);
    const auto released = gui.MessagesOf (T::releasePad);
    ASSERT_EQ (released.size(), 1u);
    EXPECT_EQ (released[0]->ints, std::vector<int> { 4 });
}

TEST_F (InstrumentEditViewTest, ASoundFileForAnAnalogDrumAsksFirstThenMakesItASampleInstrument)
{
    Select (2);
    gui.values[Ids::Generator (5)] = 1.0f;
    const juce::File wav = Wav ("kick.wav");

    // Answer 0 cancels the warning and 1, used below, accepts it. Until it is accepted nothing may
    // change: not the shown drum, the generator or the layer.
    dialogs.messageBoxAnswers = { 0 };
    DropFile (5, wav);
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].title, "Warning");
    EXPECT_EQ (view->GetCurrentInstrument(), 2) << "a cancelled change leaves the view";
    EXPECT_EQ (gui.GetParameter (Ids::Generator (5)), 1.0f);
    EXPECT_TRUE (gui.MessagesOf (T::loadLayerSample).empty());

    dialogs.messageBoxAnswers = { 1 };
    DropFile (5, wav);
    EXPECT_EQ (view->GetCurrentInstrument(), 5);
    EXPECT_EQ (gui.GetParameter (Ids::Generator (5)), 3.0f);
    const auto loads = gui.MessagesOf (T::loadLayerSample);
    ASSERT_EQ (loads.size(), 1u);
    // The generator is already the sample one when the layer loads.
    EXPECT_EQ (loads[0]->ints, (std::vector<int> { 5, 0, 0, 1 }));
    EXPECT_EQ (dynamic_cast<NJGuiMessageWithFile*> (loads[0]->message.get())->GetFile(), wav);
    EXPECT_EQ (view->GetInstrumentPart().GetLayerPart (0).GetSampleLabel().getText(), "kick.wav");
    EXPECT_TRUE (view->GetInstrumentPart().GetLayerPart (0).isVisible());
}

TEST_F (InstrumentEditViewTest, ADropOnASampleDrumLoadsWithoutAskingAndABadFileRestoresTheGenerator)
{
    gui.values[Ids::Generator (6)] = 3.0f;
    DropFile (6, Wav ("snare.wav"));
    EXPECT_TRUE (dialogs.messageBoxes.empty());
    EXPECT_EQ (gui.MessagesOf (T::loadLayerSample).size(), 1u);

    gui.values[Ids::Generator (7)] = 2.0f;
    // The name ends in .wav but the content is plain text, so the name alone does not give it
    // away. The first box is the warning for generator 2, which is accepted, and the second
    // reports the failure. The generator must then go back to 2, or the drum would be left on the
    // sample generator without a sample.
    const juce::File text = juce::File ((vexel_test::TestFolder() / "notes.wav").string());
    ASSERT_TRUE (text.replaceWithText ("not a sound"));
    dialogs.messageBoxAnswers = { 1, 1 };
    DropFile (7, text);
    ASSERT_EQ (dialogs.messageBoxes.size(), 2u);
    EXPECT_EQ (dialogs.messageBoxes[1].title, "File not supported");
    EXPECT_EQ (gui.GetParameter (Ids::Generator (7)), 2.0f);
    EXPECT_EQ (gui.MessagesOf (T::loadLayerSample).size(), 1u);
}

TEST_F (InstrumentEditViewTest, LayerEditsAddressTheSampleInTheSlot)
{
    const juce::File wav = Wav ("layer.wav");
    // Slot and sample number differ here: slot 0 holds sample 9 and slot 1 holds sample 4, so an
    // edit addressed by layer number would hit the wrong record. A sample's instance is 56 plus
    // its number, giving 65 and 60 below.
    samples->SetSlot (1, 0, 9);
    samples->SetSlot (1, 1, 4);
    samples->SetSample (1, 9, 10.0f, 80.0f, false, wav);
    samples->SetSample (1, 4, 0.0f, 0.0f, true, wav);
    gui.values[Ids::Generator (1)] = 3.0f;
    Select (1);
    auto& part = view->GetInstrumentPart();
    EXPECT_EQ (view->GetBackgroundMode(), VXDInstrumentEditView::sampleMode);
    EXPECT_EQ (part.GetLayerPart (0).GetFile(), wav);
    // The stored range is in percent and the handles run from 0 to 1, so the end of 80 puts handle
    // 3 at 0.8.
    EXPECT_NEAR (part.GetLayerPart (0).GetWaveform().GetHandles().GetPosition (3), 0.8f, 1e-4f);
    EXPECT_TRUE (part.GetLayerPart (1).GetWaveform().IsReversed());
    EXPECT_EQ (part.GetLayerPart (2).GetSampleLabel().getText(), VXDLayerPart::addSampleText) << "an empty slot, no box";
    EXPECT_TRUE (dialogs.messageBoxes.empty());

    // A marker of -1 means unchanged and is not written. The start of 0.25 becomes 25 percent in
    // field 8 and the end of 0.5 goes to field 9; with the reverse button's write that makes three
    // records.
    part.GetLayerPart (0).markersChanged (0.25f, -1.0f, -1.0f, 0.5f);
    part.GetLayerPart (1).GetReverseButton().setToggleState (false, juce::sendNotificationSync);
    const auto& fields = gui.sampleEditor.fields;
    ASSERT_EQ (fields.size(), 3u);
    EXPECT_EQ (fields[0].sample, 56 + 9);
    EXPECT_EQ (fields[0].field, 8);
    EXPECT_DOUBLE_EQ (fields[0].value, 25.0);
    EXPECT_EQ (fields[1].field, 9);
    EXPECT_EQ (fields[2].sample, 56 + 4);
    EXPECT_EQ (fields[2].field, 4);
    EXPECT_DOUBLE_EQ (fields[2].value, 1.0);
    EXPECT_FALSE (part.GetLayerPart (1).GetWaveform().IsReversed());

    // Linked, one layer's edit goes to every filled slot, and every layer shows it.
    part.GetLinkButton().setToggleState (true, juce::sendNotificationSync);
    gui.sampleEditor.fields.clear();
    part.GetLayerPart (0).GetReverseButton().setToggleState (true, juce::sendNotificationSync);
    // Two writes, not six: empty slots have no sample to address, though their waveforms turn as
    // well.
    ASSERT_EQ (fields.size(), 2u);
    EXPECT_EQ (fields[0].sample, 56 + 9);
    EXPECT_EQ (fields[1].sample, 56 + 4);
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE (part.GetLayerPart (k).GetWaveform().IsReversed()) << k;
}

TEST_F (InstrumentEditViewTest, AMissingSampleFileIsReportedAndTheLayerModeShown)
{
    samples->SetSlot (8, 0, 2, 4);
    samples->SetSample (8, 2, 0.0f, 0.0f, false, juce::File ("/nowhere/gone.wav"));
    gui.values[Ids::Generator (8)] = 3.0f;
    Select (8);
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].message, "/nowhere/gone.wav\nReason: file does not exists");
    EXPECT_EQ (view->GetInstrumentPart().GetLayerPart (0).GetSampleLabel().getText(), VXDLayerPart::addSampleText);
    EXPECT_EQ (view->GetInstrumentPart().GetLayerModeCombo().getText(), "Threshold");

    view->GetInstrumentPart().GetLayerModeCombo().setSelectedId (1, juce::sendNotificationSync);
    // Layer modes travel in the keyboardToEnvelope message as the drum and the stored mode;
    // "Random" has id 1 and is stored as 0.
    const auto modes = gui.MessagesOf (T::keyboardToEnvelope);
    ASSERT_EQ (modes.size(), 1u);
    EXPECT_EQ (modes[0]->ints, (std::vector<int> { 8, 0 }));
}

TEST_F (InstrumentEditViewTest, TheDrumComboSetsTheTypeAndANewNameIsKeptOrForgotten)
{
    preset.SetTrackAttribute (0, "Drum", "Kick", false);
    Select (0);
    auto& part = view->GetInstrumentPart();
    // A name typed earlier, offered before "New Instrument".
    part.GetDrumCombo().clear (juce::dontSendNotification);
    part.GetDrumCombo().addItem ("Zap", 1);
    part.GetDrumCombo().addItem (VXDInstrumentPart::newInstrumentText, 2);
    part.GetDrumCombo().setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (preset.GetTrackAttribute (0, "Drum"), "Zap");
    // "Zap" is not a name the type lookup knows, so the type becomes 18, the value for an unknown
    // name.
    EXPECT_EQ (gui.GetParameter (Ids::InstrumentType (0)), 18.0f);

    part.RefillDrumList();
    // After the refill the last entry is the one for a new instrument; choosing it swaps the combo
    // for the text editor.
    const int last = part.GetDrumCombo().getItemId (part.GetDrumCombo().getNumItems() - 1);
    part.GetDrumCombo().setSelectedId (last, juce::sendNotificationSync);
    EXPECT_FALSE (part.GetDrumCombo().isVisible());
    EXPECT_TRUE (part.GetNewNameEditor().isVisible());
    part.GetNewNameEditor().setText ("Laser");
    juce::TextEditor::Listener& editorListener = part;
    // The key callbacks are called directly through the listener base, so no keyboard focus is
    // needed. Escape discards the typed text and brings the combo back.
    editorListener.textEditorEscapeKeyPressed (part.GetNewNameEditor());
    EXPECT_EQ (preset.GetTrackAttribute (0, "Drum"), "Zap");
    EXPECT_TRUE (part.GetDrumCombo().isVisible());

    // A JUCE ComboBox reports no change when the id and text already match, so this choice works
    // only because Escape moved the combo off the new-instrument entry.
    part.GetDrumCombo().setSelectedId (last, juce::sendNotificationSync);
    part.GetNewNameEditor().setText ("Laser");
    editorListener.textEditorReturnKeyPressed (part.GetNewNameEditor());
    EXPECT_EQ (preset.GetTrackAttribute (0, "Drum"), "Laser");
    EXPECT_EQ (part.GetDrumCombo().getText(), "Laser");
    EXPECT_EQ (gui.GetParameter (Ids::InstrumentType (0)), 18.0f) << "a typed name leaves the type";
}

TEST_F (InstrumentEditViewTest, AGoneViewHearsNothing)
{
    // Both pointers are converted while the view lives, because the two listener bases may have
    // different addresses within it and a destroyed object must not be converted. Afterwards they
    // only identify registrations.
    const NJParameterListener* gone = view.get();
    const NJGuiMessageListener* goneMessages = view.get();
    EXPECT_EQ (gui.messenger.CountParameterListener (Ids::selectedDrum, gone), 1);
    view.reset();
    EXPECT_EQ (gui.messenger.CountParameterListener (Ids::selectedDrum, gone), 0);
    EXPECT_EQ (gui.messenger.CountGuiMessageListener (T::instrumentFile, goneMessages), 0);
    // A registration left behind would be called here on the destroyed view.
    Select (3);
}

TEST_F (InstrumentEditViewTest, PaintsItsScreensPerGenerator)
{
    struct Case
    {
        float generator;
        int mode;
    } cases[] = { { 1.0f, VXDInstrumentEditView::analogMode }, { 2.0f, VXDInstrumentEditView::physicalMode },
                  { 3.0f, VXDInstrumentEditView::sampleMode } };
    for (const Case& c : cases)
    {
        // The drum stays 9 while its generator changes, so from the second case on the view has to
        // read the generator again although the shown drum is the same.
        gui.values[Ids::Generator (9)] = c.generator;
        Select (9);
        Select (9);
        view->SetCurrentInstrument (9);
        EXPECT_EQ (view->GetBackgroundMode(), c.mode);
        const juce::Image shot = view->createComponentSnapshot (view->getLocalBounds());
        EXPECT_EQ (shot.getPixelAt (182, 360).getAlpha(), 255) << c.generator;
    }
}

TEST_F (InstrumentEditViewTest, RandomClicksDragsAndMessagesLeaveItWhole)
{
    std::mt19937 random (37);
    const juce::File wav = Wav ("random.wav");
    samples->SetSlot (3, 0, 1);
    samples->SetSample (3, 1, 5.0f, 95.0f, false, wav);
    dialogs.messageBoxAnswers.assign (4000, 1);
    for (int step = 0; step < 3000; ++step)
    {
        const int what = (int) (random() % 6);
        const int drum = (int) (random() % 16);
        switch (what)
        {
            case 0: Select (drum); break;
            case 1: gui.Echo (Ids::Generator (drum), (float) (random() % 5)); break;
            // Runs from -1 to 7, so it goes below the first layer and past the sixth.
            case 2: gui.Echo (Ids::selectedLayer, (float) ((int) (random() % 9) - 1)); break;
            case 3: DropFile (drum, random() % 2 ? wav : juce::File ("/nowhere.wav")); break;
            default:
            {
                auto* target = view->getComponentAt ((int) (random() % 365), (int) (random() % 371));
                // getComponentAt gives the view itself where no child lies; only children are
                // clicked.
                if (target == nullptr || target == view.get())
                    break;
                vexel_test::MouseEvents mouse (*target);
                // jmax keeps the modulo from dividing by zero on a component without size. The
                // drag below can still leave the component by up to 20 pixels to the side.
                const float x = (float) (random() % (unsigned) juce::jmax (1, target->getWidth()));
                const float y = (float) (random() % (unsigned) juce::jmax (1, target->getHeight()));
                target->mouseDown (mouse.Press (x, y));
                target->mouseDrag (mouse.Drag (x + (float) (random() % 40) - 20.0f, y));
                target->mouseUp (mouse.Release (x, y));
                break;
            }
        }
        if (view == nullptr)
            break;
    }
    EXPECT_GE (view->GetCurrentInstrument(), 0);
    EXPECT_LT (view->GetCurrentInstrument(), 16);
}

TEST_F (InstrumentEditViewTest, InSoundDesignerModeTheDrumsMenuOpensItsPatchAndPlaysNothing)
{
    // A right click on the drum: in sound-designer mode its menu, whose "Edit
    // Patch" opens the module-graph editor on the shown drum (GUI message 13)
    // and "Edit Sample Instrument" the tree editor; without the mode the click
    // plays the drum as any press does.
    Select (6);
    auto& drum = view->GetDrumPicture();
    vexel_test::MouseEvents mouse (drum);
    const auto rightClick = [&] {
        drum.mouseDown (mouse.Press (55.0f, 50.0f, vexel_test::MouseEvents::right));
        drum.mouseUp (mouse.Release (55.0f, 50.0f, vexel_test::MouseEvents::right));
    };
    gui.Echo (Ids::soundDesignerMode, 1.0f);
    // One answer is used up by each right click, in this order; 0 is a menu closed without a
    // choice.
    dialogs.menuAnswers = { DrumDesignerMenu::editPatch, DrumDesignerMenu::editSampleInstrument, 0 };
    rightClick();
    rightClick();
    rightClick(); // dismissed
    const auto graph = gui.MessagesOf (T::openModuleGraph), tree = gui.MessagesOf (T::openSampleInstrumentEditor);
    ASSERT_EQ (graph.size(), 1u);
    EXPECT_EQ (graph[0]->ints, std::vector<int> { 6 });
    ASSERT_EQ (tree.size(), 1u);
    EXPECT_EQ (tree[0]->ints, std::vector<int> { 6 });
    EXPECT_TRUE (gui.MessagesOf (T::playPad).empty()) << "a menu click plays nothing";
    EXPECT_TRUE (gui.MessagesOf (T::releasePad).empty());

    gui.Echo (Ids::soundDesignerMode, 0.0f);
    rightClick();
    EXPECT_EQ (gui.MessagesOf (T::playPad).size(), 1u) << "without the mode a right click plays the drum";
    EXPECT_EQ (gui.MessagesOf (T::openModuleGraph).size(), 1u);
}
