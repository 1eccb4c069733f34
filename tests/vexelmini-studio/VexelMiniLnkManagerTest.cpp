/*
 * Tests the link to the controller: finding it, keeping the settings model in step with it, and
 * passing events on to listeners. A search sends identity requests to one output after another,
 * and connects when the right reply comes back on the input belonging to the probed output.
 * Afterwards setting messages travel both ways over the rig's simulated bus. Tests follow a fixed
 * order: act, wait until the bus is idle, call DeliverEvents, then read the log, because events
 * are queued and not handed over at once. The last test lets file reads and replies compete for
 * the model on separate threads.
 */
#include "MiniTestSupport.h"

#include "vexelmini-studio/VexelMiniItems.h"
#include "vexelmini-studio/VexelMiniSettingsFile.h"
#include "tests/support/TestFolder.h"

#include "controller/VexelIdentity.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace NORVELL_MINI;
using namespace mini_test;
using NORVELL_VEXEL::VexelIdentity;
using NORVELL_VEXEL::VexelMiniSysex;

namespace
{
class LinkTest : public ::testing::Test
{
protected:
    LinkTest() { rig.link.AddListener (&log); }

    juce::ScopedJuceInitialiser_GUI toolkit;
    // Declared before the rig so that it outlives the link that holds it as a listener.
    EventLog log;
    MiniRig rig;
};

/** The names of the ports that were sent an identity request, in the order the probes went out. */
std::vector<juce::String> ProbeOrder (MiniRig& rig, const juce::StringArray& names)
{
    std::vector<juce::String> order;
    // How many requests per port are already in order. The bus returns a port's whole history each
    // time, so only the surplus over this count is new.
    std::map<juce::String, size_t> seen;
    const auto look = [&] {
        for (const auto& name : names)
        {
            const auto sent = rig.bus.GetSentMessages (name);
            const size_t requests = (size_t) std::count_if (sent.begin(), sent.end(), [] (const juce::MidiMessage& m) {
                // JUCE returns the SysEx data without the enclosing F0 and F7 bytes, so that is
                // the form the identity check receives.
                return m.isSysEx() && VexelIdentity::IsRequest (m.getSysExData(), m.getSysExDataSize());
            });
            for (; seen[name] < requests; ++seen[name])
                order.push_back (name);
        }
    };
    rig.link.StartSearch();
    rig.bus.WaitUntilIdle();
    // Catches a probe sent by StartSearch itself, before the first tick.
    look();
    // The limit of 400 ticks keeps a search that never ends from hanging the test.
    for (int step = 0; step < 400 && rig.link.IsSearching(); ++step)
    {
        rig.Tick();
        // Must run after every tick: the histories are kept per port, so two probes found in one
        // look would be listed in the order of names and not in the order they were sent.
        look();
    }
    // Hands the search's final event to the listeners, so callers can check their log straight
    // away.
    rig.link.DeliverEvents();
    return order;
}
} // namespace

TEST (LinkSearchTest, WithoutAControllerEachOutputIsProbedThreeTimesThenEvent8)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    MiniRig rig ({ "A", "B", "C" }, false);
    EventLog log;
    rig.link.AddListener (&log);
    // Read before the search starts; the unsigned difference from it gives the time the search
    // took on the rig's own clock.
    const juce::uint32 start = rig.now;
    const auto order = ProbeOrder (rig, { "A", "B", "C" });
    EXPECT_EQ (order, (std::vector<juce::String> { "A", "B", "C", "A", "B", "C", "A", "B", "C" }));
    // Nine probes have eight gaps between them, so the least time is 700 + 8 * 200 = 2300 ms.
    EXPECT_GE (rig.now - start, 700u + 8 * 200u) << "the first switch 700 ms after the start, one probe per 200 ms";
    EXPECT_EQ (log.events, (std::vector<Record> { { LnkManagerListener::nothingFound, 0, 0, 0 } }));
    EXPECT_EQ (rig.bus.GetOpenInputCount(), 0);
    EXPECT_FALSE (rig.link.IsConnected());
}

TEST (LinkSearchTest, OnlyTheExactSilentPortNameIsSkipped)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    MiniRig rig ({ VexelMiniLnkManager::silentPortName, juce::String (VexelMiniLnkManager::silentPortName) + " 2" }, false);
    const auto order = ProbeOrder (rig, { VexelMiniLnkManager::silentPortName, juce::String (VexelMiniLnkManager::silentPortName) + " 2" });
    // Three probes in all belong to the port with the longer name; comparing only the start of the
    // name would skip both ports and give none.
    EXPECT_EQ (order.size(), 3u);
    for (const auto& name : order)
        EXPECT_EQ (name, juce::String (VexelMiniLnkManager::silentPortName) + " 2");
}

TEST (LinkSearchTest, NoOutputMeansNoSearchNoEventNoMessage)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    MiniRig rig ({}, false);
    EventLog log;
    rig.link.AddListener (&log);
    rig.Search();
    // With no output to try, the search is over at once and raises nothing, not even the
    // nothingFound event that follows when ports exist but stay silent.
    EXPECT_FALSE (rig.link.IsSearching());
    EXPECT_TRUE (log.events.empty());
}

TEST (LinkSearchTest, OnlyTheMidiModeMemberCodeConnects)
{
    // The two bytes of the member code in the identity reply. Only the pair 02 01 may connect; 02
    // 00 differs from it in the low byte alone.
    const struct
    {
        uint8_t high, low;
        bool connects;
    } cases[] = { { 0x02, 0x00, false }, { 0x02, 0x01, true }, { 0x01, 0x04, false } };
    for (const auto& c : cases)
    {
        // Each case gets its own toolkit and rig, so a connection made in one cannot carry over to
        // the next.
        juce::ScopedJuceInitialiser_GUI toolkit;
        MiniRig rig ({ "Other" });
        EventLog log;
        rig.link.AddListener (&log);
        rig.controller->SetMemberCode (c.high, c.low);
        rig.Search();
        EXPECT_EQ (rig.link.IsConnected(), c.connects) << (int) c.low;
        if (c.connects)
        {
            EXPECT_EQ (log.events, (std::vector<Record> { { LnkManagerListener::connected, 0, 0, 0 } }));
            EXPECT_EQ (rig.link.GetInputName(), MiniRig::controllerPort);
            EXPECT_EQ (rig.link.GetOutputName(), MiniRig::controllerPort);
            EXPECT_EQ (rig.bus.GetOpenInputCount(), 1) << "the other inputs are closed at the search's end";
        }
    }
}

TEST (LinkSearchTest, AReplyFromAnInputOtherThanTheProbedOutputsConnectsNothing)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    // The controller is plugged in after "A"; while "A" is probed, it answers unasked (a mode change).
    MiniRig rig ({ "A" });
    EventLog log;
    rig.link.AddListener (&log);
    rig.link.StartSearch();
    // Makes sure the first probe has gone out, so that the unasked reply below falls into the time
    // when "A" is being probed.
    rig.bus.WaitUntilIdle();
    rig.controller->SendIdentityReply();
    rig.bus.WaitUntilIdle();
    EXPECT_FALSE (rig.link.IsConnected()) << "the probe of A must not connect to A on the controller's answer";

    // Its own probe then connects the right pair.
    for (int step = 0; step < 400 && rig.link.IsSearching(); ++step)
        rig.Tick();
    EXPECT_TRUE (rig.link.IsConnected());
    EXPECT_EQ (rig.link.GetOutputName(), MiniRig::controllerPort);
}

TEST_F (LinkTest, SetRepliesFillTheModelAndRaiseTheirEvents)
{
    rig.Search();
    ASSERT_TRUE (rig.link.IsConnected());
    // Removes the connected event, so each comparison below holds only what its own report raised.
    log.events.clear();
    // A record starts with the event number, followed by index and value: parameter 2 raises event
    // 4, parameter 1 event 15 and parameter 3 event 1. Parameters 4 to 6 change the model without
    // an event; 16 raises one without changing the model; 12 does neither.
    const struct
    {
        int parameter, index, value;
        std::vector<Record> events;
    } cases[] = {
        { 2, 17, 9, { { 4, 17, 9, 0 } } },  { 1, 30, 8, { { 15, 30, 8, 0 } } }, { 3, 5, 77, { { 1, 5, 77, 0 } } },
        { 5, 17, 100, {} },                 { 4, 17, 3, {} },                   { 6, 60, 64, {} },
        { 65, 4, 2, { { 7, 4, 2, 0 } } },   { 16, 3, 1, { { 6, 3, 1, 0 } } },   { 12, 3, 1, {} },
    };
    for (const auto& c : cases)
    {
        rig.controller->ReportSetting (c.parameter, c.index, c.value);
        rig.bus.WaitUntilIdle();
        rig.link.DeliverEvents();
        EXPECT_EQ (log.events, c.events) << c.parameter;
        log.events.clear();
        // Parameters 65, 16 and 12 are not stored per item, so their effect on the model is
        // checked after the loop.
        if (VexelMiniSettings::IsItemParameter (c.parameter))
        {
            EXPECT_EQ (rig.link.GetItemValue (c.parameter, c.index), c.value);
        }
    }
    EXPECT_EQ (rig.link.GetGlobal (4), 2);
    // The rows for 16 and 12 both reported value 1 for index 3; item 3 still has its default
    // number, so neither was taken for an item setting.
    EXPECT_EQ (rig.link.GetItemValue (VexelMiniSettings::num, 3), 3) << "parameters outside 1 to 6 and 65 change nothing";
}

TEST_F (LinkTest, RequestsFromTheControllerAndOtherInputsAreIgnored)
{
    // Added before the search, so this port takes part in it. The link must still end up on the
    // controller.
    rig.bus.AddLoopbackPort ("Echo");
    rig.Search();
    ASSERT_TRUE (rig.link.IsConnected());
    log.events.clear();
    // Right port but wrong kind of message, a request; the next line is the reverse, a proper set
    // message from a port the link is not connected to.
    rig.controller->Send (VexelMiniSysex::BuildRequest (2, 17));
    rig.bus.SendFromDevice ("Echo", VexelMiniSysex::BuildSet (2, 17, 9));
    rig.bus.WaitUntilIdle();
    rig.link.DeliverEvents();
    EXPECT_TRUE (log.events.empty());
    // Had the set message from the other port been accepted, the value here would be 9.
    EXPECT_EQ (rig.link.GetItemValue (2, 17), 0);
}

TEST_F (LinkTest, MessagesAreBuiltAsTheControllerReadsThem)
{
    rig.Search();
    ASSERT_TRUE (rig.link.IsConnected());
    ASSERT_TRUE (rig.link.SetParameter (1, 60, 9));
    ASSERT_TRUE (rig.link.RequestParameter (2, 60));
    ASSERT_TRUE (rig.link.Reset());
    ASSERT_TRUE (rig.link.Store());
    rig.bus.WaitUntilIdle();
    const auto sent = rig.bus.GetSentMessages (MiniRig::controllerPort);
    // After the shared header, the seventh byte gives the kind: 02 set, 01 request, 05 reset, 06
    // store. Set and request then name parameter and item (0x3C is 60), and only set adds a value.
    const std::vector<std::vector<uint8_t>> expected = {
        { 0xF0, 0x00, 0x21, 0x3A, 0x00, 0x43, 0x02, 0x00, 0x01, 0x3C, 0x09, 0xF7 },
        { 0xF0, 0x00, 0x21, 0x3A, 0x00, 0x43, 0x01, 0x00, 0x02, 0x3C, 0xF7 },
        { 0xF0, 0x00, 0x21, 0x3A, 0x00, 0x43, 0x05, 0x00, 0xF7 },
        { 0xF0, 0x00, 0x21, 0x3A, 0x00, 0x43, 0x06, 0x00, 0xF7 },
    };
    // Also protects the loop below, where sent.size() - expected.size() is unsigned and would wrap
    // around if fewer messages had been sent.
    ASSERT_GE (sent.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        // Compares the end of the history, because the search's own requests come first on this
        // port.
        const auto& message = sent[sent.size() - expected.size() + i];
        EXPECT_EQ (std::vector<uint8_t> (message.getRawData(), message.getRawData() + message.getRawDataSize()), expected[i]) << i;
    }
    EXPECT_EQ (rig.controller->GetResetCount(), 1);
    EXPECT_EQ (rig.controller->GetStoreCount(), 1);
}

TEST_F (LinkTest, WithoutAControllerNothingIsSent)
{
    rig.controller->SetAnswersIdentity (false);
    rig.Search();
    ASSERT_FALSE (rig.link.IsConnected());
    // The search has already sent probes to the controller, so the count is compared with this
    // value and not with zero.
    const size_t before = rig.controller->GetReceived().size();
    EXPECT_FALSE (rig.link.SetParameter (1, 3, 1));
    EXPECT_FALSE (rig.link.RequestItem (3));
    EXPECT_FALSE (rig.link.RequestAllSettings());
    EXPECT_FALSE (rig.link.Reset());
    EXPECT_FALSE (rig.link.Store());
    // Unlike the calls above, this one reports success without a connection; the unchanged count
    // below shows that it still sent nothing.
    EXPECT_TRUE (rig.link.SendAllSettings());
    rig.bus.WaitUntilIdle();
    EXPECT_EQ (rig.controller->GetReceived().size(), before);
}

TEST_F (LinkTest, WholeTransfersSendAndRequestEveryConfigurableItem)
{
    rig.Search();
    ASSERT_TRUE (rig.link.IsConnected());
    // A value picked for this test, found again below in item 17's first set message.
    rig.link.GetSettings().SetItemValue (VexelMiniSettings::mode, 17, 9);
    ASSERT_TRUE (rig.link.SendAllSettings());
    ASSERT_TRUE (rig.link.RequestAllSettings());
    rig.bus.WaitUntilIdle();
    const auto sent = rig.SentSettings();
    // Two global curves plus six parameters for each of 62 items make 2 + 62 * 6 = 374 messages,
    // once as sets and once as requests.
    ASSERT_EQ (sent.size(), 748u);
    EXPECT_EQ (sent[0], (std::array<int, 4> { 2, 65, 3, 0 }));
    EXPECT_EQ (sent[1], (std::array<int, 4> { 2, 65, 4, 0 }));
    std::set<int> itemsSet, itemsAsked;
    // All sets go out before the first request; mixed with them, a reply could replace a value in
    // the model that had yet to be sent.
    for (size_t i = 0; i < 374; ++i)
        EXPECT_EQ (sent[i][0], VexelMiniSysex::set) << i;
    for (size_t i = 374; i < 748; ++i)
        EXPECT_EQ (sent[i][0], VexelMiniSysex::request) << i;
    // Starts at 2 to pass over the two curves, whose third field is a curve index and not an item
    // id.
    for (size_t i = 2; i < 374; ++i)
        itemsSet.insert (sent[i][2]);
    EXPECT_EQ ((int) itemsSet.size(), VexelMiniItems::configurableCount);
    EXPECT_EQ (*itemsSet.rbegin(), 67);
    // One item's sets go in parameter order, its requests as 3, 2, 1, 4, 5, 6.
    const size_t firstSet = 2 + 6 * 17, firstRequest = 374 + 2 + 6 * 17;
    // Ids below 41 have no gaps, so item 17 is at place 17: its sets begin at 2 + 6 * 17 = 104 and
    // its requests 374 later, at 478.
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ (sent[firstSet + (size_t) p][1], p + 1);
    EXPECT_EQ (sent[firstSet][3], 9);
    const int requestOrder[] = { 3, 2, 1, 4, 5, 6 };
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ (sent[firstRequest + (size_t) p][1], requestOrder[p]);
    // Item 55 has no defaults but is configurable: the transfer sends it as 0 and enters 0.
    EXPECT_EQ (sent[2 + 6 * (55 - 47 + 41) + 2], (std::array<int, 4> { 2, 3, 55, 0 }));
    // The index above allows for ids 41 to 46 being left out: 47 is at place 41, so 55 is at 49,
    // and its third message is number 2 + 6 * 49 + 2 = 298. The transfer also writes the 0 it sent
    // back into the model.
    EXPECT_EQ (rig.link.GetItemValue (VexelMiniSettings::num, 55), 0);
}

TEST_F (LinkTest, TheHandOffQueueKeepsTwelveEventsAndTakesMoreAfterADelivery)
{
    // Used directly, without the link, so that the number of waiting events is exactly known.
    AsyncLnkListener wrapper (log);
    for (int i = 0; i < 13; ++i)
        wrapper.OnLnkManagerEvent (1, i, 0, 0);
    wrapper.DeliverWaiting();
    // Thirteen events went in with indexes 0 to 12. The queue keeps the oldest twelve, so the last
    // one delivered has index 11 and the newest was dropped.
    ASSERT_EQ (log.events.size(), 12u);
    EXPECT_EQ (log.events.back(), (Record { 1, 11, 0, 0 }));
    wrapper.OnLnkManagerEvent (4, 13, 0, 0);
    wrapper.OnLnkManagerEvent (4, AsyncLnkListener::emptyMarker, 0, 0); // the marker cannot travel
    wrapper.DeliverWaiting();
    // Twelve from the first delivery plus one: of the two events added since, the one carrying the
    // marker as its index did not arrive.
    EXPECT_EQ (log.events.size(), 13u);
    EXPECT_EQ (log.events.back(), (Record { 4, 13, 0, 0 }));
}

TEST_F (LinkTest, RepliesDuringAFileReadLeaveTheModelConsistent)
{
    rig.Search();
    ASSERT_TRUE (rig.link.IsConnected());
    // A file that sets every item's channel to 5, read again and again while the controller reports channels 9.
    VexelMiniSettings fileSettings;
    for (int id = 0; id < 76; ++id)
        fileSettings.SetItemValue (VexelMiniSettings::chan, id, 5);
    const juce::File file = juce::File (juce::String (vexel_test::TestFolder().string())).getChildFile ("five.vxmini");
    // Checked before the thread starts: a fatal assertion returning past a thread that has not
    // been joined would end the whole program.
    ASSERT_TRUE (VexelMiniSettingsFile::Write (fileSettings.GetContents(), file).wasOk());

    std::atomic<bool> reading { true };
    std::thread reader ([&] {
        // The test comes after the body, so the file is read at least once even if the flag is
        // cleared before this thread gets to run.
        do
            rig.link.ReadSettingsFile (file);
        while (reading);
    });
    // Reports every fifth id, 0 to 75, which makes 16 reports a round and 320 in all.
    for (int round = 0; round < 20; ++round)
        for (int id = 0; id < 76; id += 5)
            rig.controller->ReportSetting (VexelMiniSettings::chan, id, 9);
    // The reader keeps going until the bus has delivered every report, so that reads and replies
    // overlap for as long as possible.
    rig.bus.WaitUntilIdle();
    reading = false;
    // Has to come before the checks, so the model no longer changes, and before the locals used by
    // the thread go out of scope.
    reader.join();
    for (int id = 0; id < 76; ++id)
    {
        if (! VexelMiniItems::HasDefaults (id))
            continue; // the file names only items with a number
        const int chan = rig.link.GetItemValue (VexelMiniSettings::chan, id);
        // Either writer may have been last on an item, so both values are right. A third value
        // would mean that a read and a reply had disturbed each other.
        EXPECT_TRUE (chan == 5 || chan == 9) << id << ": " << chan;
    }
}
