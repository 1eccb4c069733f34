#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace NORVELL_VEXEL
{
class BrowserPageHost;
class VXDBrowserButton;
class VXDBrowserSelectorListener;

/** The browser's row of page buttons, "Proj", "Kit", "Instr" and "Disk". A
    click sets the page parameter; the page changes when its echo comes back.
    With the jog push held the jog wheel walks the buttons. */
class VXDBrowserSelector : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr int pageCount = 4;

    VXDBrowserSelector (VXDBrowserSelectorListener& listener, BrowserPageHost& host);
    ~VXDBrowserSelector() override;

    void SetPage (int page);
    void HandleJogEvent (int id, float value);
    int GetPage() const noexcept { return currentPage; }
    int GetJogCursor() const noexcept { return jogCursor; }
    VXDBrowserButton& GetButton (int page) { return *buttons[(size_t) page]; }

    void buttonClicked (juce::Button* button) override;
    void resized() override;

private:
    std::array<std::unique_ptr<VXDBrowserButton>, pageCount> buttons;
    VXDBrowserSelectorListener& listener;
    BrowserPageHost& host;
    int currentPage = 0;
    int jogCursor = 0;
};

} // namespace NORVELL_VEXEL
