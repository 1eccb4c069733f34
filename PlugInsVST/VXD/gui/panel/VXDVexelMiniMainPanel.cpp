/*
 * Adds the step mode keys to the shared panel, then adjusts two children the base has made: the
 * select section's place in the stack and the step strip's pitch.
 */
#include "VXDVexelMiniMainPanel.h"

#include "PanelSectionLayout.h"
#include "StepStripGeometry.h"
#include "VXDInstrumentSelectSection.h"
#include "VXDSeqSectionStepComp.h"
#include "VXDVexelMiniSequencerStepButtons.h"

namespace NORVELL_VEXEL
{
VXDVexelMiniMainPanel::VXDVexelMiniMainPanel (const ContentServices& services) : VXDMainPanel (services, 1)
{
    stepModes = std::make_unique<VXDVexelMiniSequencerStepButtons> (gui);
    stepModes->setBounds (PanelSectionLayout::Bounds (model, PanelSectionLayout::smallStepModes));
    addAndMakeVisible (*stepModes);
    // The mode keys were just added on top, so the select section is raised after them; false
    // leaves the keyboard focus alone.
    if (select != nullptr)
        select->toFront (false);
    if (steps != nullptr)
        steps->SetStepPitch (StepStripGeometry::smallPanelPitch);
}

VXDVexelMiniMainPanel::~VXDVexelMiniMainPanel() = default;

} // namespace NORVELL_VEXEL
