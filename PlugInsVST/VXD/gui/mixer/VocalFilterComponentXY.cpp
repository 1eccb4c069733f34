/*
 * Shows and edits the current point of a vocal filter slot on a pad that also holds five vowel
 * markers. SetSlot binds the pad and its markers to a slot and reads the point from the
 * parameters. After that the point moves either by a drag, which writes both knobs, or by an
 * engine report, which only updates the display.
 */
#include "VocalFilterComponentXY.h"

#include "VowelPadMapping.h"
#include "VXDFxPanel.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/modules/effects/EffectSlotTable.h"

#include <cmath>
#include <cstring>

namespace NORVELL_VEXEL
{
using M = VowelPadMapping;

VocalFilterComponentXY::VocalFilterComponentXY (NJGuiInterface* editor) : gui (editor)
{
    const char* const captions[] { "A", "E", "I", "O", "U" };
    for (int i = 0; i < 5; ++i)
    {
        // Each vowel takes two neighbouring knobs: the third, I, has i = 2 and gets knobs 4 and 5.
        vowels[(size_t) i] = std::make_unique<VocalFilterVowelComponent> (gui, captions[i], 2 * i, 2 * i + 1);
        addAndMakeVisible (*vowels[(size_t) i]);
    }
    setSize (M::width, M::height);
    registration = NJListenerRegistration::Kernel (gui, M::reportKind, this);
}

int VocalFilterComponentXY::KnobParameter (int knob) const { return GetFxSlotParamBase (strip, slot, true) + knob; }

void VocalFilterComponentXY::SetSlot (int newStrip, int newSlot)
{
    // Set before the reads below, because KnobParameter builds its ids from these two fields.
    strip = newStrip;
    slot = newSlot;
    if (gui != nullptr)
        current = { gui->GetParameter (KnobParameter (M::currentXKnob)), gui->GetParameter (KnobParameter (M::currentYKnob)) };
    for (auto& vowel : vowels)
        vowel->SetSlot (strip, slot);
    repaint();
}

void VocalFilterComponentXY::kernelMessageReceived (int kind, const int32_t* words, int wordCount)
{
    if (kind != M::reportKind || words == nullptr || wordCount < 4 || ! M::ReportIsFor ((uint32_t) words[1], strip, slot))
        return;
    float x = 0.0f, y = 0.0f;
    // The words carry the raw bits of floats, so they are copied, not converted as integers.
    std::memcpy (&x, &words[2], sizeof (x));
    std::memcpy (&y, &words[3], sizeof (y));
    // The negated test also rejects NaN, which fails every comparison; isfinite then stops
    // infinity.
    if (! (x >= 0.0f && y >= 0.0f) || ! std::isfinite (x) || ! std::isfinite (y))
        return;
    current = { x, y };
    repaint();
}

void VocalFilterComponentXY::mouseDown (const juce::MouseEvent&) { dragging = true; }

void VocalFilterComponentXY::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || gui == nullptr || strip < 0)
        return;
    current = { M::PixelToValueX ((float) e.x), M::PixelToValueY ((float) e.y) };
    gui->SetParameter (NJGuiInterface::set, KnobParameter (M::currentXKnob), current.x, false, 0, 0);
    gui->SetParameter (NJGuiInterface::set, KnobParameter (M::currentYKnob), current.y, false, 0, 0);
    if (auto* panel = findParentComponentOfClass<VXDFxPanel>())
        panel->MarkPresetModified();
    repaint();
}

void VocalFilterComponentXY::mouseUp (const juce::MouseEvent&) { dragging = false; }

void VocalFilterComponentXY::paintOverChildren (juce::Graphics& g)
{
    // The circle is centred on the pad and its radius is the distance to the point, so it passes
    // through the dot. At values 0.5 and 0.5 the dot is at 67, 49 and the radius is 0.
    const float px = M::ValueToPixelX (current.x), py = M::ValueToPixelY (current.y);
    const float r = std::hypot (px - 67.0f, py - 49.0f);
    g.setColour (juce::Colours::white);
    g.drawEllipse (67.0f - r, 49.0f - r, 2.0f * r, 2.0f * r, 1.4f);
    g.setColour (juce::Colours::red);
    g.fillEllipse (px - 3.0f, py - 3.0f, 6.0f, 6.0f);
}

} // namespace NORVELL_VEXEL
