#include "platform/dialogs/MessageThreadDialogs.h"
#include "tests/support/ScriptedDialogService.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <thread>

namespace
{
/** Answers from the script and notes whether each box was shown on the message thread. */
class ThreadNotingDialogs : public vexel_test::ScriptedDialogService
{
public:
    std::atomic<int> shownElsewhere { 0 };
    int ShowMessageBox (const platform::MessageBoxRequest& request) override
    {
        if (! juce::MessageManager::existsAndIsCurrentThread())
            ++shownElsewhere;
        return ScriptedDialogService::ShowMessageBox (request);
    }
};

/** A loader thread that asks one question. */
class AskingThread : public juce::Thread
{
public:
    AskingThread() : juce::Thread ("asking") {}
    void run() override { answer = platform::MessageThreadDialogs::Ask (request, unanswered); done = true; }

    static constexpr int unanswered = -7;
    platform::MessageBoxRequest request;
    std::atomic<int> answer { 0 };
    std::atomic<bool> done { false };
};
} // namespace

TEST (MessageThreadDialogs, ABoxAskedForOnALoaderThreadIsShownOnTheMessageThreadAndItsAnswerReturned)
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    ThreadNotingDialogs dialogs;
    platform::ScopedDialogService scoped (dialogs);
    dialogs.messageBoxAnswers = { 3, 5 };

    platform::MessageBoxRequest request;
    request.message = "asked on the message thread";
    EXPECT_EQ (platform::MessageThreadDialogs::Ask (request, -1), 3) << "shown at once where it may be";

    AskingThread loader;
    loader.request.message = "asked by a loader";
    loader.startThread();
    // The loader waits for its answer; the message loop shows the box.
    for (int slice = 0; slice < 400 && ! loader.done; ++slice)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    ASSERT_TRUE (loader.done);
    EXPECT_EQ (loader.answer.load(), 5);
    loader.stopThread (1000);
    ASSERT_EQ (dialogs.messageBoxes.size(), 2u);
    EXPECT_EQ (dialogs.messageBoxes[1].message, "asked by a loader");
    EXPECT_EQ (dialogs.shownElsewhere.load(), 0) << "no box ran on the loader thread";
}

TEST (MessageThreadDialogs, ALoaderToldToStopWhileItWaitsGetsNoAnswerAndNoBoxRunsOnIt)
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    ThreadNotingDialogs dialogs;
    platform::ScopedDialogService scoped (dialogs);
    dialogs.messageBoxAnswers = { 5 };

    AskingThread loader;
    loader.startThread();
    // Nobody runs the message loop: the loader waits until it is told to stop.
    loader.signalThreadShouldExit();
    EXPECT_TRUE (loader.waitForThreadToExit (5000));
    EXPECT_TRUE (loader.done);
    EXPECT_EQ (loader.answer.load(), AskingThread::unanswered);
    EXPECT_EQ (dialogs.shownElsewhere.load(), 0);
    // The posted box still comes to the message thread later; it must not touch the gone loader.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (dialogs.shownElsewhere.load(), 0);
}
