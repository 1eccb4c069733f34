/*
 * Routes a mouse gesture either to the derived class's EditAt or to the parent component. The
 * press decides which by its height and records the choice in editing; the drag and release
 * handlers only follow that flag, so they need the press to come first. The undo transaction is
 * opened before the first EditAt, which lets the edits of the whole gesture be undone together.
 */
#include "VXDSeqMouseEditableComponent.h"

#include "StepGrid.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

VXDSeqMouseEditableComponent::VXDSeqMouseEditableComponent (NJGuiInterface* g, int t, VXDTimer* timer, int value,
                                                            VXDPatternRecallInfoReader* r, VXDUIEventManager* manager)
    : UIEventSender (g), gui (g), track ((uint8_t) t), blinkTimer (timer), ownerValue (value), reader (r), eventManager (manager)
{
    // Listens to the lane requests of all tracks, not just its own; the handler here is empty, so
    // a derived class has to override parameterChanged to react.
    for (int i = 0; i < P::trackCount; ++i)
        registrations.Parameter (gui, P::lanePreview + i, this);
}

VXDSeqMouseEditableComponent::~VXDSeqMouseEditableComponent() = default;

int VXDSeqMouseEditableComponent::CurrentBank() const { return gui != nullptr ? (int) gui->GetParameter (P::currentBank) : 0; }
int VXDSeqMouseEditableComponent::CurrentPattern() const { return gui != nullptr ? (int) gui->GetParameter (P::currentPattern) : 0; }
int VXDSeqMouseEditableComponent::CurrentPage() const
{
    // The limit keeps page * 16 + column within the 64 steps of a pattern: page 3, column 15 is
    // step 63.
    return gui != nullptr ? juce::jlimit (0, 3, (int) gui->GetParameter (P::shownStepPage)) : 0;
}

void VXDSeqMouseEditableComponent::BeginTransaction (const juce::String& name)
{
    if (gui != nullptr)
        if (juce::UndoManager* undo = gui->GetUndoManager())
            undo->beginNewTransaction (name);
}

void VXDSeqMouseEditableComponent::PassToParent (const juce::MouseEvent& event,
                                                 void (juce::Component::*handler) (const juce::MouseEvent&))
{
    // The handler belongs to another component, so the position is converted to that component's
    // coordinates first.
    if (juce::Component* parent = getParentComponent())
        (parent->*handler) (event.getEventRelativeTo (parent));
}

void VXDSeqMouseEditableComponent::mouseDown (const juce::MouseEvent& event)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const int y = (int) event.position.y;
    dragged = false;
    if (! StepGrid::IsInEditBand (y, getHeight()))
    {
        // With editing off, the drags and the release that follow this press go to the parent too,
        // which thus sees a complete gesture.
        editing = false;
        PassToParent (event, &juce::Component::mouseDown);
        return;
    }
    // Only the press is clamped here; mouseDrag hands on raw coordinates, so EditAt has to cope
    // with positions outside the component.
    const int x = StepGrid::ClampX ((int) event.position.x);
    stroke.Begin (StepGrid::ColumnAt (x));
    pressValue = StepGrid::PressValue (y, getHeight());
    editing = true;
    BeginTransaction (patternEditName);
    if (EditAt (x, std::min (getHeight(), y), event))
        repaint();
}

void VXDSeqMouseEditableComponent::mouseDrag (const juce::MouseEvent& event)
{
    dragged = true;
    if (! editing)
    {
        PassToParent (event, &juce::Component::mouseDrag);
        return;
    }
    if (EditAt ((int) event.position.x, (int) event.position.y, event))
        repaint();
}

void VXDSeqMouseEditableComponent::mouseUp (const juce::MouseEvent& event)
{
    // Kept before the flags are cleared, since it tells whether the parent saw the press and must
    // also see the release.
    const bool wasEditing = editing;
    stroke.End();
    dragged = false;
    editing = false;
    if (! wasEditing)
        PassToParent (event, &juce::Component::mouseUp);
}

void VXDSeqMouseEditableComponent::mouseEnter (const juce::MouseEvent& event) { PassToParent (event, &juce::Component::mouseEnter); }
void VXDSeqMouseEditableComponent::mouseExit (const juce::MouseEvent& event) { PassToParent (event, &juce::Component::mouseExit); }

} // namespace NORVELL_VEXEL
