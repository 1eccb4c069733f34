#pragma once

#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/NJListenerRegistration.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** A preferences row whose parameter holds the index of one of its choices;
    a value outside the list shows no entry. Its box is the full-size one, in
    the preferences' orange. */
class VXDChoicePropertyComponent : public juce::ChoicePropertyComponent, private NJParameterListener
{
public:
    static constexpr juce::uint32 orange = 0xffff9900;

    VXDChoicePropertyComponent (NJGuiInterface* gui, int parameterId, const juce::String& label, const juce::StringArray& choices,
                                int height);

    int GetParameterId() const noexcept { return parameterId; }
    /** The row's box (the toolkit keeps it to itself). */
    juce::ComboBox* GetComboBox() const;

    void setIndex (int newIndex) override;
    int getIndex() const override { return index; }

private:
    void parameterChanged (int id, float value) override;

    NJGuiInterface* gui;
    int parameterId;
    int index = 0;
    NJListenerRegistration registration;
};

} // namespace NORVELL_VEXEL
