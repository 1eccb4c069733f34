#include "VXDVexelSequencerSection.h"

#include "VXDEraseButton.h"
#include "VXDPressShiftButton.h"

#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;
using Placement = ShortcutLabelPlacement;

VXDVexelSequencerSection::VXDVexelSequencerSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance,
                                                    VXDPatternRecallInfoReader* reader)
    : VXDSequencerSection (gui, blinkTimer, instance, reader)
{
    // Captions first: a key places its caption when it is moved into place.
    if (GetEraseButton() != nullptr)
        GetEraseButton()->SetShortcutLabel ("Copy", this, P::panelHelp, Placement::centred, Placement::above);
    // Boxes as wide as a caption, centred over each key.
    GetPageBackKey().SetShortcutLabel ("Pattern", this, P::panelHelp, -80, 1);
    GetPageForwardKey().SetShortcutLabel ("Length", this, P::panelHelp, -40, 1);
    Place (0);
}

} // namespace NORVELL_VEXEL
