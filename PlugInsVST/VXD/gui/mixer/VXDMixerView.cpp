/*
 * Builds the strips and the sliding effect window and carries traffic between them and the
 * interface: meter reports, the selected drum's controls, effect messages and the strips'
 * requests. Effect kinds and bypass states are not stored here; they are read from parameters
 * whenever a strip or the window asks, and changes go out as messages. Opening the window hides
 * the meters and collapses the strips at once, while closing undoes both only when the slide has
 * ended. The editorOpen flag and the animator's state together decide whether meter reports are
 * used and where layout puts the window.
 */
#include "VXDMixerView.h"

#include "MixerLayout.h"
#include "MixerMeterReport.h"
#include "MixerStripParameters.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/parameters/ParameterId.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;
using S = MixerStripParameters;

namespace
{
// GetFxType adds this to the kind parameter, so a stored 0 reads as the empty kind; it is also the
// answer when there is no usable value.
constexpr int emptyKind = 22;
constexpr int trackCount = 16;
} // namespace

VXDMixerView::VXDMixerView (NJGuiInterface* gui)
    : VXDMuteSoloButtonHandlerOwner (gui), editWindow (gui, this, [this] { ShowFxEditor (false); })
{
    JUCE_ASSERT_MESSAGE_THREAD
    for (int s = 0; s < S::trackStrips; ++s)
    {
        // The order of the pushes makes the vector index equal the strip number, which the casts
        // and lookups below depend on. Each strip's constructor already calls back into this view
        // for its effect kinds and states, and those answers need only the interface.
        strips.push_back (std::make_unique<VXDInstrumentSlice> (gui, this, s));
        SetHandler (s, strips.back().get());
    }
    strips.push_back (std::make_unique<VXDReturnSlice> (gui, this, 0));
    strips.push_back (std::make_unique<VXDReturnSlice> (gui, this, 1));
    strips.push_back (std::make_unique<VXDMasterSlice> (gui, this));
    for (auto& strip : strips)
        addAndMakeVisible (*strip);
    // Added after the strips so that it lies in front of them when it slides up.
    addAndMakeVisible (editWindow);

    registrations.push_back (NJListenerRegistration::Kernel (gui, MixerMeterReport::eventKind, this));
    for (int id : { P::selectedDrum, P::selectedDrumVolume, P::selectedDrumPan, P::selectedDrumSend1, P::selectedDrumSend2 })
        registrations.push_back (NJListenerRegistration::Parameter (gui, id, this));
    registrations.push_back (NJListenerRegistration::GuiMessage (gui, NJGuiMessageType::setEffectType, this));
    registrations.push_back (NJListenerRegistration::GuiMessage (gui, NJGuiMessageType::openMixer, this));
    meterTimer = std::make_unique<VXDAudioMeterTimer> (*this, meterIntervalMs);
    // Runs the selection handler once by hand, so a strip is lit without waiting for the parameter
    // to change.
    if (gui != nullptr)
        parameterChanged (P::selectedDrum, gui->GetParameter (P::selectedDrum));
}

VXDMixerView::~VXDMixerView()
{
    // The listener goes before the animations are cancelled, so the cancelling cannot set off the
    // end-of-slide step. The timer and the registrations go next, while the strips they reach
    // still exist. The handler pointers are cleared last because the owner base outlives this
    // class's members, the strips among them.
    animator.removeChangeListener (this);
    animator.cancelAllAnimations (false);
    meterTimer.reset();
    registrations.clear();
    for (int s = 0; s < S::trackStrips; ++s)
        SetHandler (s, nullptr);
}

int VXDMixerView::SelectedDrumOf (float value) noexcept
{
    // Converting a NaN or an infinity to int is undefined, so such a value names drum 0.
    if (! std::isfinite (value))
        return 0;
    // Rounds to the nearest of sixteen steps: 0.5 gives 7.5 + 0.5 = 8, and 1.0 gives 15.5, cut to
    // 15. The result is used as an index into the track strips, hence the limits.
    const int drum = (int) (value * 15.0f + 0.5f);
    return drum < 0 ? 0 : (drum > 15 ? 15 : drum);
}

void VXDMixerView::SetKitPreset (NorvellPreset* newKit)
{
    JUCE_ASSERT_MESSAGE_THREAD
    kit = newKit;
    UpdateMuteSoloButtons (GetUpdateValue());
    for (auto& strip : strips)
        strip->Refresh (kit);
    // An open window was loaded with the previous kit, so it is loaded again for the strip it
    // shows.
    if (editorOpen)
        LoadFxEditor (editWindow.GetStrip());
}

void VXDMixerView::LoadFxEditor (int strip)
{
    if (strip < 0 || strip >= stripCount)
        return;
    // The two returns have one slot each and share the window: its first slot shows return 1's
    // effect and its second return 2's. Strip 17 therefore loads the same pair as strip 16.
    if (S::IsReturn (strip))
        editWindow.SetSlots (S::firstReturnStrip, GetFxType (S::firstReturnStrip, 0), GetFxType (S::firstReturnStrip + 1, 0), kit);
    else
        editWindow.SetSlots (strip, GetFxType (strip, 0), GetFxType (strip, 1), kit);
}

juce::Rectangle<int> VXDMixerView::WindowBounds (bool open, int width, int height) noexcept
{
    // In a view 500 high the open window has its top at 217 and is 283 high; closed, it sits at
    // 500 with no height, so the slide is purely vertical.
    return open ? juce::Rectangle<int> (4, windowTop, width - 4, height - windowTop) : juce::Rectangle<int> (4, height, width - 4, 0);
}

void VXDMixerView::ShowFxEditor (bool open)
{
    JUCE_ASSERT_MESSAGE_THREAD
    animator.removeChangeListener (this);
    listeningToAnimator = false;
    editorOpen = open;
    if (open)
    {
        for (auto& strip : strips)
            strip->SetMetersVisible (false);
        SendFxEditorState (true);
    }
    else
    {
        // Closing only starts the slide here; changeListenerCallback does the rest once the window
        // is out of the way.
        animator.addChangeListener (this);
        listeningToAnimator = true;
    }
    animator.animateComponent (&editWindow, WindowBounds (open, getWidth(), getHeight()), 1.0f, slideMs, false, 1.0, 1.0);
    repaint();
}

void VXDMixerView::SendFxEditorState (bool open)
{
    if (NJGuiInterface* gui = GetGuiInterface())
    {
        auto message = std::make_unique<NJGuiMessage> (1u, 0u);
        // Each strip listens for this message and takes its first value as the collapsed flag.
        message->SetInt (0, open ? 1 : 0);
        gui->SendGuiMessage (NJGuiMessageType::mixerChanged, std::move (message), true);
    }
}

void VXDMixerView::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The animator reports starts as well as ends, so a report that comes while the window still
    // moves is passed over.
    if (! listeningToAnimator || animator.isAnimating (&editWindow))
        return;
    animator.removeChangeListener (this);
    listeningToAnimator = false;
    SendFxEditorState (false);
    for (auto& strip : strips)
        strip->SetMetersVisible (true);
    repaint();
}

void VXDMixerView::OpenFxEditor (int strip, int)
{
    // The window loads slots in pairs, so the slot number makes no difference. Loading first means
    // the new contents are set before the slide begins.
    LoadFxEditor (strip);
    ShowFxEditor (true);
}

void VXDMixerView::FxParameterChanged (int strip, int slot, int column, float value)
{
    // Bypass is the one effect parameter the strips show, so other columns need nothing here.
    if (column == bypassColumn)
        SetFxBypassed (value != 0.0f, strip, slot);
}

void VXDMixerView::FxTypeChosen (int strip, int slot, int kind)
{
    NJGuiInterface* gui = GetGuiInterface();
    if (gui == nullptr)
        return;
    // Nothing is refreshed here: the view is registered for this same message type and updates the
    // window and the strip when it arrives.
    auto message = std::make_unique<NJGuiMessage> (3u, 0u);
    message->SetInt (0, strip);
    message->SetInt (1, slot);
    message->SetInt (2, kind);
    gui->SendGuiMessage (NJGuiMessageType::setEffectType, std::move (message), true);
}

juce::String VXDMixerView::GetFxName (int strip, int slot) { return GetEffectShortName (GetFxType (strip, slot)); }

void VXDMixerView::SetFxBypassed (bool bypassed, int strip, int slot)
{
    NJGuiInterface* gui = GetGuiInterface();
    if (gui == nullptr || slot < 0 || slot > 1)
        return;
    auto message = std::make_unique<NJGuiMessage> (4u, 0u);
    // The first value is 0 for the project's own effects and the strip number plus one for a
    // track. Strip 4, slot 1 goes out as 5 and 1; strip 16, slot 1, which is return 2, goes out as
    // 0 and 3, and strip 17 is the one refreshed.
    message->SetInt (0, S::IsTrack (strip) ? strip + 1 : 0);
    message->SetInt (1, GlobalSlotIndex (strip, slot));
    message->SetInt (2, bypassColumn);
    message->SetInt (3, bypassed ? 1 : 0);
    gui->SendGuiMessage (NJGuiMessageType::setEffectParameter, std::move (message), true);
    const int shown = StripShowing (strip, slot);
    if (shown >= 0 && shown < stripCount)
        strips[(size_t) shown]->Refresh (kit);
}

bool VXDMixerView::IsFxEnabled (int strip, int slot)
{
    NJGuiInterface* gui = GetGuiInterface();
    const int id = S::Bypass (strip, slot);
    // A bypass value of 0 means the effect is on; a slot without a bypass parameter counts as off.
    return gui != nullptr && id != S::noParameter && gui->GetParameter (id) == 0.0f;
}

uint8_t VXDMixerView::GetFxType (int strip, int slot)
{
    NJGuiInterface* gui = GetGuiInterface();
    const int id = S::EffectKind (strip, slot);
    if (gui == nullptr || id == S::noParameter)
        return (uint8_t) emptyKind;
    // The parameter holds the kind as an offset from the empty kind: -3 reads as 19 and 0 as 22.
    // The range is checked before the cast, so -30, which gives -8, falls back to the empty kind
    // instead of wrapping.
    const float kind = gui->GetParameter (id) + (float) emptyKind;
    return std::isfinite (kind) && kind >= 0.0f && kind < 256.0f ? (uint8_t) (int) kind : (uint8_t) emptyKind;
}

int VXDMixerView::GlobalSlotIndex (int strip, int slot) noexcept
{
    // The project's effects: 0 / 1 the master's, 2 / 3 the returns'. The window shows
    // return 2 as strip 16's slot 1; return 2's own strip has it as its only slot.
    if (strip == S::firstReturnStrip)
        return 2 + slot;
    if (strip == S::firstReturnStrip + 1)
        return 3;
    return slot;
}

int VXDMixerView::StripShowing (int strip, int slot) noexcept
{
    return strip == S::firstReturnStrip ? S::firstReturnStrip + slot : strip;
}

void VXDMixerView::parameterChanged (int id, float value)
{
    NJGuiInterface* gui = GetGuiInterface();
    if (gui == nullptr)
        return;
    // The mirrored controls go to the drum selected at this moment. The index is limited to 0 to
    // 15, where the strips are all instrument slices, which makes the static cast valid.
    const int selected = SelectedDrumOf (gui->GetParameter (P::selectedDrum));
    auto& strip = static_cast<VXDInstrumentSlice&> (*strips[(size_t) selected]);
    switch (id)
    {
        case P::selectedDrum:
            // Goes through all sixteen so that the strip lit before goes dark.
            for (int s = 0; s < trackCount; ++s)
                strips[(size_t) s]->SetSelected (s == SelectedDrumOf (value));
            break;
        case P::selectedDrumVolume: strip.SetVolume (value); break;
        case P::selectedDrumPan: strip.SetPan (value); break;
        case P::selectedDrumSend1: strip.SetSend1 (value); break;
        case P::selectedDrumSend2: strip.SetSend2 (value); break;
        default: break;
    }
}

void VXDMixerView::guiMessageReceived (int type, NJGuiMessage* message)
{
    if (message == nullptr)
        return;
    // A message without a strip gives -1 and is dropped by the range check; one without a slot
    // means slot 0.
    const int strip = message->GetIntOr (0, -1), slot = message->GetIntOr (1, 0);
    if (strip < 0 || strip >= stripCount)
        return;
    if (type == NJGuiMessageType::setEffectType)
    {
        // The window is loaded even while it is closed.
        LoadFxEditor (strip);
        // Return 2 can arrive as strip 16, slot 1, but its button is on strip 17, so that strip is
        // refreshed.
        const int shown = strip == S::firstReturnStrip && slot == 1 ? S::firstReturnStrip + 1 : strip;
        strips[(size_t) shown]->Refresh (kit);
    }
    else if (type == NJGuiMessageType::openMixer)
        OpenFxEditor (strip, slot);
}

void VXDMixerView::kernelMessageReceived (int kind, const int32_t* words, int wordCount)
{
    // The meters are hidden while the window is open or moving.
    if (kind != MixerMeterReport::eventKind || words == nullptr || editorOpen || animator.isAnimating (&editWindow))
        return;
    // Reading int32_t storage through its unsigned counterpart is allowed by the aliasing rules,
    // so no copy is needed.
    const auto* unsignedWords = reinterpret_cast<const uint32_t*> (words);
    for (int s = 0; s < stripCount; ++s)
    {
        int8_t left = 0, right = 0;
        if (MixerMeterReport::Read (unsignedWords, wordCount, MixerMeterReport::EntryOfStrip (s), left, right))
            strips[(size_t) s]->SetMeterLevels (left, right);
    }
}

void VXDMixerView::MeterTimerTick()
{
    // Also runs while the meters are hidden and reports are ignored, so old levels keep falling in
    // the meantime.
    for (auto& strip : strips)
        strip->DecayMeters();
}

void VXDMixerView::paintOverChildren (juce::Graphics& g)
{
    g.setColour (MarkColour());
    for (int i = 0; i < MixerLayout::separatorCount; ++i)
        g.fillRect (MixerLayout::SeparatorX (i), 2, 1, 11);
    // Dotted lines part the tracks from the returns and the returns from the master, down to the window.
    const int bottom = std::min (MixerLayout::stripHeight + 1, editWindow.getY());
    // This paints in front of the children, the window included, so the dots have to end at the
    // window's current top.
    for (int x : { MixerLayout::SeparatorX (15), MixerLayout::SeparatorX (16) })
        for (int y = 13; y < bottom; y += 3)
            g.fillRect (x, y, 1, 1);
}

void VXDMixerView::resized()
{
    for (int s = 0; s < stripCount; ++s)
        strips[(size_t) s]->setBounds (MixerLayout::Strip (s));
    // During a slide the animator sets the window's bounds, and placing it here would interfere
    // with the movement.
    if (! animator.isAnimating (&editWindow))
        editWindow.setBounds (WindowBounds (editorOpen, getWidth(), getHeight()));
}

} // namespace NORVELL_VEXEL
