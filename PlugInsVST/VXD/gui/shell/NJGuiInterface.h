#pragma once

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJKernelMessage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace juce
{
class UndoManager;
}

namespace NORVELL_VEXEL
{
class NJGuiMessageListener;
class NJKernelListener;
class NJParameterListener;
class NorvellMidiManager;
class SampleEditorListener;
class VXDPresetChunkInterface;

/** The one way in which views, widgets and popups reach the rest of the
    plug-in: parameters, listener registration, GUI and kernel messages,
    bubbles, preferences and a few shared services. Views get it when they
    are made and keep it for their whole life. The editor implements it.

    Everything runs on the message thread, except that SendGuiMessage and
    SendKernelMessage may come from other threads when not synchronous.
    Messages handed over belong to the receiver from then on. */
class NJGuiInterface
{
public:
    /** The kinds of a parameter write. */
    enum SetKind
    {
        beginSet = 0,
        endSet = 1,
        set = 2
    };

    virtual ~NJGuiInterface() = default;

    virtual void AddParameterListener (int id, NJParameterListener* listener) = 0;
    virtual void RemoveParameterListener (int id, NJParameterListener* listener) = 0;
    virtual void AddKernelListener (int kind, NJKernelListener* listener) = 0;
    virtual void RemoveKernelListener (int kind, NJKernelListener* listener) = 0;
    /** Delivers now to the kind's listeners, then deletes the message. */
    virtual void DispatchKernelMessage (int kind, std::unique_ptr<NJKernelMessage> message) = 0;
    virtual void AddGuiMessageListener (int type, NJGuiMessageListener* listener) = 0;
    virtual void RemoveGuiMessageListener (int type, NJGuiMessageListener* listener) = 0;
    virtual void SendGuiMessage (int type, std::unique_ptr<NJGuiMessage> message, bool synchronous) = 0;
    virtual void SendKernelMessage (int kind, std::unique_ptr<NJKernelMessage> message, bool synchronous) = 0;
    /** Null when the editor was given no MIDI manager. */
    virtual NorvellMidiManager* GetMidiManager() = 0;

    virtual void SetParameter (int kind, int id, float value, bool notify, int flagA, int flagB) = 0;
    virtual float GetParameter (int id) = 0;
    /** Ids from 100000 on reach the extended operation of the listeners of id - 100000. */
    virtual void NotifyParameterChange (int id, float value, bool synchronous) = 0;
    virtual juce::String GetParameterName (int id) = 0;
    virtual juce::String GetParameterValueText (int id, float value) = 0;
    virtual juce::String GetParameterText (int id) = 0;
    virtual bool QueryProcessorCapability (int id) = 0;

    virtual void ShowTextBubble (const juce::String& text, juce::Component* anchor) = 0;
    virtual void SetTextBubbleText (const juce::String& text) = 0;
    virtual void HideTextBubble() = 0;
    virtual void ShowParameterBubble (int id, juce::Component* anchor) = 0;
    virtual void HideParameterBubble() = 0;
    virtual void ShowMidiNoteLearnBubble (int id, juce::Component* anchor) = 0;
    virtual void HideMidiNoteLearnBubble() = 0;
    virtual void ShowMidiCcLearnBubble (int id, juce::Component* anchor) = 0;
    virtual void HideMidiCcLearnBubble() = 0;

    virtual juce::String GetPreferenceString (const juce::String& key, const juce::String& defaultValue) = 0;
    virtual int GetPreferenceInt (const juce::String& key, int defaultValue) = 0;
    virtual void SetPreferenceInt (const juce::String& key, int value) = 0;
    virtual void SetPreferenceString (const juce::String& key, const juce::String& value) = 0;

    virtual juce::UndoManager* GetUndoManager() = 0;
    /** Parameter 3029, truncated. */
    virtual int GetSkin() = 0;
    /** Parameter 4480, truncated: 0 full-size controller, 1 small controller. */
    virtual int GetControllerModel() = 0;
    /** 1 or 3. */
    virtual int GetRollerEffectCount() = 0;
    /** Null when the editor has no GUI event manager. */
    virtual SampleEditorListener* GetSampleEditorListener() = 0;
    /** Null when the editor has no chunk manager. */
    virtual VXDPresetChunkInterface* GetPresetChunkInterface() = 0;
};

} // namespace NORVELL_VEXEL
