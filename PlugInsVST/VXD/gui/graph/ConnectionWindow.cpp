/*
 * Opens and tracks small windows that each edit one connection's amount and polarity.
 * OpenConnectionWindow first looks for an open window under the owner and a number made of track
 * and key, and builds a panel and window only when there is none. The panel reads its starting
 * values from the UI event manager and sends edits back to it, naming the connection by a word
 * rebuilt from the key. Knob changes go through the slider and so reach the event manager by the
 * same route.
 */
#include "ConnectionWindow.h"

#include "AssignmentEntry.h"
#include "ConnectionRule.h"
#include "ConnectorComponent.h"
#include "GraphPortModel.h"
#include "GraphWindowList.h"
#include "PresetGraph.h"

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/shell/VXDMessageBoxes.h"
#include "VXD/storage/AssignmentSlot.h"
#include "VXD/storage/VXDProgramPreset.h"

namespace NORVELL_VEXEL
{
namespace
{
// One list is shared by all owners and made on first use, which is why finding, adding, counting
// and group closing pass the owner along.
GraphWindowList& Windows()
{
    static GraphWindowList list;
    return list;
}
const juce::Colour windowColour (173, 216, 230);
} // namespace

bool IsConnectionEditable (int kind, bool inputKind) noexcept
{
    return inputKind ? GraphPortModel::IsModulationInput (kind) : GraphPortModel::IsModulationOutput (kind);
}

ConnectionPanel::ConnectionPanel (PresetGraph& g, const ConnectorComponent& wire)
    : graph (g), track (g.GetTrack()), key (wire.GetKey()), description (wire.GetDescription())
{
    JUCE_ASSERT_MESSAGE_THREAD
    setSize (200, 150);
    auto* events = graph.GetContext().events;
    amount.setSliderStyle (juce::Slider::LinearHorizontal);
    amount.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 50, 20);
    amount.setRange (-1.0, 1.0, 0.001);
    // Set without notification, so that opening the panel does not write the amount back. With no
    // event manager the panel shows 0 and the first polarity.
    amount.setValue (events != nullptr ? events->GetConnectionAmount (track, ConnectionRule::KeyToWord (key)) : 0.0f, juce::dontSendNotification);
    amount.setBounds (5, 40, 50, 60);
    amount.addListener (this);
    polarity.addItem ("Unipolar", 1);
    polarity.addItem ("Bipolar", 2);
    polarity.setSelectedId ((events != nullptr ? events->GetConnectionPolarity (track, ConnectionRule::KeyToWord (key)) : 0) + 1, juce::dontSendNotification);
    polarity.setBounds (80, 40, 100, 20);
    polarity.addListener (this);
    for (auto* c : { (juce::Component*) &amount, (juce::Component*) &polarity, (juce::Component*) &amountLabel, (juce::Component*) &polarityLabel })
        addAndMakeVisible (*c);
    // An attached label is placed above its component by JUCE and follows it, so the labels get no
    // bounds of their own.
    amountLabel.attachToComponent (&amount, false);
    polarityLabel.attachToComponent (&polarity, false);
    for (int k = 0; k < AssignmentEntry::followedKnobs; ++k)
        knobListeners[(size_t) k] = NJListenerRegistration::Parameter (graph.GetContext().gui, AssignmentEntry::KnobParameterId (track, k), this);
}

ConnectionPanel::~ConnectionPanel() { JUCE_ASSERT_MESSAGE_THREAD }

void ConnectionPanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    g.setFont (juce::Font (10.0f));
    g.drawFittedText (description, 4, 2, getWidth() - 8, 14, juce::Justification::centred, 2, 0.7f);
}

void ConnectionPanel::sliderValueChanged (juce::Slider*)
{
    if (auto* events = graph.GetContext().events)
        events->SetConnectionAmount (track, ConnectionRule::KeyToWord (key), ConnectionRule::AmountToWord (amount.getValue()));
}

void ConnectionPanel::comboBoxChanged (juce::ComboBox*)
{
    if (auto* events = graph.GetContext().events)
        events->SetConnectionPolarity (track, ConnectionRule::KeyToWord (key), polarity.getSelectedId() - 1);
}

// Looks through the knob's slots for assignments to this panel's connection and moves the slider
// to the mapped value. With minimum 4064, maximum 12192 and value 0.25 the stored amount is 6096,
// which shows as 0.375.
void ConnectionPanel::parameterChanged (int id, float value)
{
    const int knob = AssignmentEntry::KnobOfParameter (track, id);
    ModuleEditContext context = graph.GetContext();
    context.track = track;
    VXDProgramPreset* program = context.GetProgram();
    if (knob < 0 || program == nullptr)
        return;
    for (int e = 0; e < AssignmentSlot::slotsPerParameter; ++e)
    {
        const auto entry = AssignmentEntry::Read (*program, knob, e);
        // The notification is needed: it runs sliderValueChanged, which passes the amount to the
        // event manager.
        if (entry && entry->type == AssignmentSlot::connectionAmountType && entry->track == track && entry->GetConnectionKey() == key)
            amount.setValue ((entry->minimum + (entry->maximum - entry->minimum) * value) / 16256.0, juce::sendNotificationSync);
    }
}

ConnectionWindow::ConnectionWindow (std::unique_ptr<ConnectionPanel> panel)
    : juce::DocumentWindow ({}, windowColour, juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, true)
{
    setSize (400, 300);
    // The window takes over and later deletes the panel. The true flag fits the window to the
    // panel's 200 by 150, replacing the size set just before.
    setContentOwned (panel.release(), true);
}

// The list owns the window, and JUCE is still inside the window's own button callback here, so the
// window must not be deleted directly in this method.
void ConnectionWindow::closeButtonPressed() { Windows().CloseLater (this); }

juce::DocumentWindow* OpenConnectionWindow (ConnectorComponent& wire)
{
    JUCE_ASSERT_MESSAGE_THREAD
    PresetGraph& graph = wire.GetGraph();
    const NJGuiInterface* owner = graph.GetContext().gui;
    // The track goes above the 32 key bits, so equal keys on different tracks get separate
    // windows: track 2 with key 0x523141 gives 0x200523141. The cast comes before the shift
    // because an int has no room for it.
    const int64_t windowKey = (int64_t) graph.GetTrack() << 32 | wire.GetKey();
    if (auto* open = Windows().Find (owner, windowKey))
        return open;
    if (! IsConnectionEditable (wire.GetKind(), wire.IsInputKind()))
    {
        ShowOkMessageBox ((int) juce::MessageBoxIconType::InfoIcon, "Not editable", "Connections of this type are not editable");
        return nullptr;
    }
    auto window = std::make_unique<ConnectionWindow> (std::make_unique<ConnectionPanel> (graph, wire));
    const auto at = wire.getScreenPosition();
    window->setTopLeftPosition (at.x, at.y);
    window->setVisible (true);
    return Windows().Add (owner, windowKey, std::move (window));
}

void CloseAllConnectionWindows (const NJGuiInterface* owner) { Windows().CloseAll (owner); }

// Rebuilds the number used by OpenConnectionWindow for tracks 0 to 16, so both must keep the same
// layout. The 64-bit loop variable keeps the shift by 32 valid.
void CloseConnectionWindowsFor (const NJGuiInterface* owner, uint32_t key)
{
    // Any track's window of the key.
    for (int64_t track = 0; track <= 16; ++track)
        Windows().CloseFor (owner, track << 32 | key);
}

int CountConnectionWindows (const NJGuiInterface* owner) { return Windows().GetCount (owner); }

} // namespace NORVELL_VEXEL
