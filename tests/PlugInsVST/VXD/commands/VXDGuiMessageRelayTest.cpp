/*
 * Tests the relay that carries messages from any thread to whichever editor is attached, and the
 * progress messages built on top of it. Posted messages wait for the message loop, so the tests
 * pump it before they look at what a listener heard. Parameter notices and preset refreshes are
 * checked without pumping, as they reach the editor within the call. The relay holds an editor it
 * does not own, so tests detach it before that editor is destroyed.
 */
#include "GuiMessageFakes.h"
#include "MessageLoop.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJGuiMessageWithMultipleString.h"
#include "VXD/commands/VXDGuiMessageRelay.h"
#include "VXD/commands/VXDProgressMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <tuple>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
using Lines = std::vector<std::string>;

class VXDGuiMessageRelayTest : public ::testing::Test
{
protected:
    // First member, so JUCE's message manager exists before the relay is built and is shut down
    // after the relay is gone.
    juce::ScopedJuceInitialiser_GUI toolkit;
    Heard heard;
    // Counted messages refer to this counter, so it is declared before the relay and outlives it.
    int deletions = 0;
    VXDGuiMessageRelay relay;
    std::unique_ptr<NJGuiMessage> Counted (int tag) { return std::make_unique<CountedMessage> (deletions, tag); }
};
} // namespace

TEST_F (VXDGuiMessageRelayTest, AMessageReachesTheEditorOpenWhenItArrivesAndIsFreedWhenNoneIs)
{
    // Where the editor is when the message is posted and when it arrives.
    struct Case
    {
        bool openAtPost;
        bool openAtArrival;
        bool delivered;
    };
    // Only the state at arrival decides: a message posted with no editor is still delivered if one
    // is attached before the loop runs, as in the second case.
    const Case cases[] = { { true, true, true }, { false, true, true }, { true, false, false }, { false, false, false } };
    int round = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE (round);
        heard.lines.clear();
        deletions = 0;
        auto editor = std::make_unique<FakeEditor>();
        RecordingGuiListener listener (heard, "view");
        editor->messenger.AddGuiMessageListener (0, &listener);

        relay.Attach (c.openAtPost ? editor.get() : nullptr);
        relay.PostGuiMessage (0, Counted (++round));
        if (! c.openAtArrival)
        {
            // Detaching comes before the reset, otherwise the relay would be left pointing at a
            // destroyed editor.
            relay.Attach (nullptr);
            editor.reset(); // the editor is gone, the message still on its way
        }
        else
        {
            relay.Attach (editor.get());
        }
        // Waits on the deletion rather than the delivery, because the undelivered cases have
        // nothing else to wait for.
        ASSERT_TRUE (PumpUntil ([&] { return deletions == 1; })) << "every message is freed";
        EXPECT_EQ (heard.lines.size(), c.delivered ? 1u : 0u);
        relay.Attach (nullptr);
    }
}

TEST_F (VXDGuiMessageRelayTest, OtherThreadsPostInOrderAndTheRelayGoingFirstStillFreesWhatIsOnItsWay)
{
    FakeEditor editor;
    RecordingGuiListener listener (heard, "view");
    editor.messenger.AddGuiMessageListener (40, &listener);
    relay.Attach (&editor);
    std::thread loader ([&] {
        for (int k = 1; k <= 3; ++k)
            relay.PostGuiMessage (40, Counted (k));
    });
    loader.join();
    // The loader has already joined, so an empty list here shows that posting only queued the
    // messages.
    EXPECT_TRUE (heard.lines.empty()) << "delivered on the message thread only";
    ASSERT_TRUE (PumpUntil ([&] { return deletions == 3; }));
    EXPECT_EQ (heard.lines, (Lines { "view g 40 1", "view g 40 2", "view g 40 3" }));

    auto shortLived = std::make_unique<VXDGuiMessageRelay>();
    shortLived->Attach (&editor);
    shortLived->PostGuiMessage (40, Counted (4));
    // Destroys the relay before the loop has run. The fourth message must then be freed, raising
    // deletions to 4, while the listener still has its three lines.
    shortLived.reset();
    PumpMessages();
    EXPECT_EQ (deletions, 4);
    EXPECT_EQ (heard.lines.size(), 3u);
}

TEST_F (VXDGuiMessageRelayTest, ParameterNoticesAndPresetRefreshesReachOnlyAnOpenEditor)
{
    FakeEditor editor;
    RecordingParameterListener listener (heard, "view");
    editor.messenger.AddParameterListener (3829, &listener);
    // With no editor attached, these two calls are dropped and not kept for later: 0.5 and 3 never
    // show up below.
    relay.NotifyParameterChange (3829, 0.5f);
    relay.RefreshCurrentPreset (3);
    relay.Attach (&editor);
    relay.NotifyParameterChange (3829, 0.25f);
    relay.RefreshCurrentPreset (-1);
    EXPECT_EQ (heard.lines, (Lines { "view p 3829 0.25" }));
    EXPECT_EQ (editor.refreshed, (std::vector<int> { -1 }));
    relay.Attach (nullptr);
}

namespace
{
/** The progress messages the status display hears. */
struct ProgressListener : NJGuiMessageListener
{
    void guiMessageReceived (int type, NJGuiMessage* message) override
    {
        const auto* texts = dynamic_cast<NJGuiMessageWithMultipleString*> (message);
        // The fraction travels as the bit pattern of a float in integer 0, so it is copied back
        // bytewise and not converted as a number.
        int32_t bits = 0;
        if (texts == nullptr || ! message->GetInt (0, bits) || texts->GetStrings().size() != 1)
            return;
        float fraction = 0.0f;
        std::memcpy (&fraction, &bits, sizeof (fraction));
        heard.emplace_back (type, texts->GetStrings()[0], fraction);
    }
    std::vector<std::tuple<int, juce::String, float>> heard;
};
} // namespace

TEST_F (VXDGuiMessageRelayTest, ProgressReachesTheStatusDisplayAsItsTextAndFractionFromAnyThread)
{
    FakeEditor editor;
    ProgressListener status;
    editor.messenger.AddGuiMessageListener (NJGuiMessageType::progress, &status);
    relay.Attach (&editor);
    VXDProgressMessages progress (relay);
    std::thread worker ([&progress] { progress.ShowProgress ("Importing project...", 0.25); });
    worker.join();
    progress.ShowProgress ("Exporting project...", 1.0);
    ASSERT_TRUE (PumpUntil ([&] { return status.heard.size() == 2; }));
    // 0.25 and 1.0 are exact in a float, so narrowing the double passed in loses nothing and the
    // tuples can be compared for equality.
    EXPECT_EQ (status.heard[0], std::make_tuple (NJGuiMessageType::progress, juce::String ("Importing project..."), 0.25f));
    EXPECT_EQ (status.heard[1], std::make_tuple (NJGuiMessageType::progress, juce::String ("Exporting project..."), 1.0f));
    relay.Attach (nullptr);
}
