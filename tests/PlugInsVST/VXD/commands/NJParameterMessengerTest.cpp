/*
 * Drives a messenger through its three kinds of traffic: parameter changes, GUI messages and
 * kernel messages. Listeners register under a key, and a post either reaches them before the call
 * returns or waits for the message loop, as its last argument chooses. The recording listeners
 * write to one shared transcript, so a comparison of its lines checks the receivers, the arguments
 * and the order at once. A second shared counter follows the destruction of messages, which shows
 * when ownership ends.
 */
#include "GuiMessageFakes.h"
#include "MessageLoop.h"

#include "VXD/commands/NJKernelMessage.h"
#include "VXD/commands/NJParameterMessenger.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
using Lines = std::vector<std::string>;

class NJParameterMessengerTest : public ::testing::Test
{
protected:
    // Declared first so that JUCE's message system exists before the messenger does and is
    // destroyed after it.
    juce::ScopedJuceInitialiser_GUI toolkit;
    // Must stay ahead of the listeners, which take it at construction. A line reads listener,
    // callback, key, then content: "b p 3 0.5" is listener b hearing parameter 3 at 0.5, with x
    // for an extended parameter, g for a GUI message and k for a kernel message.
    Heard heard;
    NJParameterMessenger messenger;
    RecordingParameterListener pa { heard, "a" }, pb { heard, "b" };
    RecordingGuiListener ga { heard, "a" }, gb { heard, "b" };
    RecordingKernelListener ka { heard, "a" }, kb { heard, "b" };
    int deletions = 0;

    // The message adds to the counter when it is destroyed, and its tag appears in the transcript,
    // so a test can tell which message arrived and how many are gone.
    std::unique_ptr<NJGuiMessage> Counted (int tag) { return std::make_unique<CountedMessage> (deletions, tag); }
};
} // namespace

TEST_F (NJParameterMessengerTest, SynchronousDeliveryFollowsTheOrderOfAddingPerKeyAndTheExtendedIdsTheirOwnOperation)
{
    messenger.AddParameterListener (3, &pb);
    messenger.AddParameterListener (3, &pa);
    messenger.AddParameterListener (3, &pb); // twice: called twice
    messenger.AddParameterListener (4, &pa);

    struct Case
    {
        int id;
        Lines expected;
    };
    // Key 3 was filled in the order b, a, b, and the lines repeat that order. Id 100003 finds the
    // same listeners with 100000 taken off, but arrives through their extended callback as 3. Ids
    // without listeners, 99999 among them, leave the transcript empty.
    const Case cases[] = {
        { 3, { "b p 3 0.5", "a p 3 0.5", "b p 3 0.5" } },
        { 4, { "a p 4 0.5" } },
        { 5, {} },
        { 99999, {} },
        { 100003, { "b x 3 0.5", "a x 3 0.5", "b x 3 0.5" } },
        { 100004, { "a x 4 0.5" } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.id);
        heard.lines.clear();
        messenger.PostParameterChange (c.id, 0.5f, true);
        EXPECT_EQ (heard.lines, c.expected) << "delivered before the call returns";
    }
}

TEST_F (NJParameterMessengerTest, RemovingAPairTakesEveryEntryOfItAndNothingElse)
{
    messenger.AddParameterListener (3, &pa);
    messenger.AddParameterListener (3, &pb);
    messenger.AddParameterListener (3, &pa);
    messenger.AddParameterListener (7, &pa);
    // Listener a was added twice under key 3, so one call must take both entries, while b under 3
    // and a under 7 stay.
    messenger.RemoveParameterListener (3, &pa);
    EXPECT_EQ (messenger.CountParameterListener (3, &pa), 0);
    EXPECT_EQ (messenger.CountParameterListener (3, &pb), 1);
    EXPECT_EQ (messenger.CountParameterListener (7, &pa), 1);
    messenger.RemoveParameterListener (3, &pa); // absent now: nothing happens
    messenger.RemoveGuiMessageListener (1, &ga);
    messenger.RemoveKernelListener (1, &ka);

    messenger.PostParameterChange (3, 1.0f, true);
    messenger.PostParameterChange (7, 1.0f, true);
    EXPECT_EQ (heard.lines, (Lines { "b p 3 1", "a p 7 1" }));
}

TEST_F (NJParameterMessengerTest, AGuiMessageIsDeletedOnceEveryListenerOfItsTypeHasSeenIt)
{
    // Counts a call only if a message came and nothing has been deleted yet. A count of 1 in both
    // listeners therefore shows that the deletion waited for the second of them.
    struct Checking : NJGuiMessageListener
    {
        int* deletions;
        int seenAlive = 0;
        void guiMessageReceived (int, NJGuiMessage* message) override
        {
            if (message != nullptr && *deletions == 0)
                ++seenAlive;
        }
    } first, second;
    first.deletions = second.deletions = &deletions;
    messenger.AddGuiMessageListener (9, &first);
    messenger.AddGuiMessageListener (9, &second);

    messenger.PostGuiMessage (9, Counted (1), true);
    EXPECT_EQ (first.seenAlive, 1);
    EXPECT_EQ (second.seenAlive, 1);
    EXPECT_EQ (deletions, 1);

    // A type nobody listens to: deleted at once.
    messenger.PostGuiMessage (10, Counted (2), true);
    EXPECT_EQ (deletions, 2);

    // A message without arguments carries no arrays and goes the same way.
    auto empty = std::make_unique<NJGuiMessage> (0, 0);
    EXPECT_EQ (empty->GetInts(), nullptr);
    EXPECT_EQ (empty->GetValues(), nullptr);
    messenger.AddGuiMessageListener (11, &ga);
    messenger.PostGuiMessage (11, std::move (empty), true);
    messenger.PostGuiMessage (11, nullptr, true);
    // The recording listener writes -1 for a message without integers and "null" for no message,
    // so a null post is still delivered.
    EXPECT_EQ (heard.lines, (Lines { "a g 11 -1", "a g 11 null" }));
}

TEST_F (NJParameterMessengerTest, AsynchronousPostsArriveOnTheMessageThreadInPostingOrder)
{
    messenger.AddParameterListener (5, &pa);
    messenger.AddGuiMessageListener (2, &ga);
    messenger.AddKernelListener (83, &ka);

    // The shift binds tighter than the or, so the first word is 83 + 13 * 256 = 3411, and its low
    // byte repeats the message type.
    const uint32_t words[] = { 83 | 13 << 8, 7 };
    messenger.PostGuiMessage (2, Counted (10), false);
    messenger.PostParameterChange (5, 0.25f, false);
    messenger.PostKernelMessage (83, std::make_unique<NJKernelMessage> (words, 2), false);
    messenger.PostGuiMessage (2, Counted (11), false);
    messenger.PostParameterChange (100005, 0.75f, false);
    // From another thread too, after the ones above.
    std::thread other ([&] { messenger.PostGuiMessage (2, Counted (12), false); });
    // Joining before the loop runs makes sure that this post is already queued, and queued last,
    // which keeps the expected order fixed.
    other.join();

    EXPECT_TRUE (heard.lines.empty()) << "nothing is delivered before the message loop runs";
    EXPECT_EQ (deletions, 0);
    ASSERT_TRUE (PumpUntil ([&] { return heard.lines.size() >= 6; }));
    // The three kinds share one order: a parameter change posted between two GUI messages also
    // arrives between them.
    EXPECT_EQ (heard.lines, (Lines { "a g 2 10", "a p 5 0.25", "a k 83 " + std::to_string (83 | 13 << 8) + " 7", "a g 2 11",
                                     "a x 5 0.75", "a g 2 12" }));
    EXPECT_EQ (deletions, 3);
}

TEST_F (NJParameterMessengerTest, TheListenersAtDeliveryTimeHearAPostedMessage)
{
    messenger.AddGuiMessageListener (4, &ga);
    messenger.PostGuiMessage (4, Counted (1), false);
    messenger.AddGuiMessageListener (4, &gb);    // added after the send, before the delivery: hears it
    messenger.RemoveGuiMessageListener (4, &ga); // removed before the delivery: does not
    // Waits for the deletion and not for a transcript line, because the message is freed after its
    // last listener has run; by then the transcript is complete.
    ASSERT_TRUE (PumpUntil ([&] { return deletions == 1; }));
    EXPECT_EQ (heard.lines, (Lines { "b g 4 1" }));
}

TEST_F (NJParameterMessengerTest, PostsStillOnTheirWayWhenTheMessengerGoesAreFreedNotDelivered)
{
    auto shortLived = std::make_unique<NJParameterMessenger>();
    shortLived->AddGuiMessageListener (1, &ga);
    shortLived->AddKernelListener (2, &ka);
    const uint32_t word = 2;
    shortLived->PostGuiMessage (1, Counted (1), false);
    shortLived->PostKernelMessage (2, std::make_unique<NJKernelMessage> (&word, 1), false);
    shortLived.reset();
    // Runs the loop after the messenger is gone, so that a delivery left in the queue would show
    // up here. The expected count is 1 because the kernel message is not a counted one.
    PumpMessages();
    EXPECT_TRUE (heard.lines.empty());
    EXPECT_EQ (deletions, 1);
}

TEST_F (NJParameterMessengerTest, AListenerMaySendFromItsCallbackAndWhatItAddsWaitsForTheNextDelivery)
{
    // Changes the listener list and sends again while its own callback runs. Only type 1 does
    // this, so the nested type 2 message ends the chain.
    struct Chaining : NJGuiMessageListener
    {
        NJParameterMessenger* messenger;
        NJGuiMessageListener* late;
        Heard* heard;
        void guiMessageReceived (int type, NJGuiMessage*) override
        {
            heard->Add ("chain " + juce::String (type));
            if (type == 1)
            {
                messenger->AddGuiMessageListener (1, late);
                messenger->PostGuiMessage (2, nullptr, true);
            }
        }
    } chaining;
    chaining.messenger = &messenger;
    chaining.late = &gb;
    chaining.heard = &heard;
    messenger.AddGuiMessageListener (1, &chaining);
    messenger.AddGuiMessageListener (2, &chaining);

    messenger.PostGuiMessage (1, nullptr, true);
    EXPECT_EQ (heard.lines, (Lines { "chain 1", "chain 2" }));
    heard.lines.clear();
    // Taken off first, since another type 1 call would make it add the late listener a second
    // time.
    messenger.RemoveGuiMessageListener (1, &chaining);
    messenger.PostGuiMessage (1, Counted (3), true);
    EXPECT_EQ (heard.lines, (Lines { "b g 1 3" }));
}

TEST_F (NJParameterMessengerTest, KernelListenersGetTheWordsAndTheirCount)
{
    messenger.AddKernelListener (90, &ka);
    messenger.AddKernelListener (90, &kb);
    const uint32_t words[] = { 90 | 0x0408 << 8, 0xFFFFFFFFu };
    messenger.DispatchKernelMessage (90, std::make_unique<NJKernelMessage> (words, 2));
    // A null word pointer with a count of 5 must reach the listeners as a message without words,
    // with the same transcript line as the null message below.
    messenger.DispatchKernelMessage (90, std::make_unique<NJKernelMessage> (nullptr, 5));
    messenger.DispatchKernelMessage (90, nullptr);
    // The words are recorded as signed numbers: 90 + 0x0408 * 256 is 264282, and 0xFFFFFFFF
    // becomes -1.
    const std::string first = std::to_string ((int32_t) (90 | 0x0408 << 8)) + " -1";
    EXPECT_EQ (heard.lines, (Lines { "a k 90 " + first, "b k 90 " + first, "a k 90", "b k 90", "a k 90", "b k 90" }));
}
