/*
 * Drives the vowel filter pad without an engine and checks three paths: stored parameters place
 * the markers, mouse drags write parameters back, and engine reports move the dot. A recording
 * interface stands between them; its value table supplies the positions, its write list shows what
 * the pad sent, and its messenger delivers hand-built reports. Tests fill the values first and
 * then call SetSlot, which binds the pad to a strip and an effect slot. The mapping test checks
 * the pixel arithmetic the others rely on.
 */
#include "tests/support/MouseEvents.h"
#include "tests/support/RecordingGuiInterface.h"

#include "VXD/commands/NJKernelMessage.h"
#include "VXD/gui/mixer/VocalFilterComponentXY.h"
#include "VXD/gui/mixer/VowelPadMapping.h"
#include "VXD/modules/effects/EffectSlotTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
using M = VowelPadMapping;

namespace
{
std::vector<uint32_t> Report (int trackPlusOne, int index, float x, float y)
{
    // Word 1 holds the address, with the track plus one in the low byte and the index in the next.
    // The floats are copied bit for bit with memcpy, since a cast would convert 0.25 to 0.
    std::vector<uint32_t> words (4, 0);
    words[0] = 83 | 25 << 8;
    words[1] = (uint32_t) trackPlusOne | (uint32_t) index << 8;
    std::memcpy (&words[2], &x, sizeof (x));
    std::memcpy (&words[3], &y, sizeof (y));
    return words;
}
} // namespace

TEST (VowelPadMapping, PixelsAndValuesMapBothWays)
{
    // The two directions use slightly different scales: values 0 and 1 lie 120 pixels apart, while
    // pixels are divided by 121. A round trip therefore drifts, which is why the drag test allows
    // 1/121.
    EXPECT_FLOAT_EQ (M::ValueToPixelX (0.0f), 7.0f);
    EXPECT_FLOAT_EQ (M::ValueToPixelX (1.0f), 127.0f);
    EXPECT_FLOAT_EQ (M::PixelToValueY (-100.0f), 18.0f / 121.0f) << "the top edge";
    EXPECT_FLOAT_EQ (M::PixelToValueY (500.0f), 103.0f / 121.0f) << "the bottom edge";
    EXPECT_FLOAT_EQ (M::PixelToValueX (-3.0f), 0.0f);
    struct Case
    {
        uint32_t address;
        int strip, slot;
        bool mine;
    };
    // A nonzero low byte means strip plus one, so 3 with index 1 is strip 2, slot 1. With a low
    // byte of 0 the index picks the strip as well: 0 is strip 18, slot 0, while 2 and 3 are slots
    // 0 and 1 of strip 16.
    const Case cases[] = { { 3 | 1 << 8, 2, 1, true }, { 3 | 1 << 8, 2, 0, false }, { 0 | 0 << 8, 18, 0, true },
                           { 0 | 0 << 8, 16, 0, false }, { 0 | 3 << 8, 16, 1, true }, { 0 | 2 << 8, 16, 0, true } };
    for (const Case& c : cases)
        EXPECT_EQ (M::ReportIsFor (c.address, c.strip, c.slot), c.mine) << c.address << " " << c.strip << " " << c.slot;
}

class VowelPadTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI toolkit;
    RecordingGuiInterface gui;
};

TEST_F (VowelPadTest, VowelsSitWhereTheirParametersSayAndADragWritesThemBack)
{
    // The vowels' X and Y alternate from this base, so vowel 2 reads offsets 4 and 5.
    const int raw = GetFxSlotParamBase (5, 1, false);
    gui.values[raw + 0] = 0.0f; // A at the left edge
    gui.values[raw + 1] = 0.5f;
    gui.values[raw + 4] = 0.7f; // I
    gui.values[raw + 5] = 0.3f;
    VocalFilterComponentXY pad (&gui);
    pad.SetSlot (5, 1);
    EXPECT_EQ (pad.GetVowel (0).getX() + 7, 7);
    EXPECT_EQ (pad.GetVowel (2).getBounds().getCentreX(), (int) M::ValueToPixelX (0.7f));

    // A zero-pixel drag writes back within a pixel's worth what the vowel was placed from.
    pad.GetVowel (2).WritePosition();
    EXPECT_NEAR (gui.values[raw + 4], 0.7f, 1.0f / 121.0f);
    EXPECT_NEAR (gui.values[raw + 5], 0.3f, 1.0f / 121.0f);
    EXPECT_EQ (gui.writes[gui.writes.size() - 2].id, raw + 4) << "X first";
}

TEST_F (VowelPadTest, VowelsTheFieldCannotReachAreShownWholeInsideIt)
{
    // Values from a preset or a file may lie where the pad cannot place them:
    // the marker stays inside, at the edge nearest its value.
    const struct
    {
        float x, y;
        int left, top;
    } cases[] = {
        { 0.0f, 0.0f, 0, 0 },                       // above the top edge
        { 1.0f, 1.0f, 120, M::height - M::markerSize }, // below the bottom
        { 5.0f, -3.0f, M::width - M::markerSize, 0 },
        { -2.0f, 0.5f, 0, 42 },
        { std::nanf (""), std::nanf (""), 0, 0 }, // no number: the corner
    };
    const int raw = GetFxSlotParamBase (2, 0, false);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.x) + " " + std::to_string (c.y));
        gui.values[raw + 6] = c.x; // O
        gui.values[raw + 7] = c.y;
        VocalFilterComponentXY pad (&gui);
        pad.SetSlot (2, 0);
        const auto bounds = pad.GetVowel (3).getBounds();
        EXPECT_EQ (bounds.getX(), c.left);
        EXPECT_EQ (bounds.getY(), c.top);
        EXPECT_TRUE (pad.getLocalBounds().contains (bounds));
    }
}

TEST_F (VowelPadTest, TheDotFollowsTheDragAndItsOwnEngineReportsOnly)
{
    const int knobs = GetFxSlotParamBase (18, 0, true);
    VocalFilterComponentXY pad (&gui);
    pad.SetSlot (18, 0);
    MouseEvents mouse (pad);
    pad.mouseDown (mouse.Press (60.0f, 40.0f));
    EXPECT_TRUE (gui.writes.empty()) << "a press alone writes nothing";
    // The value comes from the drag position, not from the distance moved: (67 - 7) / 121 is
    // 60/121.
    pad.mouseDrag (mouse.Drag (67.0f, 49.0f));
    ASSERT_EQ (gui.writes.size(), 2u);
    EXPECT_EQ (gui.writes[0].id, knobs + 3);
    EXPECT_NEAR (gui.writes[0].value, 60.0f / 121.0f, 1e-6f);
    EXPECT_EQ (gui.writes[1].id, knobs + 4);
    pad.mouseUp (mouse.Release (67.0f, 49.0f));

    auto send = [&] (const std::vector<uint32_t>& words) {
        gui.messenger.DispatchKernelMessage (25, std::make_unique<NJKernelMessage> (words.data(), (uint32_t) words.size()));
    };
    send (Report (0, 0, 0.25f, 0.75f));
    EXPECT_FLOAT_EQ (pad.GetCurrentPoint().x, 0.25f) << "master effect 1's report";
    send (Report (0, 2, 0.9f, 0.9f));
    EXPECT_FLOAT_EQ (pad.GetCurrentPoint().x, 0.25f) << "return 1's is not this pad's";
    send (Report (0, 0, -0.5f, 0.2f));
    EXPECT_FLOAT_EQ (pad.GetCurrentPoint().x, 0.25f) << "negative values are ignored";
    // The address is this pad's own, so only the missing floats can make it drop the message.
    send ({ 83 | 25 << 8, 0 });
    EXPECT_FLOAT_EQ (pad.GetCurrentPoint().y, 0.75f) << "a short report changes nothing";
}

TEST_F (VowelPadTest, RandomDragsAndReportsLeaveItWhole)
{
    for (int k = 0; k < 10; ++k)
        gui.values[GetFxSlotParamBase (3, 0, false) + k] = 0.5f;
    VocalFilterComponentXY pad (&gui);
    pad.SetSlot (3, 0);
    std::mt19937 random (25);
    std::uniform_real_distribution<float> coordinate (-30.0f, 160.0f);
    for (int step = 0; step < 2000; ++step)
    {
        // Points outside the pad find no component; the pad itself then takes the gesture.
        juce::Component* target = pad.getComponentAt ((int) coordinate (random), (int) coordinate (random));
        if (target == nullptr)
            target = &pad;
        MouseEvents mouse (*target);
        target->mouseDown (mouse.Press (3.0f, 3.0f));
        target->mouseDrag (mouse.Drag (coordinate (random), coordinate (random)));
        target->mouseUp (mouse.Release (3.0f, 3.0f));
        // The pad answers to track 4 with index 0, which comes up once in 20 steps, so 100 of the
        // 2000 reports are its own.
        const auto words = Report (step % 5, step % 4, coordinate (random) / 100.0f, coordinate (random) / 100.0f);
        gui.messenger.DispatchKernelMessage (25, std::make_unique<NJKernelMessage> (words.data(), (uint32_t) words.size()));
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE (pad.getLocalBounds().contains (pad.GetVowel (i).getBounds())) << "every marker stays inside";
}
