/*
 * Stands in for the editor where a widget needs an interface to call but the test has no processor
 * or window. It holds no state, so calls may come in any order and none affects a later one. What
 * is written is dropped, and each getter answers from a constant or from its own arguments.
 */
#pragma once

#include "VXD/gui/shell/NJGuiInterface.h"

namespace vexel_test
{
/** The editor interface with every operation doing nothing: parameters read
    0, texts are empty, every id is reported, preferences give their
    defaults, skin and model are 0, services are null. A test overrides what
    it looks at. */
class FakeGuiInterface : public NORVELL_VEXEL::NJGuiInterface
{
public:
    using NJKernelListener = NORVELL_VEXEL::NJKernelListener;
    using NJParameterListener = NORVELL_VEXEL::NJParameterListener;
    using NJGuiMessageListener = NORVELL_VEXEL::NJGuiMessageListener;
    using NJGuiMessage = NORVELL_VEXEL::NJGuiMessage;
    using NJKernelMessage = NORVELL_VEXEL::NJKernelMessage;

    // The pointer is not kept: no callback ever comes through here, and a removal needs no earlier
    // add.
    void AddParameterListener (int, NJParameterListener*) override {}
    void RemoveParameterListener (int, NJParameterListener*) override {}
    void AddKernelListener (int, NJKernelListener*) override {}
    void RemoveKernelListener (int, NJKernelListener*) override {}
    // The message is taken by value, so it is destroyed unread and the caller's pointer is left
    // null.
    void DispatchKernelMessage (int, std::unique_ptr<NJKernelMessage>) override {}
    void AddGuiMessageListener (int, NJGuiMessageListener*) override {}
    void RemoveGuiMessageListener (int, NJGuiMessageListener*) override {}
    void SendGuiMessage (int, std::unique_ptr<NJGuiMessage>, bool) override {}
    void SendKernelMessage (int, std::unique_ptr<NJKernelMessage>, bool) override {}
    NORVELL_VEXEL::NorvellMidiManager* GetMidiManager() override { return nullptr; }
    // After a write of 0.7 GetParameter still gives 0, so a test that reads back its writes must
    // override both.
    void SetParameter (int, int, float, bool, int, int) override {}
    float GetParameter (int) override { return 0.0f; }
    void NotifyParameterChange (int, float, bool) override {}
    juce::String GetParameterName (int) override { return {}; }
    juce::String GetParameterValueText (int, float) override { return {}; }
    juce::String GetParameterText (int) override { return {}; }
    bool QueryProcessorCapability (int) override { return true; }
    void ShowTextBubble (const juce::String&, juce::Component*) override {}
    void SetTextBubbleText (const juce::String&) override {}
    void HideTextBubble() override {}
    void ShowParameterBubble (int, juce::Component*) override {}
    void HideParameterBubble() override {}
    void ShowMidiNoteLearnBubble (int, juce::Component*) override {}
    void HideMidiNoteLearnBubble() override {}
    void ShowMidiCcLearnBubble (int, juce::Component*) override {}
    void HideMidiCcLearnBubble() override {}
    // A stored value is not read back: after SetPreferenceInt with 5, a read whose default is 2
    // gives 2.
    juce::String GetPreferenceString (const juce::String&, const juce::String& defaultValue) override { return defaultValue; }
    int GetPreferenceInt (const juce::String&, int defaultValue) override { return defaultValue; }
    void SetPreferenceInt (const juce::String&, int) override {}
    void SetPreferenceString (const juce::String&, const juce::String&) override {}
    juce::UndoManager* GetUndoManager() override { return nullptr; }
    int GetSkin() override { return 0; }
    int GetControllerModel() override { return 0; }
    // One here but 3 in BenchEditor, so a widget that depends on this count can differ between the
    // two.
    int GetRollerEffectCount() override { return 1; }
    NORVELL_VEXEL::SampleEditorListener* GetSampleEditorListener() override { return nullptr; }
    NORVELL_VEXEL::VXDPresetChunkInterface* GetPresetChunkInterface() override { return nullptr; }
};

} // namespace vexel_test
