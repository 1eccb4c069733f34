#pragma once

#include "ShortcutCaption.h"
#include "SwitchButtonPictures.h"

#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/NJListenerRegistration.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** The picture toggle button bound to one parameter: a click writes 1 or 0,
    the parameter's echo sets the shown state (without a click, so nothing is
    written back), and a Ctrl-click opens the MIDI controller learn bubble.
    It may carry a caption whose visibility follows a second parameter. The
    pictures' transparent pixels do not take clicks. */
class NJSwitchButton : public juce::DrawableButton, public juce::Button::Listener, public NJParameterListener
{
public:
    static constexpr int noParameter = -1;
    /** An echo above this shows the button on. */
    static constexpr float onThreshold = 0.5f;

    NJSwitchButton (NJGuiInterface* gui, int parameterId, const SwitchButtonPictures& pictures);
    ~NJSwitchButton() override;

    /** Binds the button to another parameter and shows its current value. */
    void SetParameterId (int id);
    int GetParameterId() const noexcept { return parameterId; }

    /** A caption in `parent`, shown while `labelParameterId` is not 0, at
        (x, y) or placed by the sentinels of ShortcutLabelPlacement; a colour
        that is not transparent becomes its text colour. Replaces the caption
        before. */
    void SetShortcutLabel (const juce::String& text, juce::Component* parent, int labelParameterId, int x, int y,
                           juce::Colour colour = juce::Colours::transparentBlack);
    void SetShortcutLabelHighlighted (bool on) { caption.SetHighlighted (on); }
    ShortcutLabel* GetShortcutLabel() const noexcept { return caption.GetLabel(); }

    const SwitchButtonPictures& GetPictures() const noexcept { return pictures; }
    /** Shows another set of pictures (a skin's), keeping the state, the size and the binding. */
    void SetPictures (const SwitchButtonPictures& given);

    // juce::Button::Listener
    void buttonClicked (juce::Button*) override;
    // NJParameterListener
    void parameterChanged (int id, float value) override;

    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;
    void moved() override;
    bool hitTest (int x, int y) override;

protected:
    /** The picture shown now and where, or an invalid image when none is. */
    juce::Image GetShownPicture (juce::Point<int>& origin) const;
    NJGuiInterface* GetGui() const noexcept { return gui; }

private:
    void Bind (int id);
    void LayOutCaption();

    NJGuiInterface* gui;
    int parameterId = noParameter;
    SwitchButtonPictures pictures;
    NJListenerRegistration registration;
    ShortcutCaption caption;
    bool listeningToClicks = false;
};

} // namespace NORVELL_VEXEL
