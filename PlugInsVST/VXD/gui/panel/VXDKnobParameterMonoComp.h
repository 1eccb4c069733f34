#pragma once

#include "VXDParameterNameButton.h"

#include "VXD/gui/widgets/VXDEncoder.h"

#include <array>
#include <memory>

namespace NORVELL_VEXEL
{
class NorvellPreset;

/** One track's column of three assignable knobs with their names: knob k
    binds the parameter its assignment (770 + 16 k + t) names, and its name
    button opens the menu that assigns it. */
class VXDKnobParameterMonoComp : public juce::Component, private juce::Button::Listener, private juce::Timer
{
public:
    static constexpr int knobCount = 3;
    static constexpr int menuClosedMs = 100;

    struct Geometry
    {
        int pitch, nameX, nameY;
    };

    VXDKnobParameterMonoComp (NJGuiInterface* gui, int track, Geometry geometry);
    ~VXDKnobParameterMonoComp() override;

    virtual int MapToMotionParameter (int baseId, int track) const;
    /** The base id on knob k: its stored assignment. */
    virtual int GetAssignedParameter (int knob) const;

    void SetKitPreset (NorvellPreset* preset) { kitPreset = preset; }
    void SetTrack (int track);
    int GetTrack() const noexcept { return track; }
    void SetSelected (bool on);
    void AssignKnob (int knob, int baseId);
    void Refresh();

    /** The assignment menu's choice for knob k, as the menu returns it. */
    void MenuChosen (int knob, int item);
    /** The assignment menu of knob k (its items and ticks). */
    juce::PopupMenu BuildMenu (int knob) const;

    VXDEncoder& GetKnob (int knob) noexcept { return *knobs[(size_t) knob]; }
    VXDParameterNameButton& GetNameButton (int knob) noexcept { return *names[(size_t) knob]; }

    void resized() override;

protected:
    NJGuiInterface* GetGui() const noexcept { return gui; }

private:
    void buttonClicked (juce::Button*) override;
    void timerCallback() override;
    void UpdateName (int knob);
    void AddEffectMenu (juce::PopupMenu& menu, int slot, int ticked) const;

    NJGuiInterface* gui;
    int track;
    Geometry geometry;
    NorvellPreset* kitPreset = nullptr;
    std::array<std::unique_ptr<VXDEncoder>, knobCount> knobs;
    std::array<std::unique_ptr<VXDParameterNameButton>, knobCount> names;
    bool menuRecentlyClosed = false;
    juce::Component::SafePointer<VXDKnobParameterMonoComp> self { this };
};

/** The small panel's column: while one of the mode buttons 3848-3850 is on,
    its first two knobs hold the fixed pair that 3863 names. */
class VXDVexelMiniKnobParameterMonoComp : public VXDKnobParameterMonoComp
{
public:
    using VXDKnobParameterMonoComp::VXDKnobParameterMonoComp;
    int GetAssignedParameter (int knob) const override;
};

} // namespace NORVELL_VEXEL
