// Another thread asking whether the instance still sends a load to its
// engine: the answer comes from the message thread, which owns it.

#include "UIEventManagerRig.h"

#include "VXD/commands/VXDSendStateProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
using Answer = VXDSendStateProbe::Answer;

/** What the probe answers a worker thread once the message thread has had its turn. */
Answer AskFromAnotherThread (VXDSendStateProbe& probe)
{
    std::atomic<Answer> answer { Answer::unknown };
    std::atomic<bool> asked { false };
    std::thread worker ([&]
    {
        EXPECT_EQ (probe.Ask(), Answer::unknown) << "the first question has no reply yet";
        asked = true;
        for (int i = 0; i < 2000 && answer == Answer::unknown; ++i)
        {
            answer = probe.Ask();
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });
    PumpUntil ([&] { return asked && answer != Answer::unknown; });
    worker.join();
    return answer;
}
} // namespace

TEST (VXDSendStateProbeTest, AnotherThreadHearsWhetherALoadIsStillBeingSent)
{
    UIEventManagerRig rig;
    rig.KernelSettles();
    ASSERT_TRUE (PumpUntil ([&] { return ! rig.events->IsSendPending(); }));
    {
        VXDSendStateProbe probe (*rig.events);
        EXPECT_EQ (AskFromAnotherThread (probe), Answer::settled);
        EXPECT_EQ (probe.Ask(), Answer::settled) << "on the message thread the manager is asked at once";
    }

    ASSERT_TRUE (rig.events->ReloadProject());
    ASSERT_TRUE (rig.events->IsSendPending());
    VXDSendStateProbe probe (*rig.events);
    EXPECT_EQ (AskFromAnotherThread (probe), Answer::sending);
}

TEST (VXDSendStateProbeTest, AReplyThatComesAfterTheProbeIsGoneIsDropped)
{
    UIEventManagerRig rig;
    std::thread worker ([&]
    {
        VXDSendStateProbe probe (*rig.events);
        EXPECT_EQ (probe.Ask(), Answer::unknown);
    });
    worker.join();
    PumpMessages(); // the question still runs on the message thread, after its probe ended
    SUCCEED();
}
