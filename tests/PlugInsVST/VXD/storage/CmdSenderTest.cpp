/*
 * Checks that a command sent through a UIToUICmdSender reaches the listeners registered for its
 * code, in registration order, with code, sub-code, value and amount passed along. Both receivers
 * write to one shared log, so the order between them is compared as well as what each one got.
 */
#include "VXD/storage/UIToUICmdSender.h"

#include <gtest/gtest.h>

#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
struct Receiver : public CmdReceiver
{
    explicit Receiver (std::vector<std::string>& calls, std::string receiverName) : log (calls), name (std::move (receiverName)) {}
    void HandleCommand (int code, int subCode, int value, float amount) override
    {
        // The amount is logged in whole tenths, so 0.5f appears as 5 and the text does not depend
        // on float formatting.
        log.push_back (name + " " + std::to_string (code) + " " + std::to_string (subCode) + " " + std::to_string (value) + " "
                       + std::to_string ((int) (amount * 10)));
    }
    std::vector<std::string>& log;
    std::string name;
};
} // namespace

TEST (CmdSenderTest, ReceiversOfACodeAreCalledInRegistrationOrderOncePerRegistration)
{
    std::vector<std::string> calls;
    Receiver a (calls, "a"), b (calls, "b");
    UIToUICmdSender sender;
    sender.AddListener (5, &a);
    sender.AddListener (5, &b);
    sender.AddListener (5, &a);
    sender.AddListener (6, &b);

    sender.Send (CmdSender::MakeCommand (5, 300), 7, 0.5f);
    EXPECT_EQ (calls, (std::vector<std::string> { "a 5 300 7 5", "b 5 300 7 5", "a 5 300 7 5" }));

    calls.clear();
    // Of the registrations a, b, a the earliest a goes, so b is now called before the remaining a.
    sender.RemoveListener (5, &a);
    sender.Send (CmdSender::MakeCommand (5, 1), 0, 0.0f);
    EXPECT_EQ (calls, (std::vector<std::string> { "b 5 1 0 0", "a 5 1 0 0" })) << "one removal takes one registration";

    calls.clear();
    sender.RemoveListener (5, &a);
    sender.RemoveListener (5, &a); // nothing left to remove
    sender.Send (CmdSender::MakeCommand (9, 0), 0, 0.0f);
    EXPECT_TRUE (calls.empty()) << "a code without receivers";
}
