#pragma once

#include "LaneOffset.h"
#include "LaneTable.h"
#include "LaneToolPlan.h"
#include "VXDSeqMouseEditableComponent.h"

#include "VXD/commands/NJGuiMessageListener.h"

#include <array>
#include <functional>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class VXDPresetFilterManager;

/** The lane editor of an expanded track row: one lane of the track in the
    current pattern, for the 16 steps of the shown page, as bars (or pitch
    marks). The five tools draw, interpolate, erase and shift the values;
    every write is an undoable pattern edit, a whole gesture one undo step
    ("Automation Edit"). A bubble tells the value under the mouse. */
class VXDSequencerGraphComponent : public VXDSeqMouseEditableComponent, public NJGuiMessageListener, private juce::Timer
{
public:
    static constexpr const char* automationEditName = "Automation Edit";
    static constexpr int bubbleTickMs = 10;
    static constexpr int bubbleShownMs = 1000;
    static constexpr int defaultBubbleDelayMs = 10;
    using Clock = std::function<juce::uint32()>;

    VXDSequencerGraphComponent (NJGuiInterface* gui, int track, VXDTimer* blinkTimer, int value, VXDPatternRecallInfoReader* reader,
                                VXDUIEventManager* eventManager, VXDPresetFilterManager* filterManager);
    ~VXDSequencerGraphComponent() override;

    void SetLane (int lane);
    int GetLane() const noexcept { return lane; }
    void SetKitPreset (NorvellPreset* preset) { kitPreset = preset; }
    void Refresh();
    int GetDisplayKind() const;
    /** One lane write of step 0-63 as an undoable edit joining the gesture's transaction. */
    void WriteLaneValue (int step, int subStep, float value, bool erase);

    bool EditAt (int x, int y, const juce::MouseEvent& event) override;

    int GetSlotsPerStep() const noexcept { return slotsPerStep; }
    int GetHostParameter() const noexcept { return hostParameter; }
    int GetTool() const noexcept { return tool; }
    bool IsPitchLayout() const noexcept { return pitchLayout; }
    bool IsBipolar() const noexcept { return bipolar; }
    float GetDisplayValue (int slot) const noexcept { return slot >= 0 && slot < 64 ? display[(size_t) slot] : LaneTable::unset; }

    // The value bubble.
    void ShowValueTip (int slot, float value);
    void HideValueTip();
    juce::String GetValueText (int slot, float value) const;
    int GetBubbleSlot() const noexcept { return bubbleSlot; }
    float GetBubbleValue() const noexcept { return bubbleValue; }
    bool IsBubblePending() const noexcept { return bubblePending; }
    /** One tick of the bubble's timer (public so that tests run it without waiting). */
    void BubbleTick();
    /** The milliseconds the bubble waits by (tests give their own). */
    void SetClock (Clock clock) { now = std::move (clock); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    void parameterChanged (int id, float value) override;
    void guiMessageReceived (int type, NJGuiMessage* message) override;

private:
    void timerCallback() override { BubbleTick(); }
    void ApplyOffset (int y);
    void Apply (const std::vector<LaneToolPlan::Write>& writes, bool erase);
    int GeneratorKind() const;
    bool IsInsideStore (int bank, int pattern) const noexcept { return bank >= 0 && bank < 4 && pattern >= 0 && pattern < 16; }

    int lane = LaneTable::velocityLane;
    int slotsPerStep = 1;
    int hostParameter = -1;
    bool pitchLayout = false;
    bool bipolar = false;
    int tool = LaneToolPlan::pen;
    bool perSubStep = false;
    bool offsetGesture = false;
    int pressSlot = 0;
    float pressSlotValue = 0.0f;
    std::array<float, 64> display;
    LaneOffset offset;

    int bubbleSlot = -1;
    float bubbleValue = LaneTable::unset;
    bool bubblePending = false;
    juce::uint32 bubbleChangedAt = 0;
    int bubbleDelayMs = defaultBubbleDelayMs;
    Clock now;

    NorvellPreset* kitPreset = nullptr;
    VXDPresetFilterManager* filterManager;
    NJListenerRegistration hostRegistration;
};

} // namespace NORVELL_VEXEL
