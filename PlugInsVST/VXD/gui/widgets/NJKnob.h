#pragma once

#include "HoverBubbleDelay.h"
#include "ShortcutCaption.h"

#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/NJListenerRegistration.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** The editor's knob: a rotary slider (vertical drag, 250 pixels for the
    whole range, 0 to 1 in steps of 0.001) bound to one parameter. A press
    writes a begin, each move a set and the release an end; the parameter's
    echoes move it, except while the mouse button is held, so an echo never
    fights the user's drag. Hovering (after the preferences' delay) or
    pressing shows the value bubble, and the wheel turns the knob only while
    that bubble is up. A Ctrl-press opens the MIDI controller learn bubble
    instead of a drag. An echo on the extended channel sets its learn outline. */
class NJKnob : public juce::Slider, public juce::Slider::Listener, public NJParameterListener, public juce::Timer
{
public:
    static constexpr const char* componentName = "NorvellSlider";
    static constexpr int noParameter = -1;
    static constexpr int hoverTimerMs = 100;
    static constexpr int dragDistance = 250;
    static constexpr double interval = 0.001;
    static constexpr int noLearnState = -1;

    /** Milliseconds of the system tick count; tests give their own. */
    using Clock = std::function<uint32_t()>;

    NJKnob (NJGuiInterface* gui, int parameterId);
    ~NJKnob() override;

    /** Binds the knob to another parameter and shows its value (0.5 for
        none), writing nothing. */
    virtual void SetParameterId (int id);
    int GetParameterId() const noexcept { return parameterId; }

    /** A caption in `parent`, as the switch button's; replaces the one before. */
    void SetShortcutLabel (const juce::String& text, juce::Component* parent, int labelParameterId, int x, int y,
                           juce::Colour colour = juce::Colours::transparentBlack);
    ShortcutLabel* GetShortcutLabel() const noexcept { return caption.GetLabel(); }

    int GetLearnState() const noexcept { return learnState; }
    bool IsHoverBubblePending() const noexcept { return hover.IsPending(); }
    void SetClock (Clock newClock) { clock = std::move (newClock); }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void moved() override;

    // juce::Slider::Listener (the knob listens to itself)
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}

    // NJParameterListener
    void parameterChanged (int id, float value) override;
    void parameterChangedExtended (int id, float value) override;

    void timerCallback() override;

protected:
    /** What a write of the knob's position carries: the slider value over its maximum. */
    virtual float WrittenValue() const;
    /** The slider position that shows parameter value `value`. */
    virtual double PositionForValue (float value) const { return value; }
    /** The slider takes an echo's position, without notification. */
    void ShowValue (float value);
    /** A write of `value` with the given kind and trailing flags; nothing when unbound. */
    void Write (int kind, float value, int flagA = 0, int flagB = 0);
    void DrawLearnOutline (juce::Graphics&) const;
    /** The slider's own drawing without the knob's additions. */
    void PaintSlider (juce::Graphics& g) { juce::Slider::paint (g); }

    NJGuiInterface* GetGui() const noexcept { return gui; }
    bool IsMouseHeld() const noexcept { return mouseIsDown; }
    bool HandleCaptionParameter (int id, float value);

private:
    void ListenToItself (bool on);
    uint32_t Now() const { return clock ? clock() : juce::Time::getMillisecondCounter(); }

    NJGuiInterface* gui;
    int parameterId = noParameter;
    HoverBubbleDelay hover;
    bool mouseIsDown = false;
    int learnState = noLearnState;
    bool hasParameter = false;
    bool gestureStarted = false;
    bool listening = false;
    NJListenerRegistration registration;
    ShortcutCaption caption;
    Clock clock;
};

} // namespace NORVELL_VEXEL
