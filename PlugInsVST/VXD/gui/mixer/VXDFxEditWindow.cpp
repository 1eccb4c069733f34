/*
 * Shows the effect panels of one strip's two slots side by side under a title bar that closes the
 * window. SetSlots rebuilds both panels each time a strip is shown; until its first call there are
 * none, so code that walks the panels checks for null. The on/off switch mirrors the effects
 * bypass parameter in reverse and enables or disables both panels. Mouse events from child
 * components arrive here too, which keeps the title bar's hover state right.
 */
#include "VXDFxEditWindow.h"

#include "FxEditWindowTitles.h"

#include "VXD/gui/shell/EmbeddedPictures.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/shell/VXDLookAndFeel.h"
#include "VXD/gui/widgets/WidgetFonts.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
using vexel_resources::LoosePicture;
namespace P = ParameterIds;

VXDFxEditWindow::VXDFxEditWindow (NJGuiInterface* editor, FXEditorListener* editorListener, std::function<void()> onClose)
    : gui (editor), listener (editorListener), closeRequested (std::move (onClose)),
      background (EmbeddedPictures::Load (LoosePicture::fxWindowBackground)), titleBar (EmbeddedPictures::Load (LoosePicture::fxWindowTitleBar)),
      close (EmbeddedPictures::Load (LoosePicture::fxWindowClose)), closeHovered (EmbeddedPictures::Load (LoosePicture::fxWindowCloseHovered))
{
    onOff.setToggleState (true, juce::dontSendNotification);
    onOff.setClickingTogglesState (true);
    onOff.addListener (this);
    addAndMakeVisible (onOff);
    const juce::Font main = VXDLookAndFeel::GetInstance() != nullptr ? VXDLookAndFeel::GetInstance()->GetMainFont() : WidgetFonts::Plain (11.0f);
    titleFont = main.withHeight (8.0f).withExtraKerningFactor (0.1f);
    // The title bar's hover follows the mouse over the panels too.
    addMouseListener (this, true);
}

VXDFxEditWindow::~VXDFxEditWindow()
{
    removeMouseListener (this);
    onOff.removeListener (this);
}

void VXDFxEditWindow::SetSlots (int newStrip, int kind0, int kind1, NorvellPreset* kit)
{
    JUCE_ASSERT_MESSAGE_THREAD
    strip = newStrip;
    const bool allOff = gui != nullptr && gui->GetParameter (P::effectsBypass) != 0.0f;
    // Set silently, so that showing a strip does not write the bypass parameter back through
    // buttonClicked.
    onOff.setToggleState (! allOff, juce::dontSendNotification);
    const int kinds[2] = { kind0, kind1 };
    for (int position = 0; position < 2; ++position)
    {
        auto& panel = panels[(size_t) position];
        // The old panel is destroyed before its successor is built, so two panels never exist for
        // one position.
        panel.reset();
        panel = std::make_unique<VXDFxPanel> (gui, listener, kinds[position]);
        panel->SetSlot (strip, position, kit);
        addAndMakeVisible (*panel);
        panel->setEnabled (! allOff);
    }
    // The panels were added after the switch and would otherwise lie above it.
    onOff.toFront (false);
    // The window's size may not have changed, so the new panels must be placed by hand.
    resized();
    repaint();
}

void VXDFxEditWindow::buttonClicked (juce::Button* button)
{
    if (button != &onOff)
        return;
    // The button has already toggled when this is called, so this is the new state; on writes a
    // bypass of 0.
    const bool on = onOff.getToggleState();
    if (gui != nullptr)
        gui->SetParameter (NJGuiInterface::set, P::effectsBypass, on ? 0.0f : 1.0f, true, 0, 0);
    for (auto& panel : panels)
        if (panel != nullptr)
            panel->setEnabled (on);
}

void VXDFxEditWindow::mouseMove (const juce::MouseEvent& e)
{
    // Events from a panel carry that panel's coordinates, so they are converted before comparing
    // with the bar's height.
    const auto local = e.getEventRelativeTo (this);
    const bool now = local.y <= titleBarHeight - 1 && e.eventComponent != &onOff;
    if (now != hover)
    {
        hover = now;
        repaint (0, 0, getWidth(), titleBarHeight);
    }
}

void VXDFxEditWindow::mouseUp (const juce::MouseEvent& e)
{
    const auto local = e.getEventRelativeTo (this);
    // The whole title bar closes the window, not just the close picture; the switch is left out
    // because it has its own click.
    if (! hover || local.y >= titleBarHeight || e.eventComponent == &onOff)
        return;
    // Cleared before the callback, so the next paint shows the plain close picture.
    hover = false;
    if (closeRequested)
        closeRequested();
}

void VXDFxEditWindow::paint (juce::Graphics& g)
{
    const juce::Colour ink (191, 223, 255);
    g.setColour (ink);
    g.fillRect (0, 2, getWidth(), 1);
    if (background.isValid())
        g.drawImageAt (background, 0, 6);
    if (titleBar.isValid())
        g.drawImageAt (titleBar, 0, 6);
    const int width = background.isValid() ? background.getWidth() : getWidth();
    const juce::Image& shownClose = hover ? closeHovered : close;
    if (shownClose.isValid())
        g.drawImage (shownClose, juce::Rectangle<float> ((float) (width - 27), 6.0f, 25.0f, 25.0f));
    g.setColour (ink.withAlpha (0.5f));
    g.setFont (titleFont);
    // Each title ends 39 pixels short of its half's right edge: at a width of 800 they span 61 to
    // 361 and 461 to 761.
    g.drawFittedText (FxEditWindowTitles::Left (strip), width / 2 - 339, 11, 300, 18, juce::Justification::bottomRight, 1, 0.7f);
    g.drawFittedText (FxEditWindowTitles::Right (strip), width - 339, 11, 300, 18, juce::Justification::bottomRight, 1, 0.7f);
}

void VXDFxEditWindow::resized()
{
    onOff.setBounds (4, 10, 17, 17);
    // A resize can come before SetSlots has made the panels.
    if (panels[0] != nullptr)
        panels[0]->setTopLeftPosition (0, panelTop);
    if (panels[1] != nullptr)
        panels[1]->setTopLeftPosition (getWidth() / 2, panelTop);
}

} // namespace NORVELL_VEXEL
