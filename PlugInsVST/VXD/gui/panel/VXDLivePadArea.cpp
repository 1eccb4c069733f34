/*
 * Turns pointer positions on the pad into a point from 0 to 1 on each axis, hands it to the
 * section, and keeps a trail of it in an offscreen image. Mouse events go through TrackPointer to
 * SetPosition, which draws the stroke, stores the point and only then asks the section to apply
 * it, because the section reads it back with GetPoint. When no point has come for idleMs, the
 * timer fades the image and adds a dot at the current parameter values. The slicer, the roller's
 * effect 0 and a held mode key show cells instead of the trail.
 */
#include "VXDLivePadArea.h"

#include <cmath>

#include "LivePadEffects.h"
#include "LivePadRules.h"
#include "VXDLivePadSection.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
using R = LivePadRules;
using E = LivePadEffects;

/** A one-pixel outline drawn as four fills: drawRect builds a rectangle list on the heap. */
void Outline (juce::Graphics& g, int x, int y, int w, int h)
{
    g.fillRect (x, y, w, 1);
    g.fillRect (x, y + h - 1, w, 1);
    g.fillRect (x, y, 1, h);
    g.fillRect (x + w - 1, y, 1, h);
}
} // namespace

VXDLivePadArea::VXDLivePadArea (VXDLivePadSection& owner, NJGuiInterface* guiInterface) : section (owner), gui (guiInterface)
{
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    // No trail image exists yet: SetKind makes it, and until then timerCallback returns at once
    // and SetPosition draws nothing.
    setSize (119, 72);
    startTimer (idleMs);
}

VXDLivePadArea::~VXDLivePadArea() { stopTimer(); }

int VXDLivePadArea::RollerCount() const { return gui != nullptr ? gui->GetRollerEffectCount() : 1; }

void VXDLivePadArea::SetKind (int newKind)
{
    kind = newKind;
    // The graphics context draws into the trail image, so it goes before the image is replaced. At
    // zero size both stay empty, which is why the drawing code tests them first.
    trailGraphics.reset();
    trail = {};
    if (getWidth() > 0 && getHeight() > 0)
    {
        trail = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
        trailGraphics = std::make_unique<juce::Graphics> (trail);
    }
    repaint();
}

bool VXDLivePadArea::TypeGridShown() const
{
    const int held = section.GetHeldModeKey();
    return held != -1 && held == kind;
}

void VXDLivePadArea::TrackPointer (const juce::MouseEvent& event)
{
    // The idle fade must not run during a drag. SetPosition starts the timer again, except while
    // the type grid is shown. On a pad 120 wide, x = 30 gives 0.25, and a drag to x = -8 is held
    // at 0.
    stopTimer();
    fade = 1.0f;
    const float w = (float) std::max (1, getWidth()), h = (float) std::max (1, getHeight());
    SetPosition (juce::jlimit (0.0f, 1.0f, (float) event.x / w), juce::jlimit (0.0f, 1.0f, (float) event.y / h), true);
}

void VXDLivePadArea::SetPosition (float x, float y, bool send)
{
    // An echoed value outside 0..1, or not a number, still lands on the pad:
    // drawn where it points, its dot would lie past what the renderer's ints hold.
    const auto onPad = [] (float v) { return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f; };
    x = onPad (x);
    y = onPad (y);
    // While types are being picked, the point only marks a cell, so no stroke is added to the
    // trail.
    if (TypeGridShown())
    {
        lastX = x;
        lastY = y;
        repaint();
        if (send)
            section.ApplyPadPosition();
        return;
    }
    const float t = gui != nullptr ? (float) E::FilterTypeOf (gui->GetParameter (P::masterFilterType)) : 0.0f;
    const int r = gui != nullptr ? E::RollerEffectOf (gui->GetParameter (P::rollerEffect), RollerCount()) : 0;
    const juce::Colour colour = R::TrailColour (kind, (int) t, r);
    const float w = (float) getWidth(), h = (float) getHeight();
    float size = 5.0f, alpha = 1.0f;
    if (trailGraphics != nullptr)
    {
        // ForgetLastPoint leaves -1 here, so the first point after it gets a dot but no line from
        // the previous touch.
        if (lastX > 0.0f && lastY > 0.0f)
        {
            const float d = (y - lastY) * (y - lastY) + (x - lastX) * (x - lastX);
            if (d != 0.0f)
            {
                size = 5.0f - d;
                alpha = 1.0f - d / 3.0f;
                // The older strokes fade before the new one is drawn, so the new one keeps its
                // full strength. A repeated point has d = 0 and fades nothing.
                trail.multiplyAllAlphas (0.8f);
                trailGraphics->setColour (colour.withMultipliedAlpha (alpha));
                trailGraphics->drawLine (w * lastX, h * lastY, w * x, h * y, size);
            }
        }
        trailGraphics->setColour (colour.withMultipliedAlpha (alpha));
        trailGraphics->fillEllipse (w * x - size / 2.0f, h * y - size / 2.0f, size, size);
    }
    lastX = x;
    lastY = y;
    startTimer (idleMs);
    repaint();
    if (send)
        section.ApplyPadPosition();
}

void VXDLivePadArea::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;
    // The touch comes before the point: unless the mode is latched, it lifts the bypass and
    // forgets the last point, so the press starts a new trail.
    section.PadTouch (false, true);
    TrackPointer (event);
}

void VXDLivePadArea::mouseDrag (const juce::MouseEvent& event)
{
    if (event.mods.isLeftButtonDown())
        TrackPointer (event);
}

void VXDLivePadArea::mouseUp (const juce::MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;
    // The final point is applied before the release, which may bypass the effect again.
    TrackPointer (event);
    section.PadTouch (true, true);
}

void VXDLivePadArea::DrawDot (float x, float y, juce::Colour colour)
{
    if (trailGraphics == nullptr)
        return;
    const float w = (float) getWidth(), h = (float) getHeight();
    trailGraphics->setColour (colour);
    // The dot is centred on the point, but its left and top edges stop at 0, so at x = 0 it is
    // drawn whole instead of being cut in half.
    trailGraphics->fillEllipse (std::max (0.0f, w * x - 2.5f), std::max (0.0f, h * y - 2.5f), 5.0f, 5.0f);
}

void VXDLivePadArea::timerCallback()
{
    if (! trail.isValid())
        return;
    // From 1, fade falls to 0.086 after eleven ticks, and the next tick wipes the image outright,
    // so no faint remains depend on how repeated scaling rounds.
    if (fade < 0.1f)
    {
        trail.multiplyAllAlphas (0.0f);
        repaint();
        fade = 1.0f;
    }
    fade *= 0.8f;
    trail.multiplyAllAlphas (0.8f);
    if (gui != nullptr)
    {
        const auto g = [this] (int id) { return gui->GetParameter (id); };
        const int r = E::RollerEffectOf (g (P::rollerEffect), RollerCount());
        // Y is 0 at the top while these values grow upwards, hence the 1 - value: a resonance of
        // 0.75 is drawn at y = 0.25.
        if (kind == E::filter)
            DrawDot (g (P::masterFilterCutoff), 1.0f - g (P::masterFilterResonance), R::FilterColour (E::FilterTypeOf (g (P::masterFilterType))));
        else if (kind == E::roller && r == 1)
            DrawDot (g (P::selectedDrumCutoff), 1.0f - g (P::selectedDrumResonance), R::RollerColour (1));
        else if (kind == E::roller && r == 2)
            DrawDot (g (P::selectedDrumSend1), 1.0f - g (P::selectedDrumSend2), R::RollerColour (2));
        else if (kind == E::roller && r == 3)
            DrawDot (g (P::selectedDrumPan), 1.0f - g (P::selectedDrumVolume), R::RollerColour (3));
        else if (kind == E::instrumentFilter)
            DrawDot (g (P::selectedDrumCutoff), 1.0f - g (P::selectedDrumResonance), R::TrailColour (kind, 0, 0));
        else if (kind == E::sends)
            DrawDot (g (P::selectedDrumSend1), 1.0f - g (P::selectedDrumSend2), R::TrailColour (kind, 0, 0));
        else if (kind == E::panLevel)
            DrawDot (g (P::selectedDrumPan), 1.0f - g (P::selectedDrumVolume), R::TrailColour (kind, 0, 0));
    }
    repaint();
}

void VXDLivePadArea::DrawGrid (juce::Graphics& g, juce::Colour colour, int cells) const
{
    // Two rows of k columns: 7 gives three columns and 8 gives four. With w = 119 and k = 4 the
    // dividers fall at x = 30, 59 and 88.
    const int w = getWidth(), h = getHeight(), k = cells / 2;
    g.setColour (R::GridLineColour());
    for (int i = 1; i < k; ++i)
    {
        const int x = (int) ((float) i / (float) k * (float) (w - 4)) + 2;
        g.fillRect (x, 1, 1, h - 2);
    }
    g.fillRect (1, (h - 2) / 2, w - 2, 1);
    g.setColour (R::FrameColour());
    Outline (g, 1, 1, w - 2, h - 2);
    const juce::Rectangle<int> cell = R::GridCell (w, h, k, lastX, lastY);
    if (! cell.isEmpty())
    {
        g.setColour (colour.withAlpha (0.5f));
        g.fillRect (cell);
    }
}

void VXDLivePadArea::DrawTypeGrid (juce::Graphics& g) const
{
    g.setColour (R::FrameColour());
    Outline (g, 1, 1, getWidth() - 2, getHeight() - 2);
    const int d = R::MarkedTypeCell (kind, section.GetTypeIndex(), section.IsPadHeldFromKey(), RollerCount());
    if (! E::HasName (kind, d, RollerCount()))
        return;
    g.setColour (juce::Colour (255, 153, 0).withAlpha (0.5f));
    // TypeLabelCell answers in the section's coordinates; subtracting the pad's position moves the
    // cell into its own.
    g.fillRect (section.TypeLabelCell (d) - getPosition());
}

void VXDLivePadArea::paint (juce::Graphics& g)
{
    if (TypeGridShown())
        return DrawTypeGrid (g);
    if (kind == E::slicer)
    {
        const int effect = gui != nullptr ? E::SlicerIndexOf (gui->GetParameter (P::slicerEffect)) : 0;
        return DrawGrid (g, R::SlicerColour (std::max (effect, 0)), 7);
    }
    if (kind == E::roller && (gui == nullptr || E::RollerEffectOf (gui->GetParameter (P::rollerEffect), RollerCount()) == 0))
        return DrawGrid (g, juce::Colour (255, 153, 0), 8);
    if (trail.isValid())
        g.drawImageAt (trail, 0, 0);
    g.setColour (R::FrameColour());
    Outline (g, 1, 1, getWidth() - 2, getHeight() - 2);
}

} // namespace NORVELL_VEXEL
