#pragma once

#include "VXDPreferencesComp.h"

#include "VXD/gui/widgets/NJPanel.h"

namespace NORVELL_VEXEL
{
/** The preferences page of the lower screen: the panel of settings, inset in the page. */
class VXDPreferencesPanel : public NJPanel
{
public:
    VXDPreferencesPanel (NJGuiInterface* gui, NorvellPresetManager* presetManager,
                         VXDPreferencesComp::PortQuery portExists = {});

    VXDPreferencesComp& GetPreferences() noexcept { return preferences; }

    void resized() override;

private:
    VXDPreferencesComp preferences;
};

} // namespace NORVELL_VEXEL
