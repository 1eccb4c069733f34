/*
 * Connects the mode keys, the pad and the engine's parameters, and draws the labels around them. A
 * key click goes through SelectMode to ActivateMode, which gives the pad its kind and remembered
 * point and sets each mode's bypass. A point from the pad comes back through ApplyPadPosition and
 * becomes parameter writes, or a type choice while the matching key is held. Parameter changes
 * arrive in parameterChanged and update the view. currentMode is the selected key and currentKind
 * the effect the pad controls; the two can differ once the record has been asked. Labels and the
 * overlay list are cached images that paint only copies.
 */
#include "VXDLivePadSection.h"

#include "LivePadEffects.h"
#include "LivePadRules.h"
#include "PanelLightTable.h"
#include "PanelPictures.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/shell/VXDLookAndFeel.h"
#include "VXD/gui/widgets/WidgetFonts.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
using R = LivePadRules;
using E = LivePadEffects;
using L = LivePadLayout;

constexpr int firstLatch = P::touchLatchMode;

SwitchButtonPictures KeyPictures (NJGuiInterface* gui, int key, bool overlay)
{
    // The pictures of a key lie in a row from its base, but the list is positional: a base of 40
    // gives 43, 42, 44, 40, 41.
    const int on = L::KeyPictureBase (key, overlay);
    return PanelPictures::Button (gui, { on + 3, on + 2, on + 4, on, on + 1 });
}

juce::Colour Highlight()
{
    if (auto* look = VXDLookAndFeel::GetInstance())
        return look->GetHighlightColour();
    return juce::Colour (122, 172, 222);
}

juce::Font MainFont (float height)
{
    if (auto* look = VXDLookAndFeel::GetInstance())
        return look->GetMainFont().withHeight (height);
    return WidgetFonts::Plain (height);
}

/** Text turned a quarter turn anticlockwise, its start at (x, y), read from bottom to top. */
void DrawTurned (juce::Graphics& g, const juce::String& text, float x, float y)
{
    // The saved state takes the rotation off again on return; without it, whatever is drawn next
    // into the same context would be turned too.
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, x, y));
    g.drawSingleLineText (text, (int) x, (int) y);
}
} // namespace

VXDLivePadSection::VXDLivePadSection (NJGuiInterface* gui, PresetChunkManager* chunks, VXDTimer*, int, int panelModel)
    : UIEventSender (gui), VXDSection ("Live Pad"), model (panelModel), record (chunks), pad (*this, gui)
{
    JUCE_ASSERT_MESSAGE_THREAD
    typeIndex = (int) Get (P::steppedStripPosition);
    addAndMakeVisible (pad);
    const bool overlay = HelpShown();
    for (int i = 0; i < GetModeCount(); ++i)
    {
        keys[(size_t) i] = std::make_unique<VXDLivePadButton> (gui, i, *this, KeyPictures (gui, i, overlay));
        keys[(size_t) i]->addListener (this);
        addAndMakeVisible (*keys[(size_t) i]);
    }
    addChildComponent (editPanel);
    editPanel.setInterceptsMouseClicks (false, false);
    // The keys must exist by now: setSize leads to resized(), which places each one without a null
    // test.
    setSize (250, 108);
    // Sent without notification, so showing the first key as on does not run buttonClicked and
    // write a selection.
    keys[0]->setToggleState (true, juce::dontSendNotification);
    // Registration comes after the pad and keys are built, because the callbacks use both.
    for (const int id : { P::selectedLiveEffect, P::masterFilterCutoff, P::masterFilterResonance, P::xyPadTouched, P::slicerSize,
                          P::rollerRate, P::rollerFeel, P::skin, P::panelHelp, P::masterFilterType, P::slicerEffect, P::rollerEffect,
                          P::heldLiveEffect, P::rollerTriplets })
        registrations.Parameter (gui, id, this);
    // This relies on the selected drum's ids being consecutive from volume to send 2; an id placed
    // between them would be registered as well.
    for (int id = P::selectedDrumVolume; id <= P::selectedDrumSend2; ++id)
        registrations.Parameter (gui, id, this);
    // The latch ids are registered for model 1's mode count whatever the model; parameterChanged
    // treats only those below GetModeCount() as latches.
    for (int m = 0; m < LivePadLayout::ModeCount (1); ++m)
        registrations.Parameter (gui, firstLatch + m, this);
    registrations.Kernel (gui, PanelLightTable::kernelKind, this);
}

VXDLivePadSection::~VXDLivePadSection()
{
    // Registrations go first, so no parameter or kernel callback reaches a section whose parts are
    // being taken down. Entries of keys past the mode count were never filled and are null.
    JUCE_ASSERT_MESSAGE_THREAD
    registrations.Clear();
    stopTimer();
    for (auto& key : keys)
        if (key != nullptr)
            key->removeListener (this);
}

bool VXDLivePadSection::HelpShown() const { return Get (P::panelHelp) != 0.0f; }

float VXDLivePadSection::Get (int id) const { return Gui() != nullptr ? Gui()->GetParameter (id) : 0.0f; }

void VXDLivePadSection::Write (int id, float value, bool notify)
{
    if (Gui() != nullptr)
        Gui()->SetParameter (NJGuiInterface::set, id, value, notify, 0, 0);
}

int VXDLivePadSection::RollerCount() const { return Gui() != nullptr ? Gui()->GetRollerEffectCount() : 1; }

VXDLivePadButton* VXDLivePadSection::GetModeKey (int mode) const noexcept
{
    return mode >= 0 && mode < GetModeCount() ? keys[(size_t) mode].get() : nullptr;
}

int VXDLivePadSection::GetModeFlag (int mode) const noexcept { return mode >= 0 && mode < GetModeCount() ? modeFlags[(size_t) mode] : 0; }

void VXDLivePadSection::SetModeFlag (int mode, bool flag) noexcept
{
    if (mode >= 0 && mode < GetModeCount())
        modeFlags[(size_t) mode] = flag;
}

// Shows the engine's selected mode again, after a latch change for instance. ActivateMode gets
// send = false, so the bypass parameters are not written in reply. A selection out of range turns
// the keys off and leaves the current mode as it was.
void VXDLivePadSection::Refresh()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const int c = (int) Get (P::selectedLiveEffect);
    for (int i = 0; i < GetModeCount(); ++i)
    {
        keys[(size_t) i]->setToggleState (i == c, juce::dontSendNotification);
        modeFlags[(size_t) i] = false;
    }
    if (c >= 0 && c < GetModeCount())
        ActivateMode (c, true, false);
}

void VXDLivePadSection::buttonClicked (juce::Button* button)
{
    JUCE_ASSERT_MESSAGE_THREAD
    for (int i = 0; i < GetModeCount(); ++i)
        if (button == keys[(size_t) i].get())
        {
            // The selection is stored before SelectMode can touch a latch, because Refresh, which
            // a latch change triggers, reads the mode from this parameter.
            Write (P::selectedLiveEffect, (float) i, false);
            SelectMode (i, true);
            return;
        }
}

// Selects a mode, or moves an already active one to its next type. A user's press first settles
// the latch: a latched mode is released and then activated, shift latches and stops there, and a
// mode from fullModes up only has its latch cleared. After that, a mode whose flag is 0 is
// activated, while a second press on it goes to NextTypeWrite. A selection that comes from the
// engine never steps the type, so its echo on an active, unlatched mode only repaints.
void VXDLivePadSection::SelectMode (int n, bool fromUser)
{
    if (n < 0 || n >= GetModeCount())
        return;
    const bool shift = (int) Get (P::shift) == 1;
    // Read before the latch is released below. Releasing it can set the mode's flag, and without
    // this copy the same press would also step the effect type.
    const bool wasLatched = Get (firstLatch + n) > 0.0f;
    if (fromUser)
    {
        if (wasLatched)
            SetModeLatch (0.0f, n); // a press on a latched mode releases the latch
        else if (shift)
        {
            SetModeLatch (1.0f, n);
            repaint();
            return;
        }
        else if (n >= R::fullModes)
        {
            SetModeLatch (0.0f, n);
            return;
        }
    }
    keys[(size_t) n]->setToggleState (true, juce::dontSendNotification);
    const int was = GetModeFlag (n);
    for (int i = 0; i < GetModeCount(); ++i)
        if (i != n)
        {
            keys[(size_t) i]->setToggleState (false, juce::dontSendNotification);
            modeFlags[(size_t) i] = false;
        }
    if (was == 0 || wasLatched)
    {
        ActivateMode (n, keys[(size_t) n]->getToggleState(), fromUser);
        repaint();
        if (fromUser && n == 1)
            Write (P::slicerEffect, Get (P::slicerEffect), true);
        return;
    }
    if (fromUser && Gui() != nullptr)
        if (const auto next = R::NextTypeWrite (n, *Gui(), RollerCount()))
        {
            Write (next->id, next->value, next->notify);
            // The label texts depend on the slicer's and roller's types but not on the filter's,
            // so mode 0 needs no redraw here.
            if (n != 0)
                RedrawLabels();
        }
    repaint();
}

// Writes the latch; a negative mode stands for the current one. Only the mode on show is activated
// again at once, so that its bypass follows the new latch.
void VXDLivePadSection::SetModeLatch (float value, int mode)
{
    if (mode < 0)
        mode = currentMode;
    Write (firstLatch + mode, value, true);
    if (mode == currentMode)
        ActivateMode (mode, true, true);
}

void VXDLivePadSection::ActivateMode (int m, bool keyOn, bool send)
{
    if (m < 0 || m >= GetModeCount())
        return;
    // The record needs both the old and the new mode, so this comes before currentMode is
    // overwritten.
    record.NoteModeChange (currentMode, m);
    SetModeFlag (m, keyOn);
    currentMode = m;
    currentKind = m;
    // The kind goes in before the position, so the remembered point is drawn on a fresh trail in
    // the new mode's colour. Y is turned for modes that store it growing upwards: a stored 0.75
    // becomes 0.25 on the pad.
    pad.SetKind (m);
    const float y = Get (R::RememberedY (m));
    pad.SetPosition (Get (R::RememberedX (m)), R::StoresYTurned (m) ? 1.0f - y : y, false);
    latched = Get (firstLatch + m) > 0.0f;
    for (int i = 0; i < GetModeCount(); ++i)
    {
        keys[(size_t) i]->SetLatched (Get (firstLatch + i) != 0.0f);
        keys[(size_t) i]->repaint();
        // A mode is bypassed unless its latch is set; the shown mode, when latched, follows keyOn.
        // With mode 0 shown and unlatched and mode 1 latched, mode 0 gets bypass 1 until the pad
        // is touched, and mode 1 gets 0 and keeps sounding.
        const bool bypassed = (i == m && latched) ? ! keyOn : Get (firstLatch + i) == 0.0f;
        SetBypass (i, bypassed, send);
    }
    RedrawLabels();
}

void VXDLivePadSection::SetBypass (int mode, bool bypassed, bool send)
{
    // Runs even when nothing is sent, so the next touch does not draw a line from the old point. A
    // mode whose bypass id is negative has nothing to write.
    pad.ForgetLastPoint();
    const int id = R::BypassId (mode);
    if (send && id >= 0)
        Write (id, bypassed ? 1.0f : 0.0f, true);
}

// Touching lifts the bypass of the current mode and releasing restores it; a latched mode is left
// alone, as it is on either way. Calls from parameterChanged pass send = false, so the engine's
// own touch is not written back.
void VXDLivePadSection::PadTouch (bool released, bool send)
{
    stopTimer();
    if (! latched)
        SetBypass (currentMode, released, send);
    RedrawLabels();
    if (released)
        startTimer (VXDLivePadArea::idleMs);
    padHeld = ! released;
    repaint();
}

void VXDLivePadSection::HoldModeKey (int mode)
{
    heldKey = mode;
    Write (P::heldLiveEffect, (float) mode, true);
    if (mode == currentKind)
    {
        RedrawLabels();
        repaint();
    }
}

void VXDLivePadSection::ReleaseModeKey()
{
    // Cleared before the labels are redrawn, since RedrawLabels shows type names for as long as
    // heldKey matches the current kind.
    heldKey = -1;
    Write (P::heldLiveEffect, -1.0f, true);
    RedrawLabels();
    repaint();
}

void VXDLivePadSection::ApplyPadPosition()
{
    if (Gui() == nullptr)
        return;
    const int m = currentMode;
    const juce::Point<float> point = pad.GetPoint();
    // The kind is asked for at each point, because the record may answer with another effect than
    // the key's own. The held key is compared with this kind, not with the mode.
    const int k = record.EffectKind (m);
    currentKind = k;
    if (heldKey != -1 && heldKey == k)
        return SelectEffectType (R::TypeCell (point.x, point.y), k);
    for (const auto& w : R::PointWrites (m, k, point.x, point.y, *Gui()))
        Write (w.id, w.value, w.notify);
}

void VXDLivePadSection::SelectEffectType (int cell, int kind)
{
    typeIndex = cell;
    for (const auto& w : R::SelectTypeWrites (cell, kind, RollerCount()))
        Write (w.id, w.value, w.notify);
}

void VXDLivePadSection::TypeChanged (int index)
{
    typeIndex = index;
    Write (P::steppedStripPosition, (float) index, true);
    // Setting the same kind again empties the trail, so strokes in the former type's colour do not
    // linger.
    pad.SetKind (pad.GetKind());
    RedrawOverlayList();
    repaint();
}

void VXDLivePadSection::parameterChanged (int id, float value)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (id == P::masterFilterType)
        return TypeChanged (E::FilterTypeOf (value));
    if (id == P::slicerEffect)
        return TypeChanged (E::SlicerEffectOf (value).index);
    if (id == P::rollerEffect)
        return TypeChanged (E::RollerEffectOf (value, RollerCount()));
    if (id == P::xyPadTouched)
        return PadTouch (value == 0.0f, false);
    if (id == P::heldLiveEffect)
    {
        heldKey = (int) value;
        RedrawLabels();
        return repaint();
    }
    if (id == P::selectedLiveEffect)
    {
        const int c = (int) value;
        if (c >= 0 && c < GetModeCount())
            SelectMode (c, false);
        return;
    }
    if (id == P::rollerTriplets)
    {
        RedrawLabels();
        return repaint();
    }
    if (id == P::panelHelp || id == P::skin)
        return UpdateKeyImages (HelpShown());
    if (id >= firstLatch && id < firstLatch + GetModeCount())
        return Refresh();
    // Ids not handled above may move the pad's point, as when a cutoff changes elsewhere. The
    // point is shown with send = false; applying it would answer each echo with another write.
    if (Gui() != nullptr)
        if (const auto point = R::PointForEcho (id, value, currentKind, *Gui(), RollerCount()))
            pad.SetPosition (point->x, point->y, false);
}

void VXDLivePadSection::kernelMessageReceived (int kind, const int32_t* words, int wordCount)
{
    if (kind != PanelLightTable::kernelKind)
        return;
    // A light changes only how its key looks and selects no mode. Lights that belong to no key
    // here end at GetModeKey's null.
    if (const auto light = PanelLightTable::Decode (words, wordCount))
        if (auto* key = GetModeKey (L::KeyOfLight (light->id)))
            key->setToggleState (light->on, juce::dontSendNotification);
}

void VXDLivePadSection::UpdateKeyImages (bool overlay)
{
    // Only the first fullModes keys change to overlay pictures, while the layout below takes the
    // overlay flag for all of them.
    for (int i = 0; i < GetModeCount(); ++i)
        keys[(size_t) i]->SetPictures (KeyPictures (Gui(), i, overlay && i < R::fullModes));
    LayoutModeKeys (overlay);
    RedrawOverlayList();
    repaint();
}

void VXDLivePadSection::LayoutModeKeys (bool overlay)
{
    for (int i = 0; i < GetModeCount(); ++i)
        keys[(size_t) i]->setTopLeftPosition (L::KeyAt (model, i, overlay));
}

void VXDLivePadSection::resized()
{
    pad.setBounds (L::PadBounds (model));
    // Strokes are scaled by the pad's size, so the trail image must match it. The missing image of
    // a new pad differs as well, so this also creates the first one.
    if (pad.GetTrail().getBounds() != pad.getLocalBounds())
        pad.SetKind (pad.GetKind());
    editPanel.setBounds (getLocalBounds());
    LayoutModeKeys (HelpShown());
    RedrawLabels();
}

// Gives the section coordinates of type cell d: 0 to 3 in the upper row, 4 to 7 in the lower. With
// a frame at (40, 20) of 120 by 72, x0 is 47, cw 30, y0 32 and rh 36, so d = 5 lies at (77, 68).
// The pad marks its cell with the same rectangle, which keeps mark and name together.
juce::Rectangle<int> VXDLivePadSection::TypeLabelCell (int d) const noexcept
{
    const auto f = GetLabelFrame();
    const int x0 = f.x + f.width / 8 - 8, cw = f.width / 4, y0 = f.y + f.height / 4 - 6, rh = f.height / 2;
    const int col = d < 4 ? d : d - 4;
    return { x0 + cw * col, y0 + (d > 3 ? rh : 0), 22, 12 };
}

void VXDLivePadSection::RedrawLabels()
{
    // A held key that matches the current kind replaces the usual labels with the type names.
    if (heldKey != -1 && heldKey == currentKind)
        return RedrawTypeLabels();
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    labels = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
    juce::Graphics g (labels);
    const auto f = GetLabelFrame();
    const int r = E::RollerEffectOf (Get (P::rollerEffect), RollerCount());
    const E::AxisNames axes = E::AxisNamesOf (currentKind, r);
    if (axes.x.isNotEmpty())
    {
        g.setColour (juce::Colours::black);
        g.setFont (WidgetFonts::Plain (12.0f));
        g.drawFittedText (axes.x, f.x, f.y + f.height + 3, f.width, 20, juce::Justification::centred, 1, 1.0f);
        // Turned text starts at its lower end, so half its width is added to centre it. With f.y =
        // 20, height 72 and width 30 it runs from y = 71 up to 41, around the frame's middle at
        // 56.
        const float width = (float) g.getCurrentFont().getStringWidth (axes.y);
        DrawTurned (g, axes.y, (float) (f.x - 5), (float) f.y + ((float) f.height + width) / 2.0f);
    }
    else if (currentKind == E::slicer)
    {
        const E::SlicerEffect effect = E::SlicerEffectOf (Get (P::slicerEffect));
        g.setFont (MainFont (12.0f));
        g.setColour (Highlight());
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
            {
                // The sizes run round the pad: 0, 1, 2 along the top, then 5, 4, 3 along the
                // bottom, so 3 sits under 2.
                const int size = row == 0 ? col : 5 - col;
                g.drawFittedText (E::SlicerSizeText (effect.index, size), f.x + f.width / 6 - 15 + col * (f.width / 3),
                                  f.y + f.height / 4 - 10 + row * (f.height / 2), 30, 20, juce::Justification::centred, 1, 1.0f);
            }
        g.setColour (juce::Colours::black);
        g.drawFittedText (effect.name, f.x, f.y + f.height + 3, f.width, 19, juce::Justification::centred, 1, 1.0f);
    }
    else if (currentKind == E::roller && r == 0)
    {
        const bool triplet = Get (P::rollerTriplets) == 1.0f;
        const int h = getHeight();
        g.setColour (juce::Colours::black);
        g.setFont (WidgetFonts::Plain (12.0f));
        DrawTurned (g, triplet ? "Triplet" : "Dotted", 36.0f, (float) ((2 * h - 76) / 4 + 40));
        // At a height of 108, On starts at y = 47 and Off at 82, beside the upper and lower rows;
        // the rate texts below make the same split with row == 0.
        DrawTurned (g, "On", 50.0f, (float) ((h - 38) / 4 + 30));
        DrawTurned (g, "Off", 50.0f, (float) ((3 * h - 114) / 4 + 30));
        g.setFont (MainFont (12.0f));
        g.setColour (Highlight());
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 4; ++col)
                g.drawFittedText (E::RollerRateText (col, row == 0, triplet), f.x + f.width / 8 - 15 + col * (f.width / 4),
                                  f.y + f.height / 4 - 10 + row * (f.height / 2), 30, 20, juce::Justification::centred, 1, 1.0f);
    }
    RedrawOverlayList();
    repaint();
}

void VXDLivePadSection::RedrawTypeLabels()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    labels = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
    juce::Graphics g (labels);
    g.setFont (MainFont (12.0f));
    const int n = RollerCount();
    for (int i = 0; i < 4; ++i)
    {
        // The lower row holds types 4 to 7. A type without a name gets no background, so unused
        // cells stay blank.
        const juce::String upper = E::EffectName (currentKind, i, true, n), lower = E::EffectName (currentKind, i + 4, true, n);
        const juce::Rectangle<int> up = TypeLabelCell (i), down = TypeLabelCell (i + 4);
        g.setColour (Highlight().withAlpha (0.6f));
        if (upper.isNotEmpty())
            g.fillRect (up);
        if (lower.isNotEmpty())
            g.fillRect (down);
        g.setColour (juce::Colours::white);
        g.drawFittedText (upper, up.getX() - 4, up.getY() - 6, 30, 20, juce::Justification::centred, 1, 1.0f);
        g.drawFittedText (lower, down.getX() - 4, down.getY() - 6, 30, 20, juce::Justification::centred, 1, 1.0f);
    }
    RedrawOverlayList();
    repaint();
}

void VXDLivePadSection::RedrawOverlayList()
{
    overlayList = {};
    // Besides hiding the list for later kinds, this keeps currentKind within the three-entry
    // tables at the end.
    if (! HelpShown() || getWidth() <= 0 || getHeight() <= 0 || currentKind > E::roller)
        return;
    overlayList = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
    juce::Graphics g (overlayList);
    const bool small = model == 1;
    // The filter's mark comes straight from its parameter, while the other kinds use typeIndex.
    const int current = currentKind == E::filter ? (int) (Get (P::masterFilterType) * 7.0f) : typeIndex;
    const float height = small ? 11.0f : 9.0f;
    g.setFont (WidgetFonts::Bold (height));
    const int count = currentKind == E::filter ? E::filterTypes : currentKind == E::slicer ? E::slicerEffects : 4;
    for (int i = 0; i < count; ++i)
    {
        const juce::String name = E::EffectName (currentKind, i, false, RollerCount());
        if (name.isEmpty())
            continue;
        const bool isCurrent = i == current;
        if (small)
            g.setColour (isCurrent ? juce::Colour (110, 205, 252) : juce::Colour (45, 91, 115));
        else
            g.setColour (isCurrent ? juce::Colour (255, 232, 176) : juce::Colour (162, 217, 255));
        const int x = small ? 215 : 238, y = small ? 37 + 11 * i : 22 + 9 * i;
        g.drawText (". " + name, x, y - (int) height / 2, getWidth() - x, (int) height + 2, juce::Justification::centredLeft, false);
    }
    if (small)
        return;
    // The bracket that ties the list to its key.
    g.setColour (juce::Colour (191, 223, 255).withAlpha (0.5f));
    const int bottoms[] = { 93, 84, 79 }, joins[] = { 33, 56, 79 };
    g.drawVerticalLine (233, 20.0f, (float) bottoms[currentKind]);
    g.drawHorizontalLine (joins[currentKind], 223.0f, 233.0f);
    g.drawHorizontalLine (19, 234.0f, 238.0f);
    // The roller needs no closing line: its bottom and its join are both 79, so the bracket
    // already ends at its key.
    if (currentKind != E::roller)
        g.drawHorizontalLine (bottoms[currentKind], 234.0f, 238.0f);
}

void VXDLivePadSection::paint (juce::Graphics& g)
{
    if (labels.isValid())
        g.drawImageAt (labels, 0, 0);
    if (overlayList.isValid())
        g.drawImageAt (overlayList, 0, 0);
}

void VXDVexelMiniLivePadSection::ApplyPadPosition()
{
    const int m = GetCurrentMode();
    // Modes below fullModes behave as in the base class. The others write what TouchModeWrites
    // gives for the point, with no type choice by held key.
    if (m < R::fullModes)
        return VXDLivePadSection::ApplyPadPosition();
    const juce::Point<float> point = GetPad().GetPoint();
    for (const auto& w : R::TouchModeWrites (m, point.x, point.y))
        Write (w.id, w.value, w.notify);
    RedrawLabels();
}

void VXDVexelMiniLivePadSection::SetModeLatch (float value, int mode)
{
    if (mode < 0)
        mode = GetCurrentMode();
    // The master effects latch as on the full-size panel: written and, for the
    // mode shown, switched on, or a latched filter would never be heard.
    if (mode < R::fullModes)
        return VXDLivePadSection::SetModeLatch (value, mode);
    // The mode is also selected, so latching a drum mode from its menu brings it into view. Its
    // own latch is written last, after the other drum modes have been cleared, so two are not set
    // at once.
    Write (P::selectedLiveEffect, (float) mode, true);
    // The drum's modes latch one at a time.
    for (int i = R::fullModes; i < GetModeCount(); ++i)
        if (i != mode)
            Write (firstLatch + i, 0.0f, true);
    Write (firstLatch + mode, value, true);
}

std::unique_ptr<VXDLivePadSection> CreateLivePadSection (NJGuiInterface* gui, PresetChunkManager* chunks, VXDTimer* blinkTimer, int instance)
{
    // Without an interface the full-size panel is built. Models other than 0 and 1 get no section,
    // so callers must expect null.
    const int model = gui != nullptr ? gui->GetControllerModel() : 0;
    if (model == 0)
        return std::make_unique<VXDVexelLivePadSection> (gui, chunks, blinkTimer, instance);
    if (model == 1)
        return std::make_unique<VXDVexelMiniLivePadSection> (gui, chunks, blinkTimer, instance);
    return nullptr;
}

} // namespace NORVELL_VEXEL
