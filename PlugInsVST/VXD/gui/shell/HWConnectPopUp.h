#pragma once

#include "ConnectPopupState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace NORVELL_VEXEL
{
/** The popup over the whole editor that shows the controller connection:
    "Connecting..." with a spinner until the controller answers or 10
    seconds pass, then "Connection Succeeded", "Connection Failed" or
    "Disconnecting..." for a second. After a failed connection it can ask
    for the MIDI ports warning once it hides. */
class HWConnectPopUp : public juce::Component, private juce::Timer
{
public:
    static constexpr int textBlockHeight = 122;

    using Clock = std::function<int64_t()>;

    HWConnectPopUp();
    ~HWConnectPopUp() override;

    /** Milliseconds of a steady clock (tests give their own). */
    void SetClock (Clock clock) { now = std::move (clock); }
    /** Run once the popup hides with the warning asked for. */
    void SetWarning (std::function<void()> warning) { showWarning = std::move (warning); }

    void Show (int mode);
    int GetMode() const noexcept { return state.GetMode(); }
    const ConnectPopupState& GetState() const noexcept { return state; }
    void SetWarnAfterHide (bool warn) noexcept { warnAfterHide = warn; }
    bool GetWarnAfterHide() const noexcept { return warnAfterHide; }
    int GetTimerInterval() const noexcept { return getTimerInterval(); }
    /** One timer tick (public so that tests run it without waiting). */
    void Tick();

    void paint (juce::Graphics&) override;
    void resized() override { LayOutTexts(); }

private:
    void timerCallback() override { Tick(); }
    /** The texts' glyphs, made when the mode or the size changes, not per frame. */
    void LayOutTexts();

    ConnectPopupState state;
    Clock now;
    std::function<void()> showWarning;
    juce::Image background, spinner;
    juce::GlyphArrangement titleGlyphs, modeGlyphs;
    bool warnAfterHide = false;
};

} // namespace NORVELL_VEXEL
