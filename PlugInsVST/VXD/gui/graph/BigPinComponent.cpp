/*
 * Shows the connections at one port of a module instance in a drop-down list and edits the amount
 * and polarity of the chosen one. An item's id is its connection key plus one, and the handlers
 * read the selection back from the list through SelectedKey instead of storing it. Choosing an
 * item loads the controls silently, while moving a control sends the edit to the UI event manager.
 * A graph change rebuilds the list, and a knob change moves the slider, which then takes the same
 * path as a move by hand.
 */
#include "BigPinComponent.h"

#include "AssignmentEntry.h"
#include "ConnectionRule.h"
#include "PresetGraph.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/connections/ConnectionEntry.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/storage/AssignmentSlot.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDProgramPreset.h"

namespace NORVELL_VEXEL
{
namespace
{
const juce::Colour pinColour (119, 136, 153);
} // namespace

BigPinComponent::BigPinComponent (PresetGraph& g, bool isInput, int p, int inst, int t)
    : graph (g), input (isInput), port (p), instance (inst), track (t)
{
    JUCE_ASSERT_MESSAGE_THREAD
    setSize (width, height);
    const auto* chunks = graph.GetContext().chunks;
    const int kind = ModuleInstanceTable::GetKind (instance);
    if (chunks != nullptr)
        portName = input ? chunks->GetInputPortName (kind, port) : chunks->GetOutputPortName (kind, port);
    nameLabel.setText (portName, juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setBounds (2, 1, 94, 13);
    connections.setName (portName);
    connections.setBounds (2, 13, 97, 15);
    amount.setSliderStyle (juce::Slider::LinearHorizontal);
    amount.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The range must be set before the first ShowConnection: JUCE starts a slider at 0 to 10 and
    // clamps values to its range, so negative amounts would be lost.
    amount.setRange (-1.0, 1.0, 0.001);
    amount.setBounds (1, 29, 69, 17);
    amountLabel.setJustificationType (juce::Justification::centred);
    amountLabel.setBounds (1, 47, 65, 10);
    // Item ids are the polarity mode plus one, because JUCE keeps id 0 for an empty selection.
    polarity.addItem ("U", 1);
    polarity.addItem ("B", 2);
    polarity.setBounds (72, 29, 28, 17);
    polarityLabel.setJustificationType (juce::Justification::centred);
    polarityLabel.setBounds (66, 47, 34, 10);
    // The casts give the braced list a single element type, without which the loop's auto could
    // not be deduced.
    for (auto* c : { (juce::Component*) &nameLabel, (juce::Component*) &connections, (juce::Component*) &amount,
                     (juce::Component*) &amountLabel, (juce::Component*) &polarity, (juce::Component*) &polarityLabel })
        addAndMakeVisible (*c);
    connections.addListener (this);
    amount.addListener (this);
    polarity.addListener (this);

    // The listeners are attached by now, so selecting the first item synchronously runs
    // comboBoxChanged, which loads that connection into the controls.
    FillConnectionList();
    if (connections.getNumItems() > 0)
        connections.setSelectedItemIndex (0, juce::sendNotificationSync);
    else
        ShowConnection (-1);
    auto* gui = graph.GetContext().gui;
    // followedKnobs must not exceed the three elements of knobListeners.
    for (int k = 0; k < AssignmentEntry::followedKnobs; ++k)
        knobListeners[(size_t) k] = NJListenerRegistration::Parameter (gui, AssignmentEntry::KnobParameterId (track, k), this);
    changes = NJListenerRegistration::GuiMessage (gui, NJGuiMessageType::moduleGraphChanged, this);
}

BigPinComponent::~BigPinComponent() { JUCE_ASSERT_MESSAGE_THREAD }

// Appends without clearing, so a caller that refills the list must empty it first.
void BigPinComponent::FillConnectionList()
{
    const auto* chunks = graph.GetContext().chunks;
    for (int i = 0; i < graph.GetNumConnections(); ++i)
    {
        const uint32_t w = graph.GetConnection (i)->word;
        const int src = ConnectionWord::GetSourceInstance (w), dst = ConnectionWord::GetDestinationInstance (w);
        // An input port is matched against the destination end of a connection, an output port
        // against the source end; the item is then named after the opposite end.
        const bool mine = input ? dst == instance && ConnectionWord::GetDestinationPort (w) == port
                                : src == instance && ConnectionWord::GetSourcePort (w) == port;
        if (! mine)
            continue;
        juce::String text;
        if (chunks != nullptr)
        {
            const int other = input ? src : dst;
            const int otherKind = ModuleInstanceTable::GetKind (other);
            text = chunks->GetModuleInstanceDisplayName (other) + " "
                   + (input ? chunks->GetOutputPortName (otherKind, ConnectionWord::GetSourcePort (w))
                            : chunks->GetInputPortName (otherKind, ConnectionWord::GetDestinationPort (w)));
        }
        // Adding one keeps key 0 apart from an empty selection: key 0 becomes id 1, while id 0
        // reads back as key -1.
        connections.addItem (text, (int) ConnectionWord::GetKey (w) + 1);
    }
}

void BigPinComponent::ShowConnection (int64_t key)
{
    const ConnectionEntry* entry = key >= 0 ? graph.GetConnectionByKey ((uint32_t) key) : nullptr;
    amount.setEnabled (key >= 0);
    polarity.setEnabled (key >= 0);
    // Without an entry the controls keep the values they last showed.
    if (entry == nullptr)
        return;
    // Shown without notification: the slider's steps would otherwise write a rounded amount back over the stored one.
    amount.setValue (ConnectionRule::WordToAmount (entry->amount), juce::dontSendNotification);
    polarity.setSelectedId (ConnectionWord::GetMode (entry->word) + 1, juce::dontSendNotification);
}

void BigPinComponent::comboBoxChanged (juce::ComboBox* box)
{
    // Both boxes report here. Choosing a connection only loads the controls and sends no edit.
    if (box == &connections)
    {
        ShowConnection (SelectedKey());
        return;
    }
    auto* events = graph.GetContext().events;
    if (events != nullptr && SelectedKey() >= 0)
        events->SetConnectionPolarity (track, ConnectionRule::KeyToWord ((uint32_t) SelectedKey()), polarity.getSelectedId() - 1);
}

void BigPinComponent::sliderValueChanged (juce::Slider*)
{
    auto* events = graph.GetContext().events;
    if (events != nullptr && SelectedKey() >= 0)
        events->SetConnectionAmount (track, ConnectionRule::KeyToWord ((uint32_t) SelectedKey()), ConnectionRule::AmountToWord (amount.getValue()));
}

void BigPinComponent::guiMessageReceived (int type, NJGuiMessage*)
{
    if (type != NJGuiMessageType::moduleGraphChanged)
        return;
    // The selection is carried over the rebuild by id. Starting from id 0 makes the second
    // selection count as a change, so comboBoxChanged reloads amount and polarity even for the
    // same connection. If that connection has gone, no item has the id, SelectedKey gives -1 and
    // the controls are disabled.
    const int remembered = connections.getSelectedId();
    connections.clear (juce::dontSendNotification);
    FillConnectionList();
    if (connections.getNumItems() == 0)
    {
        ShowConnection (-1);
        return;
    }
    connections.setSelectedId (0, juce::sendNotificationSync);
    connections.setSelectedId (remembered, juce::sendNotificationSync);
}

void BigPinComponent::parameterChanged (int id, float value)
{
    const int knob = AssignmentEntry::KnobOfParameter (track, id);
    ModuleEditContext context = graph.GetContext();
    // The track is set on a local copy, so the graph's own context is left alone.
    context.track = track;
    VXDProgramPreset* program = context.GetProgram();
    if (knob < 0 || program == nullptr || SelectedKey() < 0)
        return;
    // One knob can hold several assignments, so the loop goes through its slots and does not stop
    // at the first match. The knob value is mapped onto the entry's range in stored units: with
    // minimum -16256, maximum 16256 and value 0.75 the result is 8128, shown as 0.5. The
    // synchronous notification makes sliderValueChanged send the new amount on.
    for (int e = 0; e < AssignmentSlot::slotsPerParameter; ++e)
    {
        const auto entry = AssignmentEntry::Read (*program, knob, e);
        if (entry && entry->type == AssignmentSlot::connectionAmountType && entry->track == track
            && (int64_t) entry->GetConnectionKey() == SelectedKey())
            amount.setValue ((entry->minimum + (entry->maximum - entry->minimum) * value) / 16256.0, juce::sendNotificationSync);
    }
}

void BigPinComponent::paint (juce::Graphics& g)
{
    g.setColour (pinColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
}

} // namespace NORVELL_VEXEL
