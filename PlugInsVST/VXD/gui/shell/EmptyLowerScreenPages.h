#pragma once

#include "LowerScreenView.h"

#include "VXD/gui/preferences/VXDPreferencesPanel.h"

#include <memory>

namespace NORVELL_VEXEL
{
/** The lower screen's pages while the sequencer views are not built: the
    sequencer and song pages leave the frame empty, the preferences page is
    the real one. */
class EmptyLowerScreenPages : public LowerScreenView
{
public:
    EmptyLowerScreenPages (NJGuiInterface* gui, NorvellPresetManager* presetManager);

    void ShowSequencer() override { Show (sequencer); }
    void ShowSong() override { Show (song); }
    void ShowPreferences() override { Show (preferences); }
    void SetKitPreset (NorvellPreset* preset) override { kitPreset = preset; }

    int GetShownPage() const noexcept { return shownPage; }
    VXDPreferencesPanel& GetPreferencesPanel() noexcept { return preferencesPanel; }

    void resized() override { preferencesPanel.setBounds (getLocalBounds()); }

private:
    void Show (int page);

    VXDPreferencesPanel preferencesPanel;
    int shownPage = sequencer;
    NorvellPreset* kitPreset = nullptr;
};

} // namespace NORVELL_VEXEL
