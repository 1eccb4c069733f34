/*
 * Lets a pattern key be dragged onto another key of the same strip. The source key records the
 * wanted action during the drag; the target reads it at the drop and sends a single message with
 * the action, the kind and both indices. Outside pattern mode, or on a disabled key, drags go to
 * the base class.
 */
#include "VXDVexelMiniSeqStepButton.h"

#include "StepStripKeyModes.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/views/common/ViewMessages.h"
#include "VXD/gui/widgets/DragKinds.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

VXDVexelMiniSeqStepButton::VXDVexelMiniSeqStepButton (NJGuiInterface* g, int i) : VXDHWSeqStepButton (g, i) {}

// The callback calls SetLit, so it must not fire while the key is being destroyed.
VXDVexelMiniSeqStepButton::~VXDVexelMiniSeqStepButton() { stopTimer(); }

bool VXDVexelMiniSeqStepButton::DragsPatterns() const
{
    return gui != nullptr && (int) gui->GetParameter (P::stepKeyMode) == StepStripKeyModes::patternMode;
}

void VXDVexelMiniSeqStepButton::mouseDrag (const juce::MouseEvent& event)
{
    if (! DragsPatterns() || ! isEnabled())
    {
        VXDHWSeqStepButton::mouseDrag (event);
        return;
    }
    // Taken before the early returns, so a modifier changed while the drag is already running
    // still counts at the drop.
    dragAction = DragKinds::GetDragActionFromModifiers (event);
    if (event.getDistanceFromDragStart() < dragThreshold)
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr || container->isDragAndDropActive())
        return;
    juce::Image snapshot = createComponentSnapshot (getLocalBounds());
    snapshot.multiplyAllAlphas (0.6f);
    container->startDragging (DragKinds::GetDescription (DragKinds::step), this, juce::ScaledImage (snapshot), true);
}

bool VXDVexelMiniSeqStepButton::isInterestedInDragSource (const SourceDetails& details)
{
    // Refuses a key dropped on itself and keys of another parent, whose indices would refer to a
    // different strip.
    auto* source = dynamic_cast<VXDVexelMiniSeqStepButton*> (details.sourceComponent.get());
    return details.description.toString() == DragKinds::GetDescription (DragKinds::step) && source != nullptr && source != this
           && source->getParentComponent() == getParentComponent();
}

void VXDVexelMiniSeqStepButton::itemDropped (const SourceDetails& details)
{
    auto* source = dynamic_cast<VXDVexelMiniSeqStepButton*> (details.sourceComponent.get());
    if (source == nullptr)
        return;
    SetLit (true);
    startTimer (dropLightMs);
    ViewMessages::Send (gui, NJGuiMessageType::copyMoveSwap, { source->GetDragAction(), DragKinds::step, source->GetIndex(), GetIndex() },
                        false);
}

void VXDVexelMiniSeqStepButton::timerCallback()
{
    // JUCE timers repeat, so the first call has to end this one; a new drop before then restarts
    // the full time.
    stopTimer();
    SetLit (false);
}

} // namespace NORVELL_VEXEL
