#pragma once

#include "VXDMainPanel.h"

namespace NORVELL_VEXEL
{
class VXDInstrumentEditSection;

/** The full-size controller's panel (890 x 665): it adds the instrument edit
    section and can draw the controller as a light silhouette. */
class VXDVexelMainPanel : public VXDMainPanel
{
public:
    explicit VXDVexelMainPanel (const ContentServices& services);
    ~VXDVexelMainPanel() override;

    void ToggleBackdrop() override;
    bool IsBackdrop() const noexcept { return backdrop; }
    VXDInstrumentEditSection* GetInstrumentEditSection() const noexcept { return edit.get(); }

    void paint (juce::Graphics&) override;

private:
    std::unique_ptr<VXDInstrumentEditSection> edit;
    bool backdrop = false;
};

} // namespace NORVELL_VEXEL
