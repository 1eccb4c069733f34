/*
 * Keeps three things in step: the bank key that is on, the numbers the pattern keys carry, and
 * which keys blink. Pattern numbers run on across the banks as bank x 16 + pattern.
 * PatternCircleLayout supplies the counts, the positions and the blink rule, so the code here only
 * moves values between it and the keys.
 */
#include "VXDPatternSelectorToolBar.h"

namespace NORVELL_VEXEL
{
VXDPatternSelectorToolBar::VXDPatternSelectorToolBar (NJGuiInterface* gui)
{
    for (int b = 0; b < PatternCircleLayout::bankCount; ++b)
    {
        banks[(size_t) b] = std::make_unique<VXDBankSelectButton> (gui, b);
        banks[(size_t) b]->addListener (this);
        addAndMakeVisible (*banks[(size_t) b]);
    }
    for (int p = 0; p < PatternCircleLayout::patternCount; ++p)
    {
        patterns[(size_t) p] = std::make_unique<VXDPatternSelectButton> (gui, p);
        addAndMakeVisible (*patterns[(size_t) p]);
    }
    // Set without a notification, so buttonClicked does not run while the bar is still being
    // built.
    banks[0]->setToggleState (true, juce::dontSendNotification);
    patterns[0]->setToggleState (true, juce::dontSendNotification);
}

VXDPatternSelectorToolBar::~VXDPatternSelectorToolBar()
{
    for (auto& bank : banks)
        bank->removeListener (this);
}

void VXDPatternSelectorToolBar::buttonClicked (juce::Button* button)
{
    // The toggle state is checked as well, so a click from a bank that is now off renumbers
    // nothing. With bank 2 on, pattern key 5 gets 2 x 16 + 5 = 37.
    for (int b = 0; b < PatternCircleLayout::bankCount; ++b)
        if (button == banks[(size_t) b].get() && banks[(size_t) b]->getToggleState())
            for (int p = 0; p < PatternCircleLayout::patternCount; ++p)
                patterns[(size_t) p]->SetPatternId (b * PatternCircleLayout::patternCount + p);
}

void VXDPatternSelectorToolBar::BlinkPattern (bool on, int entry, bool exclusive)
{
    // BlinkFor works from the blink states before the call, so all twenty are read before the
    // first one is written.
    PatternCircleLayout::Blink current;
    for (int b = 0; b < PatternCircleLayout::bankCount; ++b)
        current.banks[(size_t) b] = banks[(size_t) b]->IsBlinking();
    for (int p = 0; p < PatternCircleLayout::patternCount; ++p)
        current.patterns[(size_t) p] = patterns[(size_t) p]->IsBlinking();
    const PatternCircleLayout::Blink next = PatternCircleLayout::BlinkFor (on, entry, exclusive, current);
    for (int b = 0; b < PatternCircleLayout::bankCount; ++b)
        banks[(size_t) b]->SetBlink (next.banks[(size_t) b]);
    for (int p = 0; p < PatternCircleLayout::patternCount; ++p)
        patterns[(size_t) p]->SetBlink (next.patterns[(size_t) p]);
}

void VXDPatternSelectorToolBar::resized()
{
    for (int b = 0; b < PatternCircleLayout::bankCount; ++b)
        banks[(size_t) b]->setTopLeftPosition (PatternCircleLayout::BankPosition (b));
    for (int p = 0; p < PatternCircleLayout::patternCount; ++p)
        patterns[(size_t) p]->setTopLeftPosition (PatternCircleLayout::PatternPosition (p));
}

} // namespace NORVELL_VEXEL
