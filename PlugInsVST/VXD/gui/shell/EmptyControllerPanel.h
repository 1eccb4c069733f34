#pragma once

#include "ControllerPanelView.h"
#include "NJListenerRegistration.h"

#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/about/VXDAboutPanel.h"

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** The controller's picture while the controller panel is not built: the
    body of the model in the skin, without its keys, and its about badge,
    which toggles the about box. */
class EmptyControllerPanel : public ControllerPanelView, private juce::Button::Listener, private NJParameterListener
{
public:
    explicit EmptyControllerPanel (NJGuiInterface* gui);
    ~EmptyControllerPanel() override;

    void SetKitPreset (NorvellPreset* preset) override { kitPreset = preset; }
    void ToggleLightLook() override;
    bool IsLightLook() const noexcept { return lightLook; }

    VXDAboutPanel& GetAboutPanel() noexcept { return about; }
    juce::Button& GetAboutButton() noexcept { return aboutButton; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void parameterChanged (int id, float value) override;
    void LoadPictures();

    NJGuiInterface* gui;
    int model = 0;
    juce::Image body;
    juce::ImageButton aboutButton;
    VXDAboutPanel about;
    NorvellPreset* kitPreset = nullptr;
    bool lightLook = false;
    NJListenerRegistration skinRegistration;
};

} // namespace NORVELL_VEXEL
