/*
 * Checks the rules and small parts beneath the graph editor without opening a processor or an
 * editor. The port model maps a module kind to its pins, and the connection rule uses kinds
 * together with the connections already in a table to allow or refuse a wire. The other tests
 * cover amount conversion, box geometry, pin names and colours, the list of free modules and the
 * ownership of windows. Only the window test starts JUCE's GUI.
 */
#include "VXD/gui/graph/ConnectionRule.h"
#include "VXD/gui/graph/ConnectionTypedComponent.h"
#include "VXD/gui/graph/GraphPortModel.h"
#include "VXD/gui/graph/GraphWindowList.h"
#include "VXD/gui/graph/ModuleBoxLayout.h"
#include "VXD/gui/graph/ModulesListComponent.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/connections/ConnectionManager.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
namespace K = ModuleKinds;
using M = GraphPortModel;

TEST (GraphPortModel, PinsOfEachKind)
{
    EXPECT_EQ (M::GetOutputCount (K::keyboard), 3);
    // Pin and port numbers can differ. The keyboard's third pin is port 5, and the two mappings
    // must undo each other, while the oscillator's pin 1 is simply port 1.
    EXPECT_EQ (M::PinToPortIndex (K::keyboard, 2), 5);
    EXPECT_EQ (M::PortToPinIndex (K::keyboard, 5), 2);
    EXPECT_EQ (M::PinToPortIndex (K::oscillator, 1), 1);
    EXPECT_EQ (M::GetInputCount (K::filter), 4);
    EXPECT_EQ (M::GetInputPortKind (K::filter, 1), M::inMediumModulation);
    // Four inputs are numbered 0 to 3, so index 4 is past the end and gives noInput instead of a
    // port kind.
    EXPECT_EQ (M::GetInputPortKind (K::filter, 4), M::noInput);
    EXPECT_EQ (M::GetOutputPinKind (K::vca, 0), M::noOutput);
    EXPECT_EQ (M::GetInputCount (K::sampleServerSettings), 0);
    EXPECT_FALSE (M::IsModuleEditable (K::keyboard));
    EXPECT_FALSE (M::IsModuleEditable (K::sampleOscillator));
    EXPECT_TRUE (M::IsModuleEditable (K::samplePlayer));
}

// The first rows run against an empty table, so only the kinds of the two ends decide. The second
// set runs after two connections exist and shows what an occupied input still takes.
TEST (ConnectionRule, CanConnectByKindAndByWhatIsThere)
{
    ConnectionManager table;
    constexpr int oscillator1 = 1, oscillator2 = 2, filter = 10, envelope = 14, mixer = 24, lfo = 22;
    struct Case
    {
        // The source is given as a pin and the destination as a port. Pin 2 of the keyboard
        // therefore means port 5.
        int source, sourcePin, destination, destinationPort;
        bool allowed;
    };
    const Case empty[] = {
        { oscillator1, 0, filter, 0, true },   // audio into the filter's audio input
        { oscillator1, 0, filter, 1, true },   // audio into its medium modulation
        { oscillator1, 0, envelope, 0, false }, // audio into a trigger
        { oscillator1, 1, oscillator2, 3, true }, // sync into sync
        { oscillator1, 1, filter, 0, false },
        { lfo, 0, filter, 2, true },
        { lfo, 0, filter, 0, false },           // slow modulation into audio
        { 0, 0, envelope, 0, true },            // keyboard's trigger
        { 0, 2, envelope, 1, true },            // its third pin (port 5)
        { envelope, 0, 20, 1, true },           // envelope into the amplifier's env input
        { oscillator1, 5, filter, 0, false },   // no such pin
        { oscillator1, 0, filter, 7, false },   // no such input
    };
    for (const auto& c : empty)
        EXPECT_EQ (ConnectionRule::CanConnect (c.source, c.sourcePin, c.destination, c.destinationPort, &table), c.allowed)
            << c.source << ":" << c.sourcePin << " -> " << c.destination << ":" << c.destinationPort;

    // A result of 0 or more means that the connection was stored. The oscillator now feeds both an
    // audio input and a modulation input, which follow different rules below.
    ASSERT_GE (table.AddConnection (1, oscillator1, 0, 0, mixer, 0, 16256, 0, 0), 0);
    ASSERT_GE (table.AddConnection (1, oscillator1, 0, 0, filter, 1, 16256, 0, 0), 0);
    const Case taken[] = {
        { oscillator2, 0, mixer, 0, false }, // another module's port 0 into the same audio input
        { 30, 1, mixer, 0, true },           // a port of another number is accepted
        { oscillator1, 0, mixer, 0, false }, // the same connection again
        { oscillator1, 0, filter, 1, false },
        { oscillator2, 0, filter, 1, true }, // a modulation input takes another module's port 0
    };
    for (const auto& c : taken)
        EXPECT_EQ (ConnectionRule::CanConnect (c.source, c.sourcePin, c.destination, c.destinationPort, &table), c.allowed)
            << c.source << ":" << c.sourcePin << " -> " << c.destination << ":" << c.destinationPort;
}

// Amounts from -1 to 1 are scaled by 16256, so 0.25 gives 4064 and -0.5 gives -8128, or 0xE040 in
// sixteen bits. Larger values are held at full scale and NaN becomes 0, so no input can overflow
// the word.
TEST (ConnectionRule, AmountsBecomeSixteenBitWords)
{
    EXPECT_EQ ((uint16_t) ConnectionRule::AmountToWord (-0.5), 0xE040);
    EXPECT_EQ (ConnectionRule::AmountToWord (1.0), 16256);
    EXPECT_EQ (ConnectionRule::AmountToWord (-1.0), -16256);
    EXPECT_EQ (ConnectionRule::AmountToWord (0.25), 4064);
    EXPECT_EQ (ConnectionRule::AmountToWord (std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ (ConnectionRule::AmountToWord (5.0), 16256);
}

TEST (ModuleBoxLayout, SizesFromNameAndPins)
{
    // The longer pin side sets the height. These results fit 46 + 16 * pins, so five pins give 126
    // and one gives 62, with a minimum of 60.
    EXPECT_EQ (ModuleBoxLayout::Size (50, 5, 1), juce::Point<int> (116, 126));
    // The width stops at 300. A name of 320 does not fit in that, and the box is 20 taller than
    // the one above with the same pins.
    EXPECT_EQ (ModuleBoxLayout::Size (320, 5, 1), juce::Point<int> (300, 146));
    EXPECT_EQ (ModuleBoxLayout::Size (150, 0, 3), juce::Point<int> (154, 94));
    EXPECT_EQ (ModuleBoxLayout::Size (10, 1, 1), juce::Point<int> (116, 62));
    EXPECT_EQ (ModuleBoxLayout::Size (10, 0, 0), juce::Point<int> (116, 60));
    // Pins spread down the side below the title.
    EXPECT_EQ (ModuleBoxLayout::PinBounds (0, 1, true, 116, 62), juce::Rectangle<int> (0, 40, 48, 12));
    // Outputs sit against the right edge: 116 - 48 = 68.
    EXPECT_EQ (ModuleBoxLayout::PinBounds (0, 1, false, 116, 62), juce::Rectangle<int> (68, 40, 48, 12));
    // The side margins do not count as body. At a width of 116, x = 16 is inside while 15 and 84
    // are outside.
    EXPECT_TRUE (ModuleBoxLayout::HitsBody (16, 3, 116, 62));
    EXPECT_FALSE (ModuleBoxLayout::HitsBody (15, 10, 116, 62));
    EXPECT_FALSE (ModuleBoxLayout::HitsBody (84, 10, 116, 62));
}

// A kind number means something only together with its direction: 1 is a trigger as an input but
// audio as an output. Each case also starts from an untyped component, which is black.
TEST (ConnectionTypedComponent, KindsNameAndColourTheirPinsAndWires)
{
    struct Case
    {
        int kind;
        bool input;
        const char* name;
        juce::Colour colour;
    };
    const Case cases[] = { { 0, true, "Env Modulation", { 0, 128, 0 } },   { 1, true, "Trig", { 255, 255, 0 } },
                           { 2, true, "Audio", { 255, 0, 0 } },            { 5, true, "Slow Modulation", { 100, 149, 237 } },
                           { 6, true, "Sync", { 210, 105, 30 } },           { 1, false, "Audio", { 255, 0, 0 } },
                           { 4, false, "Trig", { 255, 255, 0 } },           { 3, false, "Slow Modulation", { 100, 149, 237 } } };
    for (const auto& c : cases)
    {
        ConnectionTypedComponent typed;
        EXPECT_FALSE (typed.IsTyped());
        EXPECT_EQ (typed.GetTypeColour(), juce::Colours::black);
        typed.SetType (c.kind, c.input);
        EXPECT_EQ (typed.GetKindName(), c.name);
        EXPECT_EQ (typed.GetTypeColour(), c.colour);
        typed.SetType (9, c.input); // an unknown kind keeps the name and colour
        EXPECT_EQ (typed.GetKindName(), c.name);
    }
}

// The flag tells whether the instance is in use: true takes it off the list, false puts it back.
// Repeating either call changes nothing, so an instance is never listed twice.
TEST (ModulesListComponent, HoldsFreeModulesInOrder)
{
    ModulesListComponent list;
    EXPECT_EQ (list.GetCount(), 40);
    EXPECT_EQ (list.IndexOf (32), -1); // the sample-server settings are never listed
    // An index past the end gives -1 instead of failing.
    EXPECT_EQ (list.GetEntry (list.GetCount()), -1);
    list.UpdateList (1, true);
    list.UpdateList (1, true);
    EXPECT_EQ (list.GetCount(), 39);
    EXPECT_EQ (list.GetEntry (1), 2);
    list.UpdateList (1, false);
    list.UpdateList (1, false);
    EXPECT_EQ (list.GetCount(), 40);
    // The instance returns to its sorted place and not to the end, so entry 1 is instance 1 again.
    EXPECT_EQ (list.GetEntry (1), 1);
    list.UpdateList (33, false);
    EXPECT_EQ (list.GetCount(), 40);
}

TEST (GraphWindowList, WindowsAreKeptPerInstance)
{
    // Windows and the dispatch loop need JUCE's message manager. Declared first, it is destroyed
    // last, after the list and the windows in it.
    juce::ScopedJuceInitialiser_GUI toolkit;
    GraphWindowList list;
    // Only the addresses matter. They act as owner keys, so both owners can have a window with the
    // same number 7.
    int instanceA = 0, instanceB = 0;
    // The last argument keeps the window off the desktop, so no display is needed.
    auto make = [] { return std::make_unique<juce::DocumentWindow> ("w", juce::Colours::grey, 0, false); };
    // The list takes ownership, and the raw pointer returned is only valid until the window is
    // closed.
    auto* a = list.Add (&instanceA, 7, make());
    auto* b = list.Add (&instanceB, 7, make());
    EXPECT_EQ (list.Find (&instanceA, 7), a);
    EXPECT_EQ (list.Find (&instanceB, 7), b);
    EXPECT_EQ (list.Find (&instanceA, 8), nullptr);
    list.CloseFor (&instanceA, 7);
    EXPECT_EQ (list.Find (&instanceA, 7), nullptr);
    EXPECT_EQ (list.Find (&instanceB, 7), b);
    list.Add (&instanceB, 9, make());
    list.Add (&instanceA, 9, make());
    list.CloseAll (&instanceB);
    EXPECT_EQ (list.GetCount (&instanceB), 0);
    // Window 7 of this owner was closed above, so only window 9 is left, untouched by closing the
    // other owner's windows.
    EXPECT_EQ (list.GetCount (&instanceA), 1);
    // A window closed from its own button is off the list at once and deleted later.
    juce::Component::SafePointer<juce::DocumentWindow> later (list.Find (&instanceA, 9));
    list.CloseLater (later.getComponent());
    EXPECT_EQ (list.GetCount (&instanceA), 0);
    EXPECT_NE (later.getComponent(), nullptr);
    // Twenty milliseconds of message handling let the deferred deletion happen.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (later.getComponent(), nullptr);
}
