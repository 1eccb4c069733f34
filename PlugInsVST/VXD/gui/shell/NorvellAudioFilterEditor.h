#pragma once

#include "NJGuiInterface.h"
#include "NJListenerRegistration.h"

#include "VXD/commands/NJParameterListener.h"
#include "VXD/commands/NJParameterMessenger.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace NORVELL_VEXEL
{
class NJBubbleMidiSettings;
class NJBubbleParamComponent;
class NJBubbleStringComponent;
class NorvellEditorHost;

/** The editor base: the host's plug-in window component that implements the
    editor interface for every view inside it. It owns the listener tables
    (the messenger) and the four bubbles (value, text, controller learn, note
    learn) and writes parameters through its host. The concrete editor adds
    the undo manager, the skin and model, and the per-instance services.

    No preferences store is attached: the preference getters give their
    defaults and the setters do nothing. The editor also puts its skin's
    widget colours on itself and follows the skin parameter.

    The bubbles are destroyed before the messenger, and the messenger before
    the toolkit editor, so no registration outlives its table. */
class NorvellAudioFilterEditor : public juce::AudioProcessorEditor, public NJGuiInterface
{
public:
    NorvellAudioFilterEditor (juce::AudioProcessor& processor, NorvellEditorHost& host, NorvellMidiManager* midiManager);
    ~NorvellAudioFilterEditor() override;

    /** Shows a display value in the value bubble when it is bound to no parameter. */
    virtual void UpdateParameterBubbleValue (int, int, int, int unit, float value);

    NJParameterMessenger& GetMessenger() noexcept { return messenger; }
    NJBubbleParamComponent& GetParameterBubble() noexcept { return *parameterBubble; }
    NJBubbleStringComponent& GetTextBubble() noexcept { return *textBubble; }
    NJBubbleMidiSettings& GetControllerLearnBubble() noexcept { return *ccLearnBubble; }
    NJBubbleMidiSettings& GetNoteLearnBubble() noexcept { return *noteLearnBubble; }

    // NJGuiInterface, slots 1 to 30.
    void AddParameterListener (int id, NJParameterListener* listener) override;
    void RemoveParameterListener (int id, NJParameterListener* listener) override;
    void AddKernelListener (int kind, NJKernelListener* listener) override;
    void RemoveKernelListener (int kind, NJKernelListener* listener) override;
    void DispatchKernelMessage (int kind, std::unique_ptr<NJKernelMessage> message) override;
    void AddGuiMessageListener (int type, NJGuiMessageListener* listener) override;
    void RemoveGuiMessageListener (int type, NJGuiMessageListener* listener) override;
    void SendGuiMessage (int type, std::unique_ptr<NJGuiMessage> message, bool synchronous) override;
    void SendKernelMessage (int kind, std::unique_ptr<NJKernelMessage> message, bool synchronous) override;
    NorvellMidiManager* GetMidiManager() override { return midiManager; }
    /** The kind and the flags do not matter: begin, set and end all write the
        value; with `notify` every listener of the id hears of it on a later
        turn of the message loop. */
    void SetParameter (int kind, int id, float value, bool notify, int flagA, int flagB) override;
    float GetParameter (int id) override;
    void NotifyParameterChange (int id, float value, bool synchronous) override;
    juce::String GetParameterName (int id) override;
    juce::String GetParameterValueText (int id, float value) override;
    juce::String GetParameterText (int id) override;
    bool QueryProcessorCapability (int id) override;
    /** Nothing while a learn bubble is shown. */
    void ShowTextBubble (const juce::String& text, juce::Component* anchor) override;
    void SetTextBubbleText (const juce::String& text) override;
    void HideTextBubble() override;
    /** Nothing while a learn bubble is shown; shown only when the parameter
        has a name and a value text. */
    void ShowParameterBubble (int id, juce::Component* anchor) override;
    void HideParameterBubble() override;
    /** Nothing for an id that cannot be learned. */
    void ShowMidiNoteLearnBubble (int id, juce::Component* anchor) override;
    void HideMidiNoteLearnBubble() override;
    void ShowMidiCcLearnBubble (int id, juce::Component* anchor) override;
    void HideMidiCcLearnBubble() override;
    juce::String GetPreferenceString (const juce::String& key, const juce::String& defaultValue) override;
    int GetPreferenceInt (const juce::String& key, int defaultValue) override;
    void SetPreferenceInt (const juce::String&, int) override {}
    void SetPreferenceString (const juce::String&, const juce::String&) override {}

protected:
    NorvellEditorHost& GetHost() noexcept { return host; }

private:
    /** Puts the skin's widget colours on the editor when the skin changes. */
    class SkinFollower : public NJParameterListener
    {
    public:
        explicit SkinFollower (NorvellAudioFilterEditor& editor) : editor (editor) {}
        void parameterChanged (int id, float value) override;

    private:
        NorvellAudioFilterEditor& editor;
    };

    bool IsLearnBubbleShown() const;
    void ShowLearnBubble (NJBubbleMidiSettings& bubble, NJBubbleMidiSettings& other, int id, juce::Component* anchor);
    void ApplySkin (int skin);

    NorvellEditorHost& host;
    NorvellMidiManager* midiManager;
    NJParameterMessenger messenger;
    std::unique_ptr<NJBubbleParamComponent> parameterBubble;
    std::unique_ptr<NJBubbleMidiSettings> ccLearnBubble;
    std::unique_ptr<NJBubbleMidiSettings> noteLearnBubble;
    std::unique_ptr<NJBubbleStringComponent> textBubble;
    SkinFollower skinFollower { *this };
    NJListenerRegistration skinRegistration;
};

} // namespace NORVELL_VEXEL
