/*
 * Checks that GUI messages hold their arguments within fixed counts and that a progress message
 * survives packing and unpacking. The first tests write and read integers, floats and 64-bit
 * handles by index, including indexes past the end. The last one sends a fraction through the
 * factory into integer 0 and back out through the reader, then hands the reader messages it must
 * refuse.
 */
#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageWithFile.h"
#include "VXD/commands/NJGuiMessageWithMultipleString.h"
#include "VXD/commands/NJProgressMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace NORVELL_VEXEL;

TEST (NJGuiMessage, ArgumentsStartAtZeroAndEveryReadAndWriteIsCheckedAgainstTheCounts)
{
    NJGuiMessage message (3, 2);
    EXPECT_EQ (message.GetNumInts(), 3u);
    EXPECT_EQ (message.GetNumValues(), 2u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ (message.GetInts()[i], 0);

    EXPECT_TRUE (message.SetInt (2, -7));
    EXPECT_FALSE (message.SetInt (3, 1));
    int32_t value = 42;
    EXPECT_FALSE (message.GetInt (3, value));
    EXPECT_EQ (value, 42) << "a failed read leaves its output alone";
    EXPECT_TRUE (message.GetInt (2, value));
    EXPECT_EQ (value, -7);
    // Index 9 lies past the three integers, so the caller's fallback of 5 comes back.
    EXPECT_EQ (message.GetIntOr (9, 5), 5);

    float f = 0.0f;
    EXPECT_TRUE (message.SetValueFloat (0, 0.625f));
    EXPECT_TRUE (message.GetValueFloat (0, f));
    // 0.625 is 5/8, which a float holds exactly, so plain equality is a fair test.
    EXPECT_EQ (f, 0.625f);
    EXPECT_FALSE (message.SetValueFloat (2, 1.0f));
    EXPECT_FALSE (message.GetValueFloat (2, f));
}

TEST (NJGuiMessage, AValueWordKeepsAWholeSixtyFourBitHandle)
{
    NJGuiMessage message (0, 1);
    int object = 0;
    const auto handle = (NJGuiMessage::ValueWord) reinterpret_cast<uintptr_t> (&object);
    // Both halves are non-zero and the top bit is set, so a trip through 32 bits or through a
    // double would change the value.
    const NJGuiMessage::ValueWord high = 0xFEDCBA9876543210ull;
    for (const NJGuiMessage::ValueWord h : { handle, high, std::numeric_limits<NJGuiMessage::ValueWord>::max() })
    {
        ASSERT_TRUE (message.SetValueHandle (0, h));
        NJGuiMessage::ValueWord back = 0;
        ASSERT_TRUE (message.GetValueHandle (0, back));
        EXPECT_EQ (back, h);
    }
    EXPECT_EQ (reinterpret_cast<int*> ((uintptr_t) handle), &object);
}

TEST (NJProgressMessage, TheFractionTravelsInIntegerZeroAndAReaderChecksWhatItGets)
{
    for (const float fraction : { 0.0f, 0.2f, 0.5f, 1.0f, NJProgressMessage::finished })
    {
        SCOPED_TRACE (fraction);
        auto message = NJProgressMessage::Create ("Loading Kit from Demo", fraction);
        ASSERT_EQ (message->GetNumInts(), 1u);
        EXPECT_EQ (message->GetNumValues(), 0u) << "one carrier only";
        int32_t bits = 0;
        // The integer must hold the float's bit pattern, not its rounded value: 1.0f travels as
        // 0x3F800000, not as 1.
        std::memcpy (&bits, &fraction, sizeof (bits));
        EXPECT_EQ (message->GetInts()[0], bits);

        juce::String text;
        float read = 99.0f;
        ASSERT_TRUE (NJProgressMessage::Read (message.get(), text, read));
        EXPECT_EQ (text, "Loading Kit from Demo");
        EXPECT_EQ (read, fraction);
    }

    juce::String text;
    float read = 99.0f;
    const NJGuiMessage plain (1, 1);
    const NJGuiMessageWithMultipleString noInteger (juce::StringArray ("x"), 0, 1);
    const NJGuiMessageWithFile otherClass (juce::File(), 1, 0);
    // The casts give the list one element type. The refused cases are no message, the base class,
    // the text class without an integer, and another derived class that does have one.
    for (const NJGuiMessage* bad : { (const NJGuiMessage*) nullptr, &plain, (const NJGuiMessage*) &noInteger,
                                     (const NJGuiMessage*) &otherClass })
    {
        EXPECT_FALSE (NJProgressMessage::Read (bad, text, read));
        EXPECT_EQ (read, 99.0f);
    }
    // The right class with no string is still accepted: the text comes back empty, and the
    // untouched zero integer reads as 0.0f.
    const NJGuiMessageWithMultipleString noText ({}, 1, 0);
    EXPECT_TRUE (NJProgressMessage::Read (&noText, text, read));
    EXPECT_EQ (text, "");
    EXPECT_EQ (read, 0.0f);
}
