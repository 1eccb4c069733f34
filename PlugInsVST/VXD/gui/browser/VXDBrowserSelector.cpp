/*
 * Draws the four page buttons and moves a jog cursor over them. A click, by mouse or by jog push,
 * writes the page parameter and updates the buttons at once, while currentPage waits for SetPage.
 * Two marks are kept apart: the toggle state shows the page, and the selected mark shows where the
 * jog cursor stands.
 */
#include "VXDBrowserSelector.h"

#include "BrowserJog.h"
#include "BrowserPageHost.h"
#include "BrowserParameterIds.h"
#include "VXDBrowserButton.h"

#include "VXD/gui/shell/ImageRegistry.h"

namespace NORVELL_VEXEL
{
namespace P = BrowserParameterIds;

namespace
{
struct PageButton
{
    const char* name;
    int toggledOn, normal, mouseOver, pressed;
};
// The order is the page number: a button's index is what a click sends and what SetPage compares
// with, so entries may not be reordered alone.
constexpr PageButton pageButtons[] = {
    { "Proj", 362, 359, 360, 361 },
    { "Kit", 358, 355, 356, 357 },
    { "Instr", 354, 351, 352, 353 },
    { "Disk", 346, 343, 344, 345 },
};
juce::Image Picture (int id) { return ImageRegistry::GetImage (ImageKey::Of (id, 0, 0)); }
} // namespace

VXDBrowserSelector::VXDBrowserSelector (VXDBrowserSelectorListener& selectorListener, BrowserPageHost& pageHost)
    : listener (selectorListener), host (pageHost)
{
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const auto& b = pageButtons[i];
        buttons[i] = std::make_unique<VXDBrowserButton> (b.name, Picture (b.toggledOn), Picture (b.normal), Picture (b.mouseOver),
                                                         Picture (b.pressed));
        buttons[i]->addListener (this);
        addAndMakeVisible (*buttons[i]);
    }
}

VXDBrowserSelector::~VXDBrowserSelector() = default;

// Moves the jog cursor along with the page, so the next turn starts from there. The toggles change
// without notification, so no click is reported back.
void VXDBrowserSelector::SetPage (int page)
{
    currentPage = page;
    jogCursor = page;
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setToggleState ((int) i == page, juce::dontSendNotification);
}

void VXDBrowserSelector::buttonClicked (juce::Button* clicked)
{
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        if (buttons[i].get() == clicked)
        {
            host.SetParameter (P::jogWheelMode, (float) i);
            buttons[i]->setToggleState (true, juce::dontSendNotification);
        }
        else
        {
            buttons[i]->SetSelected (false);
            buttons[i]->setToggleState (false, juce::dontSendNotification);
        }
    }
}

void VXDBrowserSelector::HandleJogEvent (int id, float value)
{
    if (id == P::jogWheel)
    {
        // The ends are judged by where the turn lands, not by its size: from 3, +1 gives 4 and
        // stops at 3, and so does +2 from 2. From 3, +2 gives 5 and goes on to Wrap.
        int n = (int) ((float) jogCursor + value);
        // A single step stops at both ends; a longer turn wraps.
        if (n == -1)
            n = 0;
        else if (n == pageCount)
            n = pageCount - 1;
        if (juce::isPositiveAndBelow (currentPage, pageCount))
            buttons[(size_t) currentPage]->SetSelected (false);
        buttons[(size_t) jogCursor]->SetSelected (false);
        jogCursor = BrowserJog::Wrap (n, pageCount);
        buttons[(size_t) jogCursor]->SetSelected (true);
    }
    else if (id == P::jogWheelPush && value == 0.0f)
    {
        // Acts on the release, value 0; the press itself does nothing here.
        buttons[(size_t) jogCursor]->triggerClick();
    }
}

// Sets positions only: each button keeps its own size and the next starts at its right edge.
void VXDBrowserSelector::resized()
{
    int x = 0;
    for (auto& button : buttons)
    {
        button->setTopLeftPosition (x, 0);
        x += button->getWidth();
    }
}

} // namespace NORVELL_VEXEL
