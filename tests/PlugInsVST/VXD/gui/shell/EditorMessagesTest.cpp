// Every GUI message type the editor carries out, sent as the views send
// them, with what each changes; and the messages whose integers name places
// outside the pattern store.

#include "EditorTestSupport.h"

#include "tests/support/ScriptedDialogService.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJGuiMessageWithFile.h"
#include "VXD/commands/NJGuiMessageWithFilterManager.h"
#include "VXD/commands/NJGuiMessageWithMultipleFilename.h"
#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/commands/VXDBrowserWindowService.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/formats/PatternStore.h"
#include "VXD/gui/views/lower/VXDSeqPanel.h"
#include "tests/support/TopPanelPages.h"
#include "VXD/gui/shell/InstrumentWindowFactory.h"
#include "VXD/kernel/VXDSoftwareKernel.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"

#include <cstring>
#include <functional>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
namespace P = ParameterIds;
namespace T = NJGuiMessageType;

// Records the calls and nothing more. Running or closing the window does not change `open`, so a
// test sets that flag itself when the editor should find a window already open.
class FakeBrowser : public VXDBrowserWindowService
{
public:
    void RunBrowserWindow (int index, int page) override { runs.emplace_back (index, page); }
    void CloseBrowserWindow() override { ++closes; }
    bool IsBrowserWindowOpen() const override { return open; }
    void OnControllerParameter (int id, float value) override { forwarded.emplace_back (id, value); }

    std::vector<std::pair<int, int>> runs;
    std::vector<std::pair<int, float>> forwarded;
    int closes = 0;
    bool open = false;
};

// Writes into a vector it does not own, so the record can still be read after the editor has
// destroyed the window. The owner of the vector must outlive the window.
class FakeGraphWindow : public ModuleGraphWindow
{
public:
    explicit FakeGraphWindow (std::vector<int>& shown) : shown (shown) {}
    void SetInstrument (int instrument) override { shown.push_back (instrument); }
    void Show() override {}
    std::vector<int>& shown;
};

class FakeWindows : public InstrumentWindowFactory
{
public:
    // The counter tells whether the editor keeps one window or makes a new one for each message.
    // Each window made here writes to the same list of instruments.
    std::unique_ptr<ModuleGraphWindow> CreateModuleGraphWindow (const Services&) override
    {
        ++graphWindowsMade;
        return std::make_unique<FakeGraphWindow> (graphInstruments);
    }
    void OpenInstrumentParamAssignWindow (const Services&, int instrument, int knob) override { assignWindows.emplace_back (instrument, knob); }
    std::unique_ptr<SampleInstrumentTree> CreateSampleInstrumentTree (VXDPresetChunkManager*, SampleEditorListener*) override { return nullptr; }

    int graphWindowsMade = 0;
    std::vector<int> graphInstruments;
    std::vector<std::pair<int, int>> assignWindows;
};

/** Records one message type as the views would hear it. */
class TypeListener : public NJGuiMessageListener
{
public:
    void guiMessageReceived (int type, NJGuiMessage* message) override
    {
        // Keeps only the type and the first integer. A null message is recorded as -1, which is
        // also the fallback passed for a missing integer.
        heard.emplace_back (type, message != nullptr ? message->GetIntOr (0, -1) : -1);
    }
    std::vector<std::pair<int, int>> heard;
};

// Opens a real processor and editor, with fakes in place of the browser, the windows and the
// dialogs. Tests send a message and then look at parameters, pattern bytes, queue headers or the
// fakes' records.
class EditorMessagesTest : public EditorTest
{
protected:
    // The fakes are installed before the editor is opened, so the editor never meets the real
    // services. A failed assertion here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        processor = OpenProcessor();
        ASSERT_NE (processor, nullptr);
        processor->GetUIEventManager()->SetBrowserWindowService (&browser);
        InstrumentWindowFactory::Set (&windows);
        editor = OpenEditor (*processor);
        ASSERT_NE (editor, nullptr);
        Pump (50);
    }

    // The editor goes first because it was opened on the processor. The window factory is set
    // globally and must let go of the fake before this fixture dies. The processor may be null if
    // SetUp stopped early.
    void TearDown() override
    {
        editor.reset();
        InstrumentWindowFactory::Set (nullptr);
        if (processor != nullptr)
            processor->GetUIEventManager()->SetBrowserWindowService (nullptr);
        processor.reset();
    }

    // The message has exactly as many integers as the list. A short or empty list therefore makes
    // a message that really lacks values, which the tests of incomplete messages depend on.
    static std::unique_ptr<NJGuiMessage> Message (std::initializer_list<int> ints)
    {
        auto message = std::make_unique<NJGuiMessage> ((uint32_t) ints.size(), 0);
        uint32_t i = 0;
        for (const int value : ints)
            message->SetInt (i++, value);
        return message;
    }

    // Ownership passes to the editor. The tests read the results directly after this call, so they
    // count on the message having been carried out by then.
    void Send (int type, std::unique_ptr<NJGuiMessage> message) { editor->SendGuiMessage (type, std::move (message), true); }
    void Send (int type, std::initializer_list<int> ints) { Send (type, Message (ints)); }

    /** Every header word queue B holds, the outbox emptied into it as the kernel takes them. */
    std::vector<uint32_t> DrainQueueB()
    {
        std::vector<uint32_t> headers;
        AudioKernelProxy& proxy = processor->GetKernel()->GetProxy();
        KernelMessage message;
        // Each round empties the queue and then lets the outbox refill it, since what waits in the
        // outbox is not yet in the queue. The bound on the rounds keeps a source that never dries
        // up from hanging the test.
        for (int round = 0; round < 1000; ++round)
        {
            bool any = false;
            while (proxy.PopGuiCommand (message))
            {
                headers.push_back (message.words[KernelMessage::headerWord]);
                any = true;
            }
            // Both conditions are needed: the loop ends after a round that popped nothing and
            // whose flush moved nothing either.
            if (processor->GetUIEventManager()->GetOutbox().Flush() == 0 && ! any)
                break;
        }
        return headers;
    }

    /** Renders blocks, as the host's audio thread would, until `done` or a few seconds have passed. */
    template <typename Done>
    bool RenderUntil (Done&& done)
    {
        processor->prepareToPlay (44100.0, 256);
        juce::AudioBuffer<float> buffer (34, 256);
        juce::MidiBuffer midi;
        // One block is rendered before each check of `done`, on the test's own thread. The kernel
        // moves on only while this loop polls, and the buffer has the 256 samples announced to
        // prepareToPlay.
        return PumpUntil ([&] {
            processor->processBlock (buffer, midi);
            return done();
        }, 10000);
    }

    void Store (int id, float value) { processor->GetUIEventManager()->SetParameter (id, value, false, true, false, false, false, true, true); }
    float Get (int id) { return processor->GetParameter (id); }
    // Points at the live bytes of the pattern store, not at a copy. A test that wants to compare
    // before and after must copy the bytes first.
    uint8_t* PatternImage() { return processor->GetChunkManager()->GetPatternReader().GetData(); }

    TopScreenView& TopPages() { return editor->GetContent()->GetTopPanel(); }
    // The cast is to a reference, so a panel of another type throws here instead of giving a null
    // pointer.
    VXDSeqPanel& LowerPages() { return dynamic_cast<VXDSeqPanel&> (editor->GetContent()->GetSeqPanel()); }
    void EndSlides()
    {
        // Passing true moves the components to their final places, so the tests need not wait for
        // a slide to run its course.
        editor->GetContent()->GetAnimator().cancelAllAnimations (true);
        Pump (20);
    }

    // Members are destroyed in reverse order, so the fakes declared here outlive the processor and
    // editor declared below them.
    FakeBrowser browser;
    FakeWindows windows;
    ScriptedDialogService dialogs;
    // Refers to `dialogs` and must stay declared after it, so that the scope ends while the
    // service still exists.
    platform::ScopedDialogService dialogScope { dialogs };
    std::unique_ptr<VXDAudioProcessor> processor;
    std::unique_ptr<VXDEditorComponent> editor;
};

// Packs four bytes into one header word, with 83 lowest, then the sub-kind and the two data bytes.
// ShortCommand (31, 63, 100) is 0x643F1F53. The masks keep a negative or large data value out of
// its neighbours; the sub-kind is not masked and must fit a byte.
uint32_t ShortCommand (int subKind, int b2, int b3)
{
    return 83u | (uint32_t) subKind << 8 | (uint32_t) (b2 & 0xff) << 16 | (uint32_t) (b3 & 0xff) << 24;
}

// Looks for the header anywhere in the list, so other messages queued in between and their order
// do not matter.
bool Holds (const std::vector<uint32_t>& headers, uint32_t header) { return std::find (headers.begin(), headers.end(), header) != headers.end(); }
} // namespace

TEST_F (EditorMessagesTest, PadsPlayReleaseAndPressThroughTheKernelsQueue)
{
    // Throws away what opening the editor has queued, so that the headers read later come from the
    // pads.
    DrainQueueB();
    Send (T::playPad, { 3, 100 });
    Send (T::releasePad, { 3 });
    Send (T::padPressure, { 5, 70 });
    const std::vector<uint32_t> headers = DrainQueueB();
    // Pad 3 travels as 63, which is 60 above its number, followed by the velocity. The release
    // carries the same 63 and a zero.
    EXPECT_TRUE (Holds (headers, ShortCommand (31, 63, 100)));
    EXPECT_TRUE (Holds (headers, ShortCommand (32, 63, 0)));
    // A pad outside the sixteen, or a message without its pad, sends nothing.
    Send (T::playPad, { 16, 100 });
    Send (T::playPad, { -1, 100 });
    Send (T::playPad, { 2 });
    Send (T::releasePad, {});
    // The drain above has already emptied the queue, so a header found here could only come from
    // the refused messages.
    EXPECT_TRUE (DrainQueueB().empty());
}

TEST_F (EditorMessagesTest, EffectAndModuleEditsReachTheKernel)
{
    DrainQueueB();
    Send (T::setEffectType, { 17, 0, 30 });
    // This drain also clears the queue, so the next check cannot pass on messages left over from
    // the change of type.
    EXPECT_FALSE (DrainQueueB().empty());
    Send (T::setEffectParameter, { 1, 0, 2, 8000 });
    Send (T::setModuleParameter, { 1, 5, 3, 9000 });
    EXPECT_FALSE (DrainQueueB().empty());
    int target = -1, slot = -1;
    // Each row gives the two inputs, then the expected target and slot. Tracks 0 to 15 become
    // targets 1 to 16 and keep their slot. 16, 17 and 18 share target 0, where 16 lands on slot 2
    // and 17 on slot 3 whatever slot number these rows pass in.
    const int cases[][4] = { { 0, 1, 1, 1 }, { 15, 0, 16, 0 }, { 16, 0, 0, 2 }, { 17, 1, 0, 3 }, { 18, 1, 0, 1 } };
    for (const auto& c : cases)
    {
        EditorSoundMessages::EffectTarget (c[0], c[1], target, slot);
        EXPECT_EQ (target, c[2]) << c[0];
        EXPECT_EQ (slot, c[3]) << c[0];
    }
}

TEST_F (EditorMessagesTest, PatternSelectionWritesTheNextBankAndPatternUnlessEraseOrCopyIsOn)
{
    Send (T::selectPattern, { 5, 2 });
    EXPECT_FLOAT_EQ (Get (P::nextPatternSelection), 5.0f);
    EXPECT_FLOAT_EQ (Get (P::nextBankSelection), 2.0f);
    // The parameter `erase` carries both modes, 1 and 2. In either one the pattern still follows
    // the message and only the bank is held at 2.
    for (const float mode : { 1.0f, 2.0f })
    {
        Store (P::erase, mode);
        Send (T::selectPattern, { 7, 3 });
        EXPECT_FLOAT_EQ (Get (P::nextPatternSelection), 7.0f);
        EXPECT_FLOAT_EQ (Get (P::nextBankSelection), 2.0f) << "the bank stays while mode " << mode << " is on";
    }
    Store (P::erase, 0.0f);
    // Patterns end at 15 and banks at 3. The second message names a valid pattern, 1, with bank 4,
    // and is refused as a whole: the pattern stays 7.
    Send (T::selectPattern, { 16, 0 });
    Send (T::selectPattern, { 1, 4 });
    EXPECT_FLOAT_EQ (Get (P::nextPatternSelection), 7.0f) << "a pattern or bank outside the store is not chosen";
}

TEST_F (EditorMessagesTest, ScreenMessagesSlideTheScreensOntoTheirPages)
{
    VXDContentComponent& content = *editor->GetContent();
    // The first integer chooses what moves: 1 the lower screen, 2 the upper screen and 0 the
    // scrolled view, as the later sends show.
    Send (T::slideScreen, { 1, 3 });
    EXPECT_TRUE (content.GetLowerScreen().isVisible());
    EXPECT_EQ (LowerPages().GetShownPage(), LowerScreenView::preferences);
    Send (T::motionParameter, { 0, P::channelVolume, 0 });
    EXPECT_EQ (LowerPages().GetShownPage(), LowerScreenView::sequencer);
    Send (T::openMixer, {});
    EXPECT_TRUE (content.GetUpperScreen().isVisible());
    // The upper screen was closed until now, so its slide has to be finished before the page is
    // read. The later switches happen on an open screen and need no such step.
    EndSlides();
    EXPECT_EQ (vexel_test::ShownTopPage (TopPages()), TopScreenView::mixer);
    Send (T::openLibrary, {});
    EXPECT_EQ (vexel_test::ShownTopPage (TopPages()), TopScreenView::library) << "an open screen switches at once";
    Send (T::openInstrumentEdit, { 99 });
    EXPECT_EQ (vexel_test::ShownTopPage (TopPages()), TopScreenView::studioEditLayout);
    Send (T::slideScreen, { 2, 0 });
    EXPECT_EQ (vexel_test::ShownTopPage (TopPages()), TopScreenView::studio) << "closing shows the studio page";
    Send (T::slideScreen, { 0, 1 });
    // The view scrolls down by the height of the controller panel, but no further than the content
    // allows, which is the content height less the visible height. The smaller of the two is the
    // position reached.
    EXPECT_EQ (editor->GetViewport()->getViewPositionY(), juce::jmin (content.GetControllerPanel()->getHeight(),
                                                                      content.getHeight() - editor->GetViewport()->getViewHeight()));
}

TEST_F (EditorMessagesTest, WindowsOfSoundDesignerModeAndTheAssignmentWindow)
{
    Send (T::openModuleGraph, { 4 });
    EXPECT_EQ (windows.graphWindowsMade, 0) << "only in sound-designer mode";
    Store (P::soundDesignerMode, 1.0f);
    // The first of these makes the window and the second only gives the same window another
    // instrument. 16 and -3 lie on either side of the range 0 to 15.
    Send (T::openModuleGraph, { 4 });
    Send (T::openModuleGraph, { 9 });
    Send (T::openModuleGraph, { 16 });
    Send (T::openModuleGraph, { -3 });
    EXPECT_EQ (windows.graphWindowsMade, 1) << "made once";
    EXPECT_EQ (windows.graphInstruments, (std::vector<int> { 4, 9 })) << "no instrument outside the sixteen";
    // Knob 5 is accepted and knob 6 is not, so the last knob counted from 0 is 5. Instrument 16 is
    // refused even with a valid knob.
    Send (T::openParameterAssign, { 2, 5 });
    Send (T::openParameterAssign, { 2, 6 });
    Send (T::openParameterAssign, { 16, 0 });
    EXPECT_EQ (windows.assignWindows, (std::vector<std::pair<int, int>> { { 2, 5 } }));
}

TEST_F (EditorMessagesTest, TheBrowserWindowOpensOnItsPageAndCloses)
{
    Send (T::openBrowser, { 0, 3 });
    EXPECT_EQ (browser.runs, (std::vector<std::pair<int, int>> { { 0, 3 } }));
    editor->SendGuiMessage (T::openBrowser, nullptr, true);
    EXPECT_EQ (browser.runs.size(), 1u) << "a null message does nothing";
    // The fake still says that no window is open, so the request to close must not reach it.
    Send (T::closeBrowser, {});
    EXPECT_EQ (browser.closes, 0) << "nothing to close";
    browser.open = true;
    Send (T::openBrowser, { 0, 1 });
    EXPECT_EQ (browser.runs.size(), 1u) << "one window at a time";
    Send (T::closeBrowser, {});
    EXPECT_EQ (browser.closes, 1);
}

TEST_F (EditorMessagesTest, RexSlicesPrepareOnlyTheSixteenTracksAndALaneChoiceSwitchesAutomation)
{
    juce::StringArray files;
    // Four more files than there are tracks. If the loop over the files were not bounded, the
    // extra ones would write to parameters beyond the sixteen of a knob.
    for (int i = 0; i < 20; ++i)
        files.add (Folder().getChildFile ("slice" + juce::String (i) + ".wav").getFullPathName());
    // Gives the last track a value other than the expected 0.5, so the check below proves that the
    // load reached track 15.
    Store (P::assignableKnob1 + 15, 0.25f);
    Send (T::loadSlices, std::make_unique<NJGuiMessageWithMultipleFilename> (files, 0, 0));
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_FLOAT_EQ (Get (P::assignableKnob1 + i), 0.5f) << i;
        // The knobs are stored in runs of sixteen, one id per track, so 32 + i is the same track
        // two runs further on.
        EXPECT_FLOAT_EQ (Get (P::assignableKnob1 + 32 + i), 1.0f) << i;
    }
    auto* preset = dynamic_cast<VXDPreset*> (editor->GetCurrentPreset());
    ASSERT_NE (preset, nullptr);
    EXPECT_EQ (preset->GetTrackAttribute (15, "AssignParameter_5"), "Shift Range");

    AutomationLane lane;
    ASSERT_TRUE (processor->GetAutomationLane (P::channelVolume + 2, lane));
    // With 1 as the first integer the message switches the lane instead of turning the page: a
    // last integer of 0 turns automation on and 1 turns it off.
    Send (T::motionParameter, { 1, P::channelVolume + 2, 0 });
    EXPECT_TRUE (processor->IsLaneAutomationEnabled (P::channelVolume + 2));
    Send (T::motionParameter, { 1, P::channelVolume + 2, 1 });
    EXPECT_FALSE (processor->IsLaneAutomationEnabled (P::channelVolume + 2));
    // Sent while the lane is off, because 0 means on: a missing last integer wrongly read as 0
    // would switch the lane on and be noticed.
    Send (T::motionParameter, { 1, P::channelVolume + 2 });
    Send (T::motionParameter, { 1, 1 << 30, 0 });
    EXPECT_FALSE (processor->IsLaneAutomationEnabled (P::channelVolume + 2)) << "an incomplete choice or an id outside the space does nothing";
}

TEST_F (EditorMessagesTest, AnAudioExportStartsOnlyWithAFileAndShowsTheHoldLine)
{
    Send (T::audioExport, { 0, 0, 1 });
    EXPECT_EQ (processor->GetUIEventManager()->GetAudioExporter(), nullptr) << "a plain message holds no file";
    Send (T::audioExport, std::make_unique<NJGuiMessageWithMultipleFilename> (juce::StringArray(), 3, 0));
    EXPECT_EQ (processor->GetUIEventManager()->GetAudioExporter(), nullptr);
    auto message = std::make_unique<NJGuiMessageWithMultipleFilename> (juce::StringArray (Folder().getChildFile ("out.wav").getFullPathName()), 3, 0);
    // The integers are the same 0, 0, 1 as in the plain message above, so the file name is what
    // lets this export start.
    message->SetInt (0, 0);
    message->SetInt (1, 0);
    message->SetInt (2, 1);
    Send (T::audioExport, std::move (message));
    EXPECT_NE (processor->GetUIEventManager()->GetAudioExporter(), nullptr);
    EXPECT_TRUE (editor->GetRenderPopup()->GetShowHoldLine());
    // Ends the export here, so that none is still running when TearDown takes the editor and the
    // processor apart.
    processor->GetUIEventManager()->StopAudioExporter();
}

TEST_F (EditorMessagesTest, LoadsOfLayersInstrumentsAndFoldersAreHandedOn)
{
    juce::UndoManager& undo = processor->GetUndoManager();
    // The undo manager reports the size of its stored actions. Growth means that an action was
    // added, so the test needs no knowledge of what the action holds.
    const int transactions = undo.getNumberOfUnitsTakenUpByStoredCommands();
    auto sample = std::make_unique<NJGuiMessageWithFile> (Folder().getChildFile ("none.wav"), 4, 0);
    // Fills the integers with 1, 0, 0, 1, where the first is the track. The file does not exist,
    // yet the load is still stored as an undoable step.
    for (uint32_t i = 0; i < 4; ++i)
        sample->SetInt (i, i == 0 ? 1 : (i == 3 ? 1 : 0));
    Send (T::loadLayerSample, std::move (sample));
    EXPECT_GT (undo.getNumberOfUnitsTakenUpByStoredCommands(), transactions) << "the layer load is undoable";
    Send (T::loadLayerSample, { 1, 0, 0, 1 });
    auto outside = std::make_unique<NJGuiMessageWithFile> (Folder().getChildFile ("none.wav"), 4, 0);
    outside->SetInt (0, 16);
    const int afterOne = undo.getNumberOfUnitsTakenUpByStoredCommands();
    Send (T::loadLayerSample, std::move (outside));
    EXPECT_EQ (undo.getNumberOfUnitsTakenUpByStoredCommands(), afterOne) << "no track 17, and a plain message holds no file";

    // The folder is empty, so no sample can be found in it. The track must still remember it as
    // its root path.
    const juce::File folder = Folder().getChildFile ("kit");
    folder.createDirectory();
    auto multi = std::make_unique<NJGuiMessageWithFile> (folder, 1, 0);
    multi->SetInt (0, 6);
    Send (T::loadMultiSample, std::move (multi));
    auto* preset = dynamic_cast<VXDPreset*> (editor->GetCurrentPreset());
    ASSERT_NE (preset, nullptr);
    EXPECT_EQ (preset->GetTrackAttribute (6, "ROOT_PATH"), folder.getFullPathName());

}

TEST_F (EditorMessagesTest, AnInstrumentLoadStartsForATrackOfTheSixteenOnly)
{
    // The kernel runs, so the project's start-up send completes and a load may start.
    VXDUIEventManager& events = *processor->GetUIEventManager();
    ASSERT_TRUE (RenderUntil ([&] { return ! events.IsSendPending(); }));
    // Each of the three fails for its own reason: target track 16, source track -1, and no source
    // track at all. The accepted message below differs from the last two only in its third
    // integer.
    Send (T::loadInstrument, { 0, 16, 0 });
    Send (T::loadInstrument, { 0, 3, -1 });
    Send (T::loadInstrument, { 0, 3 });
    EXPECT_FALSE (events.IsLoadBusy()) << "no track outside the sixteen, and a plain message names its source track";
    Send (T::loadInstrument, { 0, 3, 0 });
    EXPECT_TRUE (events.IsLoadBusy());
}

TEST_F (EditorMessagesTest, IgnoredTypesChangeNothing)
{
    // Copies the first 4096 bytes of the store, which is the stretch compared after the messages.
    const std::vector<uint8_t> before (PatternImage(), PatternImage() + 4096);
    for (const int type : { T::instrumentEditValues, T::sequencerNames, T::mode35, T::notice36 })
        Send (type, { 1, 2, 3, 4 });
    EXPECT_EQ (std::memcmp (before.data(), PatternImage(), before.size()), 0);
    EXPECT_FALSE (editor->GetContent()->GetLowerScreen().isVisible());
    EXPECT_TRUE (dialogs.messageBoxes.empty());
}

//==============================================================================
// Copies, moves, swaps and resets.

TEST_F (EditorMessagesTest, ACopyOfPatternsAsksFirstAndIsUndoneByteForByte)
{
    // Bank 1 is B. The message carries no bank, so the copy takes it from this parameter: B1 is
    // pattern 16 of the store and B3 is pattern 18.
    Store (P::currentBank, 1.0f);
    uint8_t* image = PatternImage();
    const size_t pattern = sizeof (Pattern);
    auto* steps = image + (size_t) (16 + 0) * pattern;
    // Writes a scattered mark into the source, such as 5 at byte 5 and 71 at byte 199 (199 &
    // 0x7f). Were source and target alike, the comparison after the copy would prove nothing.
    for (size_t i = 5; i < pattern; i += 97)
        steps[i] = (uint8_t) (i & 0x7f);
    const std::vector<uint8_t> source (image + 16 * pattern, image + 17 * pattern);
    const std::vector<uint8_t> target (image + 18 * pattern, image + 19 * pattern);

    dialogs.messageBoxAnswers = { 0 };
    Send (T::copyMoveSwap, { 2, 0, 0, 2 });
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].message, "Are you sure you want to\ncopy patterns B1 to B3 ?\n");
    ASSERT_EQ (dialogs.messageBoxes[0].buttons.size(), 2u);
    EXPECT_EQ (dialogs.messageBoxes[0].buttons[0].text, "Yes");
    EXPECT_EQ (std::memcmp (image + 18 * pattern, target.data(), pattern), 0) << "No leaves it";

    // The answer is not a button index: 1 is the first button, "Yes", and 0 is "No".
    dialogs.messageBoxAnswers = { 1 };
    Send (T::copyMoveSwap, { 2, 0, 0, 2 });
    EXPECT_EQ (std::memcmp (image + 18 * pattern, source.data(), pattern), 0);
    EXPECT_EQ (processor->GetUndoManager().getUndoDescription(), "Copy patterns");
    processor->GetUndoManager().undo();
    EXPECT_EQ (std::memcmp (image + 18 * pattern, target.data(), pattern), 0);
    processor->GetUndoManager().redo();
    EXPECT_EQ (std::memcmp (image + 18 * pattern, source.data(), pattern), 0);
}

TEST_F (EditorMessagesTest, AMoveOfTracksEmptiesTheFirstAndASwapOfPartsExchangesSteps)
{
    Store (P::currentBank, 0.0f);
    Store (P::currentPattern, 2.0f);
    VXDPatternRecallInfoReader& reader = processor->GetChunkManager()->GetPatternReader();
    // The arguments are bank, pattern, step, track and velocity. The two steps lie in different
    // halves of the pattern, so the swap of parts has something to carry in each direction.
    reader.SetStepVelocity (0, 2, 5, 3, 99);
    reader.SetStepVelocity (0, 2, 20, 7, 77);
    dialogs.messageBoxAnswers = { 1, 1 };
    // Moves track 3 to track 4 in the current bank and pattern. The velocity stays at step 5 and
    // leaves its old track empty.
    Send (T::copyMoveSwap, { 1, 5, 3, 4 });
    EXPECT_EQ (reader.GetStepVelocity (0, 2, 5, 4), 99);
    EXPECT_EQ (reader.GetStepVelocity (0, 2, 5, 3), 0);
    // Parts are 16 steps long, so step 5 goes to 5 + 16 = 21 and step 20 comes to 20 - 16 = 4. The
    // first note is now on track 4 because of the move before.
    Send (T::copyMoveSwap, { 3, 3, 0, 1 });
    EXPECT_EQ (reader.GetStepVelocity (0, 2, 21, 4), 99);
    EXPECT_EQ (reader.GetStepVelocity (0, 2, 4, 7), 77);
    EXPECT_EQ (dialogs.messageBoxes.size(), 2u);
}

TEST_F (EditorMessagesTest, TheInsertEffectsAndAnItemOntoItselfAreNotOffered)
{
    Send (T::copyMoveSwap, { 2, 4, 0, 1 });
    Send (T::copyMoveSwap, { 3, 0, 4, 4 });
    EXPECT_TRUE (dialogs.messageBoxes.empty()) << "no box for an edit that would change nothing";
}

TEST_F (EditorMessagesTest, IntegersOutsideThePatternStoreNeverReachIt)
{
    uint8_t* image = PatternImage();
    // Copies the entire store, since a stray write could land far from the pattern being edited.
    juce::MemoryBlock before (image, PatternStore::byteCount);
    // Every question would be answered with yes. If a bad message got as far as asking, its edit
    // would go ahead and show in the bytes instead of being stopped by a "No".
    dialogs.messageBoxAnswers = std::deque<int> (32, 1);
    // Copies, moves and swaps of items that do not exist.
    Send (T::copyMoveSwap, { 2, 0, 0, 40 });
    Send (T::copyMoveSwap, { 3, 1, -1, 2 });
    Send (T::copyMoveSwap, { 1, 5, 3, 1 << 24 });
    Send (T::copyMoveSwap, { 3, 3, 0, 9 });
    Send (T::copyMoveSwap, { 2, 0, 1 });
    // Resets of a bank, pattern, track or lane that do not exist.
    Send (T::resetRequest, { 2, 1, 7, 0, 0 });
    // The integers are kind, track, bank, pattern and lane. The resets around this one put bank 7,
    // pattern 200, track -5 and lane 36 in turn out of range, and the last one is too short.
    Send (T::resetRequest, { 3, 1, 0, 200, 0 });
    Send (T::resetRequest, { 2, -5, 0, 0, 0 });
    Send (T::resetRequest, { 4, 1, 0, 0, 36 });
    Send (T::resetRequest, { 2, 1, 0 });
    EXPECT_TRUE (dialogs.messageBoxes.empty()) << "nothing out of range is even asked";
    EXPECT_EQ (std::memcmp (before.getData(), image, PatternStore::byteCount), 0);
    // A module graph or a zone of a track that does not exist.
    Store (P::soundDesignerMode, 1.0f);
    // Sound-designer mode has just been switched on, so the track number is the only ground left
    // for refusing this window.
    Send (T::openModuleGraph, { 1 << 20 });
    Send (T::keyboardToEnvelope, { 16, 4 });
    Send (T::keyboardToEnvelope, { -1, 4 });
    Send (T::keyboardToEnvelope, { 3 });
    EXPECT_EQ (windows.graphWindowsMade, 0);
    EXPECT_EQ (std::memcmp (before.getData(), image, PatternStore::byteCount), 0);
}

TEST_F (EditorMessagesTest, ATrackResetAsksThenClearsTheTrackAndRefreshesIt)
{
    VXDPatternRecallInfoReader& reader = processor->GetChunkManager()->GetPatternReader();
    reader.SetStepVelocity (1, 3, 4, 2, 90);
    reader.SetStepVelocity (1, 3, 4, 5, 80);
    // Writes automation for lane 2 of track 2, at the step that also holds the velocity of 90.
    // Each of the two resets can then be seen to clear its own share.
    reader.SetParameterAutomation (2, 1, 3, 2, 4, 0, 0.7f);
    // Bit 2 of the mask stands for lane 2, the lane that LaneHasData is asked about below.
    reader.UpdateLaneMask (1, 3, 2, 4, 1u << 2, 0.7f);
    TypeListener refreshes;
    // Declared after the listener, so the registration ends before the listener it points to is
    // destroyed.
    NJListenerRegistration registration = NJListenerRegistration::GuiMessage (editor.get(), T::refresh, &refreshes);

    dialogs.messageBoxAnswers = { 0 };
    // Kind 3 with track 2, bank 1 and pattern 3. Unlike the copies, a reset names its bank and
    // pattern in the message and does not depend on the current selection.
    Send (T::resetRequest, { 3, 2, 1, 3, 0 });
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].message, "Are you sure you want to Reset track automations ?\n");
    EXPECT_EQ (dialogs.messageBoxes[0].buttons[0].text, "Ok");
    EXPECT_TRUE (reader.LaneHasData (1, 3, 2, 2)) << "Cancel leaves it";

    dialogs.messageBoxAnswers = { 1 };
    Send (T::resetRequest, { 3, 2, 1, 3, 0 });
    EXPECT_FALSE (reader.LaneHasData (1, 3, 2, 2));
    EXPECT_EQ (reader.GetStepVelocity (1, 3, 4, 2), 90) << "the automations only";
    dialogs.messageBoxAnswers = { 1 };
    // The same place with kind 2, which clears the steps that the automation reset had left alone.
    Send (T::resetRequest, { 2, 2, 1, 3, 0 });
    EXPECT_EQ (reader.GetStepVelocity (1, 3, 4, 2), 0);
    EXPECT_EQ (reader.GetStepVelocity (1, 3, 4, 5), 80) << "that track only";
    // The refreshes are waited for, as they need not have arrived when Send returns. Two are
    // expected, one for each confirmed reset; the cancelled one comes first, so a refresh from it
    // would be counted too.
    EXPECT_TRUE (PumpUntil ([&] { return refreshes.heard.size() >= 2; }));
    // The first integer of the refresh is the track that was reset.
    EXPECT_EQ (refreshes.heard[0], std::make_pair ((int) T::refresh, 2));
}
