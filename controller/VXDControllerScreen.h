#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class VXDFeedbackQueues;
class VXDHWClient;
class VXDHWMapper;

/** The controller's two screen lines, as the feedback thread composes them
    from the waiting screen record (a text, or a parameter's name and value)
    and sends them: a line longer than the screen scrolls, showing its start
    and its end in turn. Every composed screen is also queued as a mirror
    record for the on-screen controller. Feedback thread. */
class VXDControllerScreen
{
public:
    static constexpr int screenLineLength = 16;

    VXDControllerScreen (VXDHWClient& owner, VXDHWMapper* linkMapper, VXDFeedbackQueues& feedbackQueues) noexcept
        : processor (owner), mapper (linkMapper), queues (feedbackQueues)
    {
    }

    /** The waiting screen record, if any, turned into the two lines. */
    void ProcessScreenRecords();
    /** Every 500 ms: the long lines move on. */
    void ScrollTick();

private:
    bool IsBound() const noexcept;
    int GetInt (int id) const;
    /** The lines as the screen shows them, from the stored lines and the scroll state. */
    void ComposeLines (int mode);
    /** Mode 0 sends both lines, 1 the first, 2 the second; the mirror always gets both. */
    void SendLines (const juce::String& first, const juce::String& second, int mode = 0);
    /** The two lines a parameter display shows, a line feed between them; empty for none. */
    juce::String ComposeParameterDisplay (int id);

    VXDHWClient& processor;
    VXDHWMapper* const mapper;
    VXDFeedbackQueues& queues;

    int lastDisplayedParameter = -1;
    juce::String firstLine, secondLine;
    int scrollPosition[2] {};
    int prefixLength[2] {};
};

} // namespace NORVELL_VEXEL
