#pragma once

#include "StepPaintStroke.h"

#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/UIEventSender.h"
#include "VXD/gui/views/common/ViewRegistrations.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class VXDPatternRecallInfoReader;
class VXDTimer;
class VXDUIEventManager;

/** The mouse gesture shared by a track's step row and its lane editor: a
    press inside the edit band (below the top 14 pixels and above the last
    4) opens one undo transaction and hands every move of the gesture to
    EditAt; presses outside it, and moves of a gesture that did not start
    inside, go to the parent as if the row were not there. Listens to the
    16 per-track lane requests (3872 + track). */
class VXDSeqMouseEditableComponent : public juce::Component, public UIEventSender, public NJParameterListener
{
public:
    static constexpr const char* patternEditName = "Pattern Edit";

    VXDSeqMouseEditableComponent (NJGuiInterface* gui, int track, VXDTimer* blinkTimer, int value,
                                  VXDPatternRecallInfoReader* reader, VXDUIEventManager* eventManager);
    ~VXDSeqMouseEditableComponent() override;

    /** One move of the gesture at (x, y); true asks for a repaint. */
    virtual bool EditAt (int x, int y, const juce::MouseEvent& event) = 0;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    void parameterChanged (int, float) override {}

    int GetTrack() const noexcept { return track; }
    bool IsEditing() const noexcept { return editing; }
    bool WasDragged() const noexcept { return dragged; }
    int GetPressColumn() const noexcept { return stroke.GetPressColumn(); }
    float GetPressValue() const noexcept { return pressValue; }

protected:
    /** Opens the gesture's undo transaction. */
    void BeginTransaction (const juce::String& name);
    /** Hands the event to the parent in its own coordinates. */
    void PassToParent (const juce::MouseEvent&, void (juce::Component::*handler) (const juce::MouseEvent&));
    /** The current bank, pattern and shown page. */
    int CurrentBank() const;
    int CurrentPattern() const;
    int CurrentPage() const;

    NJGuiInterface* gui;
    uint8_t track;
    VXDTimer* blinkTimer;
    int ownerValue;
    VXDPatternRecallInfoReader* reader;
    VXDUIEventManager* eventManager;
    StepPaintStroke stroke;
    float pressValue = 0.0f;
    bool editing = false;
    bool dragged = false;
    ViewRegistrations registrations;
};

} // namespace NORVELL_VEXEL
