#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The panel screen's texts: the engine's two lines (kernel event kind 3),
    the import results and the scrolling of a line longer than the screen. */
class LcdScreenText
{
public:
    static constexpr int kernelKind = 3;
    static constexpr int lineWidth = 16;
    static constexpr int pauseMs = 500, stepMs = 180;

    struct Lines
    {
        juce::String first, second;
    };

    /** The text of a kind-3 message: word 0 the event's own word, its bits
        16-31 the text's byte count, the bytes packed from word 1 on. Only
        the bytes the count gives and the message holds are read; the text
        ends at its first zero byte. Split at the first "\n". */
    static Lines FromKernelMessage (const int32_t* words, int wordCount);
    /** GUI message 18: status -1 is the error, else the time signature and bars. */
    static Lines MidiImport (int status, int numerator, int denominator, int bars);
    /** GUI message 24. */
    static Lines RexImport (int status);
    /** The first line of a text, up to its first "\n". */
    static juce::String FirstLine (const juce::String& text) { return text.upToFirstOccurrenceOf ("\n", false, false); }

    LcdScreenText() = delete;
};

/** A line longer than the screen, scrolled one character at a time: 500 ms
    on the first and last windows, 180 ms between. Plain state; the label
    runs its timer at the interval this gives. */
class ScrollingLine
{
public:
    /** Starts a text; returns the interval to wait, 0 when it fits and does not scroll. */
    int Start (const juce::String& text);
    /** One tick: the next window; returns the next interval. */
    int Tick();
    juce::String Shown() const;
    bool IsScrolling() const noexcept { return scrolling; }
    int Position() const noexcept { return position; }
    void Stop() noexcept { scrolling = false; }

private:
    juce::String text;
    int position = 0;
    bool scrolling = false;
};

} // namespace NORVELL_VEXEL
