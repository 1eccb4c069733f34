#pragma once

#include "VXDKnobParameterMonoComp.h"

#include "VXD/gui/views/common/ViewRegistrations.h"

#include <vector>

namespace NORVELL_VEXEL
{
/** The assignable knobs inside the instrument select section: on the
    full-size panel a column under each of the eight pads, on the small panel
    one column for the selected drum. The section passes on refreshes,
    assignments (parameters 770-817) and the selected drum. */
class VXDKnobParameterComp : public juce::Component
{
public:
    explicit VXDKnobParameterComp (NJGuiInterface* gui);

    virtual void Refresh() = 0;
    virtual void AssignKnobParameter (int track, int knob, int baseId) = 0;
    virtual void SetSelectedDrum (int drum) = 0;

    void SetKitPreset (NorvellPreset* preset);
    int GetColumnCount() const noexcept { return (int) columns.size(); }
    VXDKnobParameterMonoComp& GetColumn (int i) noexcept { return *columns[(size_t) i]; }

protected:
    NJGuiInterface* GetGui() const noexcept { return gui; }
    int SelectedDrum() const;

    NJGuiInterface* gui;
    std::vector<std::unique_ptr<VXDKnobParameterMonoComp>> columns;
};

class VXDVexelKnobParameterComp : public VXDKnobParameterComp
{
public:
    explicit VXDVexelKnobParameterComp (NJGuiInterface* gui);

    void Refresh() override;
    void AssignKnobParameter (int track, int knob, int baseId) override;
    void SetSelectedDrum (int drum) override;
    void resized() override;
};

class VXDVexelMiniKnobParameterComp : public VXDKnobParameterComp, private NJParameterListener
{
public:
    explicit VXDVexelMiniKnobParameterComp (NJGuiInterface* gui);

    void Refresh() override;
    void AssignKnobParameter (int track, int knob, int baseId) override;
    void SetSelectedDrum (int drum) override;
    void resized() override;

private:
    void parameterChanged (int id, float value) override;

    ViewRegistrations registrations;
};

/** The knob group of the editor's controller model (null for another model). */
std::unique_ptr<VXDKnobParameterComp> CreateKnobParameterComp (NJGuiInterface* gui);

} // namespace NORVELL_VEXEL
