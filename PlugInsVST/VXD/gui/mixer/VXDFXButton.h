#pragma once

#include "VXD/gui/widgets/VXDDraggableImageButton.h"

namespace NORVELL_VEXEL
{
class FXSelectorListener;

/** A strip's effect slot button: it names the slot's effect, is lit while
    the effect runs, can be dragged onto the strip's other slot (copy, or
    swap with Ctrl) and is overlaid in red when the slot cannot hold its
    kind. Its click is the strip's (which opens the effect window). */
class VXDFXButton : public VXDDraggableImageButton
{
public:
    static constexpr int emptyKind = 22;
    static constexpr int distortionKind = 32;

    VXDFXButton (NJGuiInterface* gui, int strip, int slot, const juce::String& name, bool enabled, int kind,
                 FXSelectorListener* listener);

    void SetFx (const juce::String& name, int kind, bool enabled);
    /** After the all-inserts switch is cleared: lit exactly when not bypassed, except an empty slot that runs keeps its look. */
    void RestoreLitState (bool bypassed);
    bool IsUnavailable();
    int GetKind() const noexcept { return kind; }
    int GetSlot() const noexcept { return slot; }
    /** The lit state a bypass value and a kind give. */
    static bool LitFor (float bypassValue, int kind) noexcept { return bypassValue == 0.0f && kind != emptyKind; }

    void parameterChanged (int id, float value) override;
    void paintOverChildren (juce::Graphics&) override;

private:
    int strip, slot, kind;
    int bypassParameter;
    NJListenerRegistration bypassRegistration;
};

} // namespace NORVELL_VEXEL
