/*
 * Checks what the message senders put on the bus for lights, screen text and commands, as raw
 * bytes for the full-size controller and as logged notes and settings for the small one. Connected
 * builds the link by searching for a simulated controller and giving the manager a client; the
 * sender is then taken from the manager. A test calls the sender, waits for the bus to go idle and
 * compares the controller's log with its table. Text centring and the small controller's light
 * table are static functions and need no link.
 */
#include "ControllerTestFakes.h"

#include "controller/VXDHWManager.h"
#include "controller/VXDMidiInputs.h"
#include "controller/VexelHWMessageSender.h"
#include "controller/VexelMiniMessageSender.h"
#include "platform/midi/LoopbackMidiBus.h"
#include "tests/support/controllers/ManualHWLinkTimers.h"
#include "tests/support/controllers/SimulatedVexelController.h"
#include "tests/support/controllers/SimulatedVexelMiniController.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
using Member = VexelIdentity::Member;
using Sender = VXDHWManager::VXDHWMessageSender;

/** A manager connected to one simulated controller on the bus. */
struct Connected
{
    // The controller must be on the bus before the search starts, and the client is set once the
    // link stands. The check is an EXPECT because the ASSERT macros of GoogleTest return from the
    // function, which a constructor does not allow.
    explicit Connected (Member member)
    {
        if (member == Member::small)
            mini = std::make_unique<SimulatedVexelMiniController> (bus, "Controller", member);
        else
            full = std::make_unique<SimulatedVexelController> (bus, "Controller", member);
        manager.StartSearch (true);
        bus.WaitUntilIdle();
        EXPECT_TRUE (manager.IsConnected());
        manager.SetProcessor (&processor);
    }
    // The client is declared after the manager and is destroyed first, so the manager has to let
    // go of it here.
    ~Connected() { manager.SetProcessor (nullptr); }

    Sender& sender() { return *manager.GetMessageSender(); }

    LoopbackMidiBus bus;
    std::unique_ptr<SimulatedVexelController> full;
    std::unique_ptr<SimulatedVexelMiniController> mini;
    VXDMidiInputs hub { bus };
    ManualHWLinkTimers timers;
    VXDHWManager manager { hub, VXDHWLinkProfile::PlugIn(), &timers };
    FakeLinkClient processor;
};

std::vector<uint8_t> RawOf (const juce::MidiMessage& message)
{
    return std::vector<uint8_t> (message.getRawData(), message.getRawData() + message.getRawDataSize());
}
} // namespace

TEST (VexelHWMessageSenderTest, LightsAreNotesOnNote10AndOnlyUpToCode68)
{
    Connected link (Member::fullSize);
    struct Case
    {
        int code;
        bool on, sent;
        std::vector<uint8_t> bytes;
    };
    // The light code travels in the velocity byte (68 is 0x44, 53 is 0x35), while the note byte is
    // 0x10 for each light and the status tells on from off. Light 0 is therefore a note on with
    // velocity 0, which MIDI readers commonly take for a note off; comparing raw bytes avoids that
    // reading.
    const Case cases[] = {
        { 68, true, true, { 0x90, 0x10, 0x44 } },
        { 0, true, true, { 0x90, 0x10, 0x00 } },
        { 53, false, true, { 0x80, 0x10, 0x35 } },
        { 69, true, false, {} },
        { 255, true, false, {} },
        { -1, true, false, {} },
    };
    for (const auto& c : cases)
    {
        const size_t before = link.full->GetReceived().size();
        EXPECT_EQ (link.sender().SetLed (c.code, c.on), c.sent) << c.code;
        link.bus.WaitUntilIdle();
        const auto received = link.full->GetReceived();
        // A refused code must leave the log as it was, and an accepted one adds exactly one
        // message.
        ASSERT_EQ (received.size(), before + (c.sent ? 1 : 0)) << c.code;
        if (c.sent)
        {
            EXPECT_EQ (RawOf (received.back()), c.bytes) << c.code;
        }
        // The full-size controller uses the codes unchanged, even those that SetLed refuses, such
        // as 255 and -1.
        EXPECT_EQ (link.sender().MapLedCode (c.code), c.code);
    }
    EXPECT_TRUE (link.full->IsLightOn (68));
    EXPECT_FALSE (link.full->IsLightOn (53));
}

TEST (VexelHWMessageSenderTest, ScreenTextIsCentredInSixteenCharacters)
{
    struct Case
    {
        juce::String text;
        const char* shown;
    };
    // An odd number of spare places puts the extra blank on the left: 11 characters leave 5, so 3
    // go before the text and 2 after it. Text beyond 16 characters loses its end. The euro sign is
    // three bytes in UTF-8 but becomes a single question mark, so characters are counted and not
    // bytes. A null entry skips the comparison here, and its text is checked on its own below.
    const Case cases[] = {
        { "", "                " },
        { "A", "        A       " },
        { "0123456789", "   0123456789   " },
        { "0123456789A", "   0123456789A  " },
        { "exactly sixteen!", "exactly sixteen!" },
        { "nineteen characters", "nineteen charact" },
        { juce::String::fromUTF8 ("Caf\xc3\xa9"), nullptr },
        { juce::String::fromUTF8 ("\xe2\x82\xac"), "        ?       " },
    };
    for (const auto& c : cases)
    {
        const auto line = VXDHWManager::VexelHWMessageSender::CentreLine (c.text);
        if (c.shown != nullptr)
        {
            EXPECT_EQ (std::string (line.begin(), line.end()), c.shown) << c.text;
        }
    }
    const auto latin = VXDHWManager::VexelHWMessageSender::CentreLine (juce::String::fromUTF8 ("Caf\xc3\xa9"));
    // Four characters leave 12 blanks, 6 of them on the left, so the fourth character stands at
    // index 6 + 3 = 9.
    EXPECT_EQ (latin[9], 0xE9) << "a Latin-1 character is kept as its 8-bit code";

    Connected link (Member::fullSizeMidiMode);
    EXPECT_TRUE (link.sender().SetScreenText ("Kick", Sender::firstLineCommand));
    EXPECT_TRUE (link.sender().SetScreenText ("nineteen characters", Sender::secondLineCommand));
    link.bus.WaitUntilIdle();
    EXPECT_EQ (link.full->GetScreenLine (0), "      Kick      ");
    EXPECT_EQ (link.full->GetScreenLine (1), "nineteen charact");
    const auto frames = link.full->GetFrames();
    ASSERT_EQ (frames.size(), 2u);
    EXPECT_EQ (frames[0].command, 5);
    EXPECT_EQ (frames[0].payload.size(), 16u);
    // The sequence number has 7 bits, so 127 is followed by 0.
    EXPECT_EQ (frames[1].sequence, (frames[0].sequence + 1) % 128);

    const uint8_t payload[29] {};
    EXPECT_FALSE (link.sender().SendCommand (3, payload, 29)) << "longer than a frame carries";
    // A command without a payload is valid, and then the pointer may be null.
    EXPECT_TRUE (link.sender().SendCommand (26, nullptr, 0));
}

TEST (VexelMiniMessageSenderTest, TheLightTableFollowsTheStepKeyMode)
{
    struct Case
    {
        int code;
        int notes[3]; // in step-key modes 0, 1 and 2; -1 for none
    };
    // The notes 0 to 15 are shared by three groups of lights, and the mode decides which group
    // owns them. Code 3 is note 3 in mode 0, code 20 is note 20 - 16 = 4 in mode 2, and in mode 1
    // code 35 is note 35 - 32 = 3 and code 72 is note 72 - 68 = 4. Outside their own mode, codes
    // 16 to 31 fall back to note 17 and codes 32 to 35 to note 16, while the others have no note.
    // The remaining rows do not depend on the mode.
    const Case cases[] = {
        { 0, { 0, -1, -1 } },    { 3, { 3, -1, -1 } },     { 15, { 15, -1, -1 } },  { 16, { 17, 17, 0 } },
        { 20, { 17, 17, 4 } },   { 31, { 17, 17, 15 } },   { 32, { 16, 0, 16 } },   { 35, { 16, 3, 16 } },
        { 36, { 37, 37, 37 } },  { 37, { 36, 36, 36 } },   { 38, { 20, 20, 20 } },  { 39, { 23, 23, 23 } },
        { 40, { 22, 22, 22 } },  { 41, { 30, 30, 30 } },   { 42, { 31, 31, 31 } },  { 43, { 32, 32, 32 } },
        { 44, { 21, 21, 21 } },  { 45, { -1, -1, -1 } },   { 46, { 27, 27, 27 } },  { 47, { -1, -1, -1 } },
        { 48, { -1, -1, -1 } },  { 49, { -1, -1, -1 } },   { 50, { 26, 26, 26 } },  { 51, { 25, 25, 25 } },
        { 52, { 24, 24, 24 } },  { 53, { 60, 60, 60 } },   { 68, { 75, 75, 75 } },  { 69, { 16, 16, 16 } },
        { 70, { 17, 17, 17 } },  { 71, { 18, 18, 18 } },   { 72, { -1, 4, -1 } },   { 83, { -1, 15, -1 } },
        { 84, { 41, 41, 41 } },  { 87, { 44, 44, 44 } },   { 88, { 38, 38, 38 } },  { 90, { 40, 40, 40 } },
        { 91, { 19, 19, 19 } },  { 92, { 33, 33, 33 } },   { 93, { 34, 34, 34 } },  { 94, { 35, 35, 35 } },
        { 95, { 28, 28, 28 } },  { 96, { 29, 29, 29 } },   { 97, { -1, -1, -1 } },  { -1, { -1, -1, -1 } },
    };
    for (const auto& c : cases)
        for (int mode = 0; mode < 3; ++mode)
            EXPECT_EQ (VXDHWManager::VexelMiniMessageSender::MapLedCode (c.code, mode), c.notes[mode]) << c.code << " mode " << mode;
}

TEST (VexelMiniMessageSenderTest, LightsAreNotesOfTheBoundInstancesModeAndTheSettingTravelsAsShortMessages)
{
    Connected link (Member::small);
    for (const int mode : { 0, 2 })
    {
        link.processor.values[ParameterIds::stepKeyMode] = (float) mode; // read at each call
        EXPECT_TRUE (link.sender().SetLed (20, true));
        // Code 3 has a note in mode 0 only, so the call in mode 2 is refused and sends nothing.
        EXPECT_EQ (link.sender().SetLed (3, false), mode == 0);
    }
    EXPECT_FALSE (link.sender().SetLed (45, true));
    EXPECT_FALSE (link.sender().SetScreenText ("Kick", Sender::firstLineCommand)) << "no screen";
    link.bus.WaitUntilIdle();
    const auto lights = link.mini->GetLightLog();
    // Two lights from mode 0 (17 on, 3 off) and one from mode 2 (4 on). The refused calls left no
    // entry.
    ASSERT_EQ (lights.size(), 3u);
    EXPECT_EQ (lights[0].note, 17);
    EXPECT_TRUE (lights[0].on);
    EXPECT_EQ (lights[0].velocity, 64);
    EXPECT_EQ (lights[0].channel, 1);
    EXPECT_EQ (lights[1].note, 3);
    EXPECT_FALSE (lights[1].on);
    EXPECT_EQ (lights[2].note, 4) << "mode 2";

    // The controller starts with 1, so the 3 read back below can only come from command 27.
    link.mini->SetSetting (65, 4, 1);
    EXPECT_TRUE (link.sender().SendCommand (26, nullptr, 0));
    const uint8_t value = 3;
    EXPECT_TRUE (link.sender().SendCommand (27, &value, 1));
    EXPECT_FALSE (link.sender().SendCommand (27, nullptr, 0)) << "a set needs its value";
    EXPECT_FALSE (link.sender().SendCommand (5, &value, 1)) << "other commands send nothing";
    link.bus.WaitUntilIdle();
    EXPECT_EQ (link.mini->GetRequestCount(), 1);
    EXPECT_EQ (link.mini->GetSetting (65, 4), 3);
    // None of the calls, refused ones included, sent the small controller a message of an
    // unexpected kind.
    EXPECT_TRUE (link.mini->GetOtherMessages().empty());
}
