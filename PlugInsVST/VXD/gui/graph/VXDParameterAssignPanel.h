#pragma once

#include "VXDParameterAssignSlide.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace NORVELL_VEXEL
{
/** The four units of one instrument's assignable knob, each with its
    "Unit" button (the one shown on the controller) and its slide. */
class VXDParameterAssignPanel : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int unitCount = 4;
    static constexpr int width = 500, height = 200;

    VXDParameterAssignPanel (const ModuleEditContext& context, int instrument, int knob);
    ~VXDParameterAssignPanel() override;

    static juce::String PanelName (int instrument, int knob);
    juce::TextButton& GetUnitButton (int i) noexcept { return *unitButtons[(size_t) i]; }
    VXDParameterAssignSlide& GetSlide (int i) noexcept { return *slides[(size_t) i]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked (juce::Button* button) override;
    int UnitParameter() const noexcept;

    ModuleEditContext context;
    int instrument, knob;
    std::array<std::unique_ptr<juce::TextButton>, unitCount> unitButtons;
    std::array<std::unique_ptr<VXDParameterAssignSlide>, unitCount> slides;
};

/** The window of an instrument's knob assignment. */
class VXDIntrumentParamAssignWindow : public juce::DocumentWindow
{
public:
    VXDIntrumentParamAssignWindow (std::unique_ptr<VXDParameterAssignPanel> panel, int instrument, int knob);
    void closeButtonPressed() override;
    VXDParameterAssignPanel* GetPanel() const { return dynamic_cast<VXDParameterAssignPanel*> (getContentComponent()); }

    const int instrument, knob;
};

/** The instance's window of (instrument, knob), made when none is open. */
juce::DocumentWindow* OpenInstrumentParamAssignWindow (const ModuleEditContext& context, int instrument, int knob);
/** Deletes the instance's assignment windows, the last opened first. */
void CloseParameterAssignWindows (const NJGuiInterface* owner);
int CountParameterAssignWindows (const NJGuiInterface* owner);

} // namespace NORVELL_VEXEL
