#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** What the browser's pages ask of the instance: its parameters, the
    controller's two-line screen and its current project's tracks. */
class BrowserPageHost
{
public:
    virtual ~BrowserPageHost() = default;

    virtual float GetParameter (int id) = 0;
    /** Sent to the engine only; its echo comes back as a controller parameter. */
    virtual void SetParameter (int id, float value) = 0;
    virtual void ShowStatus (const juce::String& text, bool a, bool b, int c, int d) = 0;
    /** An attribute of track 0 to 15 of the instance's current project (empty: none). */
    virtual juce::String GetCurrentTrackAttribute (int track, const juce::String& key) = 0;
};

} // namespace NORVELL_VEXEL
