/*
 * Turns the engine's packed message words and the import status codes into pairs of screen lines,
 * and moves a window along a line too long for the screen. The scroller holds no timer: Start
 * gives the first wait, each Tick shifts the window and gives the next wait, and 0 means there is
 * nothing to scroll.
 */
#include "LcdScreenText.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
LcdScreenText::Lines LcdScreenText::FromKernelMessage (const int32_t* words, int wordCount)
{
    if (words == nullptr || wordCount < 1)
        return {};
    // The cast to unsigned keeps a set top bit from spreading through the shift; 0x00050000
    // declares 5 bytes.
    const int declared = (int) (((uint32_t) words[0] >> 16) & 0xffff);
    const int held = (wordCount - 1) * 4;
    const int count = std::min (declared, held);
    juce::MemoryBlock bytes;
    for (int i = 0; i < count; ++i)
    {
        // Low byte first: i = 5 takes bits 8-15 of words[2].
        const auto byte = (char) (((uint32_t) words[1 + i / 4] >> (8 * (i % 4))) & 0xff);
        if (byte == 0)
            break;
        bytes.append (&byte, 1);
    }
    // The controller's bytes are Latin-1 display characters, not UTF-8.
    juce::String text;
    for (size_t i = 0; i < bytes.getSize(); ++i)
        text += juce::String::charToString ((juce::juce_wchar) (uint8_t) static_cast<const char*> (bytes.getData())[i]);
    // Without a "\n" the whole text is the first line and the second stays empty.
    return { text.upToFirstOccurrenceOf ("\n", false, false), text.fromFirstOccurrenceOf ("\n", false, false) };
}

LcdScreenText::Lines LcdScreenText::MidiImport (int status, int numerator, int denominator, int bars)
{
    if (status == -1)
        return { "Import Midi Error", "File not Supported..." };
    return { "Import Midi OK", juce::String (numerator) + "/" + juce::String (denominator) + " - " + juce::String (bars) + " mes" };
}

LcdScreenText::Lines LcdScreenText::RexImport (int status)
{
    switch (status)
    {
        case 0: return { "Import Rex OK", {} };
        case 4: return { "Import Rex Warning", "Loop is partially loaded" };
        case 7:
        case 8:
        case 9: return { "Import Rex Error", "Rex Lib not loaded" };
        default: return { "Import Rex Error", "File not Supported..." };
    }
}

int ScrollingLine::Start (const juce::String& given)
{
    text = LcdScreenText::FirstLine (given);
    position = 0;
    scrolling = text.length() > LcdScreenText::lineWidth;
    return scrolling ? LcdScreenText::pauseMs : 0;
}

int ScrollingLine::Tick()
{
    if (! scrolling)
        return 0;
    // The last window ends on the last character: 20 characters give last = 4, so ticks 1-3 wait
    // 180 ms, tick 4 waits 500, and tick 5 returns to position 0.
    const int last = text.length() - LcdScreenText::lineWidth;
    ++position;
    if (position == last)
        return LcdScreenText::pauseMs;
    if (position > last)
    {
        position = 0;
        return LcdScreenText::pauseMs;
    }
    return LcdScreenText::stepMs;
}

juce::String ScrollingLine::Shown() const
{
    return scrolling ? text.substring (position, position + LcdScreenText::lineWidth) : text;
}

} // namespace NORVELL_VEXEL
