#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/shell/UIEventSender.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
/** The editor interface with only the kernel-listener registration recorded. */
struct RegistrationRecorder : NJGuiInterface
{
    std::vector<std::pair<int, NJKernelListener*>> added, removed;

    void AddKernelListener (int kind, NJKernelListener* l) override { added.emplace_back (kind, l); }
    void RemoveKernelListener (int kind, NJKernelListener* l) override { removed.emplace_back (kind, l); }

    void AddParameterListener (int, NJParameterListener*) override {}
    void RemoveParameterListener (int, NJParameterListener*) override {}
    void DispatchKernelMessage (int, std::unique_ptr<NJKernelMessage>) override {}
    void AddGuiMessageListener (int, NJGuiMessageListener*) override {}
    void RemoveGuiMessageListener (int, NJGuiMessageListener*) override {}
    void SendGuiMessage (int, std::unique_ptr<NJGuiMessage>, bool) override {}
    void SendKernelMessage (int, std::unique_ptr<NJKernelMessage>, bool) override {}
    NorvellMidiManager* GetMidiManager() override { return nullptr; }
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
    juce::String GetPreferenceString (const juce::String&, const juce::String& d) override { return d; }
    int GetPreferenceInt (const juce::String&, int d) override { return d; }
    void SetPreferenceInt (const juce::String&, int) override {}
    void SetPreferenceString (const juce::String&, const juce::String&) override {}
    juce::UndoManager* GetUndoManager() override { return nullptr; }
    int GetSkin() override { return 0; }
    int GetControllerModel() override { return 0; }
    int GetRollerEffectCount() override { return 1; }
    SampleEditorListener* GetSampleEditorListener() override { return nullptr; }
    VXDPresetChunkInterface* GetPresetChunkInterface() override { return nullptr; }
};
} // namespace

TEST (UIEventSender, KernelListenersAreRegisteredByTheLowSixteenBitsOfTheKind)
{
    RegistrationRecorder gui;
    UIEventSender sender (&gui);
    auto* listener = reinterpret_cast<NJKernelListener*> (&gui);
    const std::pair<int, int> kinds[] = { { 83, 83 }, { 8787, 8787 }, { 0x253, 0x253 }, { 0x10053, 0x53 }, { -1, 0xffff } };
    for (const auto& [kind, narrowed] : kinds)
    {
        sender.AddKernelListener (kind, listener);
        sender.RemoveKernelListener (kind, listener);
        ASSERT_FALSE (gui.added.empty());
        EXPECT_EQ (gui.added.back().first, narrowed);
        EXPECT_EQ (gui.removed.back().first, narrowed);
        EXPECT_EQ (gui.added.back().second, listener);
    }
    UIEventSender without (nullptr);
    without.AddKernelListener (83, listener); // no editor interface: nothing to reach, no crash
    EXPECT_EQ (gui.added.size(), std::size (kinds));
}
