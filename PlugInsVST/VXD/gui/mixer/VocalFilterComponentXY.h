#pragma once

#include "VocalFilterVowelComponent.h"

#include "VXD/commands/NJKernelListener.h"
#include "VXD/gui/shell/NJListenerRegistration.h"

#include <array>
#include <memory>

namespace NORVELL_VEXEL
{
/** The vocal filter's pad: five vowel markers and the current point (a red
    dot inside a circle around the centre). Dragging on the empty field
    moves the point; the engine's position reports move it while the filter
    runs. */
class VocalFilterComponentXY : public juce::Component, public NJKernelListener
{
public:
    explicit VocalFilterComponentXY (NJGuiInterface* gui);

    void SetSlot (int strip, int slot);
    juce::Point<float> GetCurrentPoint() const noexcept { return current; }
    VocalFilterVowelComponent& GetVowel (int i) { return *vowels[(size_t) i]; }

    void kernelMessageReceived (int kind, const int32_t* words, int wordCount) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paintOverChildren (juce::Graphics&) override;

private:
    int KnobParameter (int knob) const;

    NJGuiInterface* gui;
    std::array<std::unique_ptr<VocalFilterVowelComponent>, 5> vowels;
    juce::Point<float> current;
    int strip = -1, slot = -1;
    bool dragging = false;
    NJListenerRegistration registration;
};

} // namespace NORVELL_VEXEL
