/*
 * Turns queued screen records into two lines of 16 characters and sends them to the mirror queue
 * and, when this instance is the bound one, to the controller. ProcessScreenRecords takes one
 * record, builds its text and stores the lines only if one of them is too long. ScrollTick then
 * works on those stored lines, so empty lines mean there is nothing to move. Both paths end in
 * SendLines and share the scroll positions and prefix lengths without a lock, which is why they
 * must run on the same thread.
 */
#include "VXDControllerScreen.h"

#include "VXDFeedbackQueues.h"
#include "VXDHWClient.h"
#include "VXDHWMapper.h"

#include "VXD/parameters/ParameterId.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int firstInsertAssignment = 335; // assignments from here on are insert parameters, 12 per instrument
} // namespace

// Several instances can share the idea of a mapper, but only the one it is bound to may write to
// the controller's screen.
bool VXDControllerScreen::IsBound() const noexcept
{
    return mapper != nullptr && mapper->GetBoundProcessor() == &processor;
}

int VXDControllerScreen::GetInt (int id) const
{
    const float value = processor.GetParameter (id);
    // Clamping comes before rounding so that a huge value cannot overflow the integer; NaN and
    // infinity give 0.
    return std::isfinite (value) ? (int) std::lround (std::clamp (value, -1.0e6f, 1.0e6f)) : 0;
}

// Handles at most one record per call, so further records wait for later calls.
void VXDControllerScreen::ProcessScreenRecords()
{
    int32_t record[VXDFeedbackQueues::screenRecordSize];
    if (! queues.PopScreenRecord (record))
        return;

    juce::String text;
    if (record[0] == VXDFeedbackQueues::screenTextRecord)
    {
        // One character per integer, 8-bit as the controller's screen shows them.
        for (int i = 2; i < VXDFeedbackQueues::screenRecordSize && record[i] != 0; ++i)
            text += juce::String::charToString ((juce::juce_wchar) (record[i] & 0xff));
        scrollPosition[0] = scrollPosition[1] = 0;
        // The low byte is the first line's fixed prefix and the next byte the second's: 0x0204
        // gives 4 and 2.
        prefixLength[0] = record[1] & 0xff;
        prefixLength[1] = (record[1] >> 8) & 0xff;
    }
    else if (record[0] == VXDFeedbackQueues::parameterDisplayRecord)
    {
        const int id = record[1];
        text = ComposeParameterDisplay (id);
        // Returning here leaves the stored lines and scroll state as they were, so the previous
        // text stays on the screen.
        if (text.isEmpty())
            return;
        // A repeat of the same parameter keeps its scroll position, so a long line does not jump
        // back to its start at each value change.
        if (id != lastDisplayedParameter)
        {
            scrollPosition[0] = scrollPosition[1] = 0;
            prefixLength[0] = prefixLength[1] = 0;
        }
        lastDisplayedParameter = id;
    }
    else
    {
        return;
    }

    const int split = text.indexOfChar ('\n');
    firstLine = split >= 0 ? text.substring (0, split) : text;
    secondLine = split >= 0 ? text.substring (split + 1) : juce::String();
    // When both lines fit, the stored lines are emptied, and the next ScrollTick resets the
    // positions to 0.
    if (firstLine.length() <= screenLineLength && secondLine.length() <= screenLineLength)
    {
        SendLines (firstLine, secondLine, 0);
        firstLine.clear(); // nothing to scroll
        secondLine.clear();
        return;
    }
    // A display that has already scrolled is redrawn at its present position, and only its second
    // line goes to the controller.
    if (scrollPosition[0] != 0 || scrollPosition[1] != 0)
    {
        ComposeLines (2);
        return;
    }
    SendLines (firstLine.substring (0, screenLineLength), secondLine.substring (0, screenLineLength), 0);
}

juce::String VXDControllerScreen::ComposeParameterDisplay (int id)
{
    namespace P = ParameterIds;
    auto pair = [this] (int firstId, const char* firstSeparator, int secondId, const char* secondSeparator) {
        return processor.GetParameterNameText (firstId) + firstSeparator + processor.GetParameterValueText (firstId) + "\n"
               + processor.GetParameterNameText (secondId) + secondSeparator + processor.GetParameterValueText (secondId);
    };
    // The selected drum's pairs and the filter show both of their values at once.
    switch (id)
    {
        case P::masterFilterCutoff:
        case P::masterFilterResonance: return pair (P::masterFilterCutoff, ": ", P::masterFilterResonance, ": ");
        case P::selectedDrumVolume:
        case P::selectedDrumPan: return pair (P::selectedDrumPan, ":", P::selectedDrumVolume, ":");
        case P::selectedDrumCutoff:
        case P::selectedDrumResonance: return pair (P::selectedDrumCutoff, ":", P::selectedDrumResonance, ":  ");
        case P::selectedDrumSend1:
        case P::selectedDrumSend2: return pair (P::selectedDrumSend1, ": ", P::selectedDrumSend2, ": ");
        case P::shownStepPage:
            // An empty result makes ProcessScreenRecords skip the record, so the step page is not
            // shown while shift is 1 or erase is non-zero.
            if (GetInt (P::shift) == 1 || GetInt (P::erase) != 0)
                return {};
            break;
        default:
            break;
    }
    const juce::String name = processor.GetParameterNameText (id);
    if (name.isEmpty())
        return {};
    if (id >= P::secondAssignSlot1 && id < P::secondAssignSlot1 + 48)
    {
        // An instrument knob's assignment: the name of the parameter it gives the knob, without its first two words.
        const int base = GetInt (id);
        const int instrument = (id - P::secondAssignSlot1) % P::trackCount;
        // Insert parameters lie 12 apart per instrument, the others 1 apart: for instrument 2,
        // base 335 gives 335 + 24 = 359, while base 100 gives 102.
        const int assigned = base >= firstInsertAssignment ? base + 12 * instrument : base + instrument;
        juce::String target = assigned >= 0 && assigned < P::count ? processor.GetParameterNameText (assigned) : juce::String();
        // Stops early when no space is left, so a one-word name is kept whole.
        for (int word = 0; word < 2 && target.containsChar (' '); ++word)
            target = target.fromFirstOccurrenceOf (" ", false, false);
        return name + "\n" + target.paddedRight (' ', screenLineLength);
    }
    return name + "\n" + processor.GetParameterValueText (id);
}

void VXDControllerScreen::ScrollTick()
{
    if (firstLine.isEmpty() && secondLine.isEmpty())
    {
        scrollPosition[0] = scrollPosition[1] = 0;
        return;
    }
    const juce::String* lines[2] = { &firstLine, &secondLine };
    for (int i = 0; i < 2; ++i)
    {
        const int n = lines[i]->length();
        if (n <= screenLineLength)
            continue;
        // A long line shows its start and its end in turn.
        scrollPosition[i] += n - screenLineLength;
        // A line of 20 characters moves by 4: the position goes from 0 to 4, then to 8, which is
        // past 4 and returns to 0.
        if (scrollPosition[i] > n - screenLineLength)
            scrollPosition[i] = 0;
    }
    ComposeLines (0);
}

void VXDControllerScreen::ComposeLines (int mode)
{
    juce::String shown[2];
    const juce::String* lines[2] = { &firstLine, &secondLine };
    for (int i = 0; i < 2; ++i)
    {
        const int prefix = std::clamp (prefixLength[i], 0, screenLineLength);
        // The prefix stays in place while the rest moves. With prefix 3, position 4 and 20
        // characters, characters 0 to 2 are followed by 7 to 19, 16 in all.
        shown[i] = lines[i]->substring (0, prefix)
                   + lines[i]->substring (prefix + scrollPosition[i], scrollPosition[i] + screenLineLength);
    }
    SendLines (shown[0], shown[1], mode);
}

void VXDControllerScreen::SendLines (const juce::String& first, const juce::String& second, int mode)
{
    uint8_t bytes[VXDFeedbackQueues::mirrorRecordBytes] {};
    const juce::String joined = first + "\n" + second;
    const auto utf8 = joined.toRawUTF8();
    // Text beyond 36 bytes is cut; two full ASCII lines and the line feed take 33, and the zeroed
    // buffer fills the rest.
    const size_t length = std::min (std::strlen (utf8), (size_t) VXDFeedbackQueues::mirrorRecordBytes);
    std::memcpy (bytes, utf8, length);

    int32_t words[VXDFeedbackQueues::mirrorRecordSize];
    std::memcpy (words, bytes, sizeof (words));
    queues.PushMirror (words); // a full mirror queue drops the record

    // The mirror record is queued before this test, so the on-screen controller also follows an
    // instance that is not bound.
    if (! IsBound() || mapper == nullptr)
        return;
    if (mode == 1)
        mapper->SetScreenText (first, false);
    else if (mode == 2)
        mapper->SetScreenText (second, true);
    else
        mapper->SetScreenLines (first, second);
}

} // namespace NORVELL_VEXEL
