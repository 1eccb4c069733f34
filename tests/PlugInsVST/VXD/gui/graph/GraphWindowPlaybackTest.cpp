/*
 * Plays drum hits through a real processor and compares the recorded samples, so an edit made in
 * the graph window or an assign panel counts when it changes the sound. The fixture opens the
 * processor and editor, waits until the start-up send is done, then renders audio block by block.
 * Both tests find a suitable drum in the start project, record two hits at one setting, change
 * something and record again. The spread between the two like hits sets the threshold, because a
 * drum need not sound exactly the same twice.
 */
#include "tests/PlugInsVST/VXD/gui/shell/EditorTestSupport.h"
#include "tests/support/TestDisplay.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/graph/AssignParamList.h"
#include "VXD/gui/graph/AssignmentEntry.h"
#include "VXD/gui/graph/ConnectionRule.h"
#include "VXD/gui/graph/VXDParameterAssignPanel.h"
#include "VXD/storage/AssignmentSlot.h"
#include "VXD/gui/graph/ModuleComponent.h"
#include "VXD/gui/graph/PluginEditorWindow.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDProgramPreset.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace K = ModuleKinds;

namespace
{
constexpr double rate = 44100.0;
// A recorded hit is 200 blocks of 64 samples, 12800 in all or about 0.29 seconds at 44100 Hz.
// Notes count up from 36, so instrument 4 is played by note 40.
constexpr int block = 64, hitBlocks = 200, firstPadNote = 36;

class GraphWindowPlaybackTest : public EditorTest
{
protected:
    void SetUp() override
    {
        processor = OpenProcessor();
        ASSERT_NE (processor, nullptr);
        editor = OpenEditor (*processor);
        ASSERT_NE (editor, nullptr);
        processor->prepareToPlay (rate, block);
        Pump (50);
        // Each poll renders a block as well as running the message loop, so audio processing and
        // messages both go on while the send is pending. A send still under way could change the
        // sound between two hits.
        ASSERT_TRUE (PumpUntil ([&] { Render(); return ! processor->GetUIEventManager()->IsSendPending(); }, 10000));
    }
    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }
    void Render (juce::MidiBuffer midi = {})
    {
        buffer.clear();
        processor->processBlock (buffer, midi);
    }
    /** The main pair of one hit of the drum, from its note to its tail. */
    std::vector<float> Hit (int track)
    {
        // Fifty empty blocks, 3200 samples or about 73 ms, give the previous hit time to fade
        // before the new note.
        for (int b = 0; b < 50; ++b)
            Render();
        std::vector<float> out;
        for (int b = 0; b < hitBlocks; ++b)
        {
            juce::MidiBuffer midi;
            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, firstPadNote + track, (juce::uint8) 100), 0);
            // The note is released at block 100, so the first 6400 samples hold the note and the
            // last 6400 its release.
            if (b == hitBlocks / 2)
                midi.addEvent (juce::MidiMessage::noteOff (1, firstPadNote + track), 0);
            Render (midi);
            for (int i = 0; i < block; ++i)
                out.push_back (buffer.getSample (0, i) + buffer.getSample (1, i));
            if (b % 20 == 0)
                Pump (1);
        }
        return out;
    }
    // Root mean square of the sample-by-sample difference: {1, 0} against {0, 0} gives sqrt (1 /
    // 2), about 0.71. The sum is divided by the size of a, so a must not be empty and both should
    // have the same length.
    static double Difference (const std::vector<float>& a, const std::vector<float>& b)
    {
        double sum = 0.0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            sum += (double) (a[i] - b[i]) * (a[i] - b[i]);
        return std::sqrt (sum / (double) a.size());
    }
    static double Rms (const std::vector<float>& a) { return Difference (a, std::vector<float> (a.size(), 0.0f)); }

    /** A real press, drag and release through the window's peer, as the X server hands them over. */
    static void MouseGesture (juce::Component& window, juce::Point<int> from, juce::Point<int> to)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto local = [&] (juce::Point<int> screen) { return peer->globalToLocal (screen.toFloat()); };
        const auto time = juce::Time::currentTimeMillis();
        const auto none = juce::ModifierKeys(), left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        const auto send = [&] (juce::Point<int> at, juce::ModifierKeys mods, int64_t t) {
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, local (at), mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, t);
        };
        // A move with no button down comes first, so the pointer is already over the starting
        // component when the press arrives.
        send (from, none, time);
        send (from, left, time + 10);
        // Ten moves with the button held make it a drag. The offset is multiplied before it is
        // divided, so the last step ends exactly on the target: an offset of 25 pixels gives 2 at
        // step 1 and 25 at step 10. The time stamps keep rising up to the release.
        for (int s = 1; s <= 10; ++s)
            send (from + (to - from) * s / 10, left, time + 20 + 10 * s);
        send (to, none, time + 200);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    std::unique_ptr<VXDAudioProcessor> processor;
    std::unique_ptr<VXDEditorComponent> editor;
    juce::AudioBuffer<float> buffer { 34, block };
};

// Returns the first window of this type among the top-level windows, or null when none is open.
PluginEditorWindow* FindGraphWindow()
{
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* window = dynamic_cast<PluginEditorWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            return window;
    return nullptr;
}
} // namespace

TEST_F (GraphWindowPlaybackTest, AnEnvelopeWiredIntoAnOscillatorsPitchInTheWindowIsOneConnectionAndIsHeard)
{
    if (! PrepareTestDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    VXDUIEventManager& events = *processor->GetUIEventManager();
    events.SetParameter (ParameterIds::soundDesignerMode, 1.0f, false, true, false, false, false, true, true);
    // A drum of the start project with a sounding oscillator whose pitch input an envelope of the drum can still reach.
    int track = -1, envelope = -1, oscillator = -1;
    constexpr int pitchInput = 0;
    // Tracks count from 1 here, while instruments and pads count from 0, hence the track - 1
    // further down. Each loop also tests track, so the first match ends the whole search.
    for (int t = 1; t <= 16 && track < 0; ++t)
    {
        VXDProgramPreset* program = processor->GetChunkManager()->GetTrackProgram (t);
        const auto present = [&] (int instance) {
            int length = 0;
            const int16_t* record = program->GetRecord (instance, length);
            return record != nullptr && record[3] >= 0;
        };
        for (int e = 14; e <= 19 && track < 0; ++e)
            for (int o = 1; o <= 9 && track < 0; ++o)
            {
                // Both modules must already be the source of some connection; one with nothing
                // wired to its output is passed over.
                bool sounding = false, shaping = false;
                for (int c = 0; c < program->GetConnectionCount(); ++c)
                {
                    const uint32_t w = program->GetConnectionManager().GetEntries()[c].word;
                    sounding = sounding || ConnectionWord::GetSourceInstance (w) == o;
                    shaping = shaping || ConnectionWord::GetSourceInstance (w) == e;
                }
                if (sounding && shaping && present (e) && present (o)
                    && ConnectionRule::CanConnect (e, 0, o, 0, &program->GetConnectionManager()))
                    track = t, envelope = e, oscillator = o;
            }
    }
    ASSERT_GE (track, 1) << "no drum with an envelope and an oscillator";

    auto message = std::make_unique<NJGuiMessage> (1u, 0u);
    message->SetInt (0, track - 1);
    editor->SendGuiMessage (NJGuiMessageType::openModuleGraph, std::move (message), true);
    // Looked up straight after the send, so the message has to open the window before
    // SendGuiMessage returns.
    PluginEditorWindow* window = FindGraphWindow();
    ASSERT_NE (window, nullptr);
    window->setBounds (0, 0, 1000, 800);
    Pump (100);
    GraphEditorPanel& canvas = window->GetDocument().GetCanvas();
    // Both pointers are used again after UpdateComponents, which therefore has to keep these
    // components alive.
    ModuleComponent* source = canvas.FindModuleComponent (envelope);
    ModuleComponent* destination = canvas.FindModuleComponent (oscillator);
    ASSERT_NE (source, nullptr);
    ASSERT_NE (destination, nullptr);
    // Connected modules without a place of their own share a corner: give the two room, as dragging their boxes does.
    const auto place = [&] (ModuleComponent* box, int x, int y) {
        // Node positions are fractions of the canvas, measured to the box's far corner: a box 100
        // wide placed at x 300 is stored as 400 / canvasWidth.
        window->GetDocument().GetGraph().SetNodePosition (box->GetInstance(), (x + box->getWidth()) / (double) GraphEditorPanel::canvasWidth,
                                                          (y + box->getHeight()) / (double) GraphEditorPanel::canvasHeight);
    };
    place (source, 300, 400);
    place (destination, 600, 500);
    canvas.UpdateComponents();
    Pump (50);

    Hit (track - 1); // the first hit after the project's start-up send
    const auto a = Hit (track - 1), b = Hit (track - 1);
    ASSERT_GT (Rms (a), 1e-4) << "the drum is silent";
    const int before = processor->GetChunkManager()->GetTrackProgram (track)->GetConnectionCount();
    // Pins are grabbed by their jacks, where the wires that already end there give way.
    const auto jack = [&] (ModuleComponent* box, int pin, bool input) {
        // The pin has to exist, since its position is dereferenced. The result is in screen
        // coordinates, as MouseGesture expects.
        return canvas.localPointToGlobal (*box->GetPinPosition (pin, input));
    };
    MouseGesture (*window, jack (source, 0, false), jack (destination, pitchInput, true));
    EXPECT_EQ (processor->GetChunkManager()->GetTrackProgram (track)->GetConnectionCount(), before + 1);
    const auto c = Hit (track - 1);
    // If the two earlier hits differ by 0.001, the wired one must differ by more than 0.0021. The
    // added 0.0001 keeps the bar above zero when they are identical.
    EXPECT_GT (Difference (b, c), 2.0 * Difference (a, b) + 1e-4) << "a-b " << Difference (a, b) << " b-c " << Difference (b, c);
}

TEST_F (GraphWindowPlaybackTest, EachAssignedUnitOfAKnobIsHeardWhenTheKnobTurns)
{
    VXDUIEventManager& events = *processor->GetUIEventManager();
    VXDPresetChunkManager& chunks = *processor->GetChunkManager();
    // A drum with a sounding oscillator and a modulation connection into it.
    int track = -1, oscillator = -1;
    uint32_t modulation = 0;
    for (int t = 1; t <= 16 && track < 0; ++t)
    {
        VXDProgramPreset* program = chunks.GetTrackProgram (t);
        for (int c = 0; c < program->GetConnectionCount() && track < 0; ++c)
        {
            const uint32_t w = program->GetConnectionManager().GetEntries()[c].word;
            const int destination = ConnectionWord::GetDestinationInstance (w);
            // The whole connection word is kept, as its source and key are needed later to pick
            // the same wire in the second panel.
            if (destination >= 1 && destination <= 9 && ConnectionWord::GetDestinationPort (w) == 0)
                track = t, oscillator = destination, modulation = w;
        }
    }
    ASSERT_GE (track, 1) << "no drum with a modulated oscillator";
    const int instrument = track - 1;
    const ModuleEditContext context { nullptr, &chunks, &events, track };
    VXDParameterAssignPanel first (context, instrument, 0), second (context, instrument, 1);
    // Whatever the factory gave the two knobs goes ("None" on every unit), then knob 1's first unit
    // drives the oscillator's coarse tune and knob 2's the modulation's amount.
    for (auto* panel : { &first, &second })
        for (int u = 0; u < VXDParameterAssignPanel::unitCount; ++u)
            panel->GetSlide (u).GetModuleBox().setSelectedId (-1, juce::sendNotificationSync);
    // Reads the units back from the stored program, so a leftover assignment cannot be what makes
    // a knob audible.
    for (int knob : { 0, 1 })
        for (int u = 0; u < VXDParameterAssignPanel::unitCount; ++u)
            ASSERT_EQ (chunks.GetTrackProgram (track)->GetAssignmentSlot (knob, u)[AssignmentSlot::type], AssignmentSlot::freeType);
    // Module items use the instance number plus one, as a combo box id of 0 means no selection.
    // The module is chosen first because the parameter items depend on it.
    first.GetSlide (0).GetModuleBox().setSelectedId (oscillator + 1, juce::sendNotificationSync);
    first.GetSlide (0).GetParamBox().setSelectedId (10, juce::sendNotificationSync);
    second.GetSlide (0).GetModuleBox().setSelectedId (ConnectionWord::GetSourceInstance (modulation) + 1, juce::sendNotificationSync);
    second.GetSlide (0).GetParamBox().setSelectedId (AssignParamList::ConnectionItemId (ConnectionWord::GetKey (modulation)),
                                                     juce::sendNotificationSync);
    ASSERT_EQ (chunks.GetTrackProgram (track)->GetAssignmentSlot (1, 0)[AssignmentSlot::type], AssignmentSlot::connectionAmountType);

    struct Target
    {
        int knob;
        const char* what;
    };
    for (const Target target : { Target { 0, "coarse tune" }, Target { 1, "modulation amount" } })
    {
        SCOPED_TRACE (target.what);
        const int id = AssignmentEntry::KnobParameterId (track, target.knob);
        const auto turn = [&] (float value) {
            // Twenty blocks, 1280 samples or about 29 ms, let the new value take effect before the
            // next note.
            events.SetParameter (id, value, true, true, false, false, false, true, true);
            for (int b = 0; b < 20; ++b)
                Render();
        };
        turn (0.0f);
        // This hit is discarded, so the tail of the previous setting stays out of the first
        // recording.
        Hit (instrument);
        const auto low = Hit (instrument), lowAgain = Hit (instrument);
        turn (1.0f);
        const auto high = Hit (instrument);
        EXPECT_GT (Difference (low, high), 2.0 * Difference (low, lowAgain) + 1e-4)
            << "low-high " << Difference (low, high) << " low-low " << Difference (low, lowAgain);
    }
    // The first pass left knob 1 at 1.0 and the second pass turned only knob 2, so the word is
    // still at its top.
    EXPECT_NEAR (chunks.GetRecordWord (track, oscillator, 10), 16256, 1); // the knob at its top puts the coarse tune at its top
}
