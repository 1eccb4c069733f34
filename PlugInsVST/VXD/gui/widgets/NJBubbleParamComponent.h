#pragma once

#include "BubbleText.h"

#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/NJListenerRegistration.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** The value bubble beside a touched or hovered control: the parameter's
    name over its value. Bound to a parameter the processor answers for, it
    follows the parameter's changes with the processor's texts; otherwise it
    shows display values its owner gives it. Left or right of its target. */
class NJBubbleParamComponent : public juce::BubbleComponent, public NJParameterListener
{
public:
    static constexpr int noParameter = -1;

    explicit NJBubbleParamComponent (NJGuiInterface* gui);

    /** Binds the bubble to `id` (-1: none) and fills its text. */
    void SetParameter (int id);
    int GetParameter() const noexcept { return parameterId; }
    bool FollowsParameter() const noexcept { return followsParameter; }
    /** Ignored while the bubble follows a parameter. */
    void SetDisplayValue (float value, int unit);
    const juce::String& GetText() const noexcept { return text.GetText(); }

    void parameterChanged (int id, float value) override;

protected:
    void getContentSize (int& width, int& height) override;
    void paintContent (juce::Graphics& g, int width, int height) override;

private:
    void FillFromProcessor();
    void Show (const juce::String& newText);

    NJGuiInterface* gui;
    int parameterId = noParameter;
    bool followsParameter = false;
    BubbleText text;
    NJListenerRegistration registration;
};

} // namespace NORVELL_VEXEL
