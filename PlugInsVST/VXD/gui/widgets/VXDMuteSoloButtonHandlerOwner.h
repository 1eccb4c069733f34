#pragma once

#include "VXD/gui/shell/UIEventSender.h"

#include <array>

namespace NORVELL_VEXEL
{
class VXDMuteSoloButtonHandler;

/** The mix-in through which a view keeps the mute and solo handlers of its
    16 tracks (not owned; a slot may stay empty) and sets them from the
    parameters. */
class VXDMuteSoloButtonHandlerOwner : public UIEventSender
{
public:
    static constexpr int trackCount = 16;

    explicit VXDMuteSoloButtonHandlerOwner (NJGuiInterface* gui) : UIEventSender (gui) {}

    void SetHandler (int track, VXDMuteSoloButtonHandler* handler) noexcept;
    VXDMuteSoloButtonHandler* GetHandler (int track) const noexcept;

    /** Keeps `value` for the view; every handler shows whether its track is muted and soloed. */
    void UpdateMuteSoloButtons (int value);
    int GetUpdateValue() const noexcept { return updateValue; }

private:
    std::array<VXDMuteSoloButtonHandler*, trackCount> handlers {};
    int updateValue = 0;
};

} // namespace NORVELL_VEXEL
