/*
 * Builds the full-size panel on the shared one by adding an instrument edit section, and keeps the
 * single backdrop flag that decides both how the panel picture is painted and how the screen is
 * drawn.
 */
#include "VXDVexelMainPanel.h"

#include "PanelSectionLayout.h"
#include "VXDInstrumentEditSection.h"
#include "VXDLcdScreenComponent.h"

#include "VXD/gui/shell/ContentServices.h"

namespace NORVELL_VEXEL
{
VXDVexelMainPanel::VXDVexelMainPanel (const ContentServices& services) : VXDMainPanel (services, 0)
{
    // If no section is created the panel still works, and GetInstrumentEditSection then returns
    // null.
    edit = CreateInstrumentEditSection (gui, services.blinkTimer, 0);
    if (edit != nullptr)
    {
        edit->setBounds (PanelSectionLayout::Bounds (model, PanelSectionLayout::instrumentEdit));
        addAndMakeVisible (*edit);
    }
}

VXDVexelMainPanel::~VXDVexelMainPanel() = default;

void VXDVexelMainPanel::ToggleBackdrop()
{
    backdrop = ! backdrop;
    if (GetScreen() != nullptr)
        GetScreen()->SetBackdrop (backdrop);
    repaint();
}

void VXDVexelMainPanel::paint (juce::Graphics& g) { PaintPicture (g, backdrop); }

} // namespace NORVELL_VEXEL
