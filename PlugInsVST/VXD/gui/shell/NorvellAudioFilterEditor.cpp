/*
 * Routes what views ask of the editor interface to one of three places: listener and message calls
 * go to the messenger, parameter reads, writes and texts go to the host, and bubble calls act on
 * four child components made in the constructor. A parameter write goes to the host first and is
 * announced through the messenger only on request. The learn bubbles take precedence: while either
 * is visible, the text and value bubbles are not opened. The editor listens to its own skin
 * parameter through the same tables, so teardown must undo that registration before the messenger
 * goes.
 */
#include "NorvellAudioFilterEditor.h"

#include "NorvellEditorHost.h"

#include "VXD/gui/widgets/NJBubbleMidiSettings.h"
#include "VXD/gui/widgets/NJBubbleParamComponent.h"
#include "VXD/gui/widgets/NJBubbleStringComponent.h"
#include "VXD/gui/widgets/WidgetColours.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
NorvellAudioFilterEditor::NorvellAudioFilterEditor (juce::AudioProcessor& processor, NorvellEditorHost& editorHost,
                                                    NorvellMidiManager* manager)
    : juce::AudioProcessorEditor (processor), host (editorHost), midiManager (manager)
{
    // The bubbles are made before anything else, since the methods below use these pointers
    // without a null check. addChildComponent adds them hidden.
    parameterBubble = std::make_unique<NJBubbleParamComponent> (this);
    ccLearnBubble = std::make_unique<NJBubbleMidiSettings> (this, NJMidiSettingsContent::controllerMode);
    noteLearnBubble = std::make_unique<NJBubbleMidiSettings> (this, NJMidiSettingsContent::noteMode);
    textBubble = std::make_unique<NJBubbleStringComponent>();
    addChildComponent (*parameterBubble);
    addChildComponent (*ccLearnBubble);
    addChildComponent (*noteLearnBubble);
    addChildComponent (*textBubble);

    // The current skin is applied by hand here, because the registration that follows is for later
    // changes.
    ApplySkin ((int) GetParameter (ParameterIds::skin));
    skinRegistration = NJListenerRegistration::Parameter (this, ParameterIds::skin, &skinFollower);
}

NorvellAudioFilterEditor::~NorvellAudioFilterEditor()
{
    // The host hears of the closing while the bubbles and the listener tables are still intact.
    host.EditorClosing();
    // Reset calls back into RemoveParameterListener, which needs the messenger alive.
    skinRegistration.Reset();
    // The bubbles leave the tables while the messenger still holds them.
    textBubble.reset();
    noteLearnBubble.reset();
    ccLearnBubble.reset();
    parameterBubble.reset();
}

void NorvellAudioFilterEditor::SkinFollower::parameterChanged (int id, float value)
{
    // The value is truncated to a whole skin number, so 1.9 selects skin 1.
    if (id == ParameterIds::skin)
        editor.ApplySkin ((int) value);
}

void NorvellAudioFilterEditor::ApplySkin (int skin)
{
    WidgetColours::ApplySkin (*this, skin);
    repaint();
}

void NorvellAudioFilterEditor::UpdateParameterBubbleValue (int, int, int, int unit, float value)
{
    // A bubble bound to a parameter is left alone; a negative id means it is free to show a plain
    // value.
    if (parameterBubble->GetParameter() < 0)
        parameterBubble->SetDisplayValue (value, unit);
}

//==============================================================================
// The listener tables belong to the message thread; only asynchronous sends may come from elsewhere.
void NorvellAudioFilterEditor::AddParameterListener (int id, NJParameterListener* l)
{
    // This is a debug check and takes no lock, so callers must keep to the message thread
    // themselves. The same goes for the other table methods.
    JUCE_ASSERT_MESSAGE_THREAD
    messenger.AddParameterListener (id, l);
}

void NorvellAudioFilterEditor::RemoveParameterListener (int id, NJParameterListener* l)
{
    JUCE_ASSERT_MESSAGE_THREAD
    messenger.RemoveParameterListener (id, l);
}

void NorvellAudioFilterEditor::AddKernelListener (int kind, NJKernelListener* l)
{
    JUCE_ASSERT_MESSAGE_THREAD
    messenger.AddKernelListener (kind, l);
}

void NorvellAudioFilterEditor::RemoveKernelListener (int kind, NJKernelListener* l)
{
    JUCE_ASSERT_MESSAGE_THREAD
    messenger.RemoveKernelListener (kind, l);
}

void NorvellAudioFilterEditor::AddGuiMessageListener (int type, NJGuiMessageListener* l)
{
    JUCE_ASSERT_MESSAGE_THREAD
    messenger.AddGuiMessageListener (type, l);
}

void NorvellAudioFilterEditor::RemoveGuiMessageListener (int type, NJGuiMessageListener* l)
{
    JUCE_ASSERT_MESSAGE_THREAD
    messenger.RemoveGuiMessageListener (type, l);
}

void NorvellAudioFilterEditor::DispatchKernelMessage (int kind, std::unique_ptr<NJKernelMessage> message)
{
    messenger.DispatchKernelMessage (kind, std::move (message));
}

void NorvellAudioFilterEditor::SendGuiMessage (int type, std::unique_ptr<NJGuiMessage> message, bool synchronous)
{
    messenger.PostGuiMessage (type, std::move (message), synchronous);
}

void NorvellAudioFilterEditor::SendKernelMessage (int kind, std::unique_ptr<NJKernelMessage> message, bool synchronous)
{
    messenger.PostKernelMessage (kind, std::move (message), synchronous);
}

void NorvellAudioFilterEditor::SetParameter (int, int id, float value, bool notify, int, int)
{
    JUCE_ASSERT_MESSAGE_THREAD
    host.WriteParameter (id, value);
    // The host already has the value at this point. The notice is posted asynchronously, so
    // listeners do not run in the middle of the caller's own work.
    if (notify)
        messenger.PostParameterChange (id, value, false);
}

float NorvellAudioFilterEditor::GetParameter (int id) { return host.ReadParameter (id); }

void NorvellAudioFilterEditor::NotifyParameterChange (int id, float value, bool synchronous)
{
    messenger.PostParameterChange (id, value, synchronous);
}

juce::String NorvellAudioFilterEditor::GetParameterName (int id) { return host.GetParameterName (id); }
juce::String NorvellAudioFilterEditor::GetParameterValueText (int id, float value) { return host.GetParameterValueText (id, value); }
juce::String NorvellAudioFilterEditor::GetParameterText (int id) { return host.GetParameterText (id); }
bool NorvellAudioFilterEditor::QueryProcessorCapability (int id) { return host.QueryCapability (id); }

//==============================================================================
bool NorvellAudioFilterEditor::IsLearnBubbleShown() const
{
    return ccLearnBubble->isVisible() || noteLearnBubble->isVisible();
}

void NorvellAudioFilterEditor::ShowTextBubble (const juce::String& text, juce::Component* anchor)
{
    // Returning here leaves the text unchanged too, not just the visibility.
    if (IsLearnBubbleShown())
        return;
    ccLearnBubble->setVisible (false);
    noteLearnBubble->setVisible (false);
    textBubble->SetText (text);
    // Without an anchor the bubble opens where it was last placed.
    if (anchor != nullptr)
        textBubble->setPosition (anchor);
    // The false brings the bubble to the front without taking the keyboard focus.
    textBubble->toFront (false);
    textBubble->setVisible (true);
}

void NorvellAudioFilterEditor::SetTextBubbleText (const juce::String& text) { textBubble->SetText (text); }

void NorvellAudioFilterEditor::HideTextBubble()
{
    textBubble->SetText ({});
    textBubble->setVisible (false);
}

void NorvellAudioFilterEditor::ShowParameterBubble (int id, juce::Component* anchor)
{
    if (IsLearnBubbleShown())
        return;
    ccLearnBubble->setVisible (false);
    noteLearnBubble->setVisible (false);
    parameterBubble->SetParameter (id);
    if (anchor != nullptr)
        parameterBubble->setPosition (anchor);
    parameterBubble->toFront (false);
    // The id is tested first, so this line asks for texts only for ids from 0 on. A parameter that
    // lacks a name or a value text also hides a bubble that was open for another one.
    parameterBubble->setVisible (id >= 0 && GetParameterName (id).isNotEmpty() && GetParameterText (id).isNotEmpty());
}

void NorvellAudioFilterEditor::HideParameterBubble()
{
    // The bubble is unbound as well as hidden, so it no longer stands for the last parameter
    // shown.
    parameterBubble->SetParameter (NJBubbleParamComponent::noParameter);
    parameterBubble->setVisible (false);
}

// Serves both learn modes: the callers pass the bubble to open and the one to close, so opening
// one mode ends the display of the other.
void NorvellAudioFilterEditor::ShowLearnBubble (NJBubbleMidiSettings& bubble, NJBubbleMidiSettings& other, int id,
                                                juce::Component* anchor)
{
    // An id that cannot be learned leaves the open bubbles as they are. A negative id that passes
    // this test still closes the value bubble and the other learn bubble before the method
    // returns.
    if (! host.IsMidiLearnable (id))
        return;
    parameterBubble->setVisible (false);
    other.setVisible (false);
    if (id < 0)
        return;
    if (anchor != nullptr)
        bubble.SetPosition (*anchor);
    bubble.SetParameter (id);
    bubble.toFront (false);
    bubble.setVisible (true);
}

void NorvellAudioFilterEditor::ShowMidiNoteLearnBubble (int id, juce::Component* anchor)
{
    ShowLearnBubble (*noteLearnBubble, *ccLearnBubble, id, anchor);
}

void NorvellAudioFilterEditor::ShowMidiCcLearnBubble (int id, juce::Component* anchor)
{
    ShowLearnBubble (*ccLearnBubble, *noteLearnBubble, id, anchor);
}

void NorvellAudioFilterEditor::HideMidiNoteLearnBubble() { noteLearnBubble->setVisible (false); }
void NorvellAudioFilterEditor::HideMidiCcLearnBubble() { ccLearnBubble->setVisible (false); }

juce::String NorvellAudioFilterEditor::GetPreferenceString (const juce::String&, const juce::String& defaultValue)
{
    return defaultValue;
}

int NorvellAudioFilterEditor::GetPreferenceInt (const juce::String&, int defaultValue) { return defaultValue; }

} // namespace NORVELL_VEXEL
