#pragma once

#include "VXDFxPanel.h"

#include <array>
#include <functional>
#include <memory>

namespace NORVELL_VEXEL
{
class FXEditorListener;
class NJGuiInterface;
class NorvellPreset;

/** The window that slides in below the mixer's strips: the two effect
    slots of one channel side by side, each in the panel of its kind, an
    on/off switch for every insert, and a title bar that closes it. The
    returns show as one channel (return 1 left, return 2 right). */
class VXDFxEditWindow : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr int emptyKind = 22;
    static constexpr int titleBarHeight = 34;
    static constexpr int panelTop = 34;

    VXDFxEditWindow (NJGuiInterface* gui, FXEditorListener* listener, std::function<void()> closeRequested);
    ~VXDFxEditWindow() override;

    /** Rebuilds both panels for the strip's slots of these kinds; they record their presets on `kit`. */
    void SetSlots (int strip, int kind0, int kind1, NorvellPreset* kit = nullptr);
    int GetStrip() const noexcept { return strip; }
    VXDFxPanel* GetPanel (int position) noexcept { return panels[(size_t) position].get(); }
    juce::ToggleButton& GetOnOff() noexcept { return onOff; }
    bool IsHovered() const noexcept { return hover; }

    void buttonClicked (juce::Button*) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    NJGuiInterface* gui;
    FXEditorListener* listener;
    std::function<void()> closeRequested;
    int strip = 0;
    std::array<std::unique_ptr<VXDFxPanel>, 2> panels;
    juce::ToggleButton onOff;
    bool hover = false;
    juce::Image background, titleBar, close, closeHovered;
    juce::Font titleFont;
};

} // namespace NORVELL_VEXEL
