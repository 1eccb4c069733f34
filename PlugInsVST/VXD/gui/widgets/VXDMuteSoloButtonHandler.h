#pragma once

#include "VXDMuteSoloButton.h"

#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/UIEventSender.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace NORVELL_VEXEL
{
/** The mute and solo pair of a track strip, the base of the strips of the
    mixer, the studio, the sequencer and the instrument editor. Strip s binds
    mute to parameter 7 + s and solo to 23 + s; only the 16 track strips show
    them (the return and master strips keep them hidden). */
class VXDMuteSoloButtonHandler : public UIEventSender, public juce::Component, public NJParameterListener
{
public:
    static constexpr int shownStripCount = 16;

    /** The two owner values are kept for the owning view. */
    VXDMuteSoloButtonHandler (NJGuiInterface* gui, int stripIndex, int ownerValueA = 0, int ownerValueB = 0);
    ~VXDMuteSoloButtonHandler() override;

    void SetMuted (bool on);
    void SetSoloed (bool on);

    VXDMuteSoloButton& GetMuteButton() noexcept { return *muteButton; }
    VXDMuteSoloButton& GetSoloButton() noexcept { return *soloButton; }
    uint8_t GetStripIndex() const noexcept { return stripIndex; }
    int GetOwnerValueA() const noexcept { return ownerValueA; }
    int GetOwnerValueB() const noexcept { return ownerValueB; }

    void parameterChanged (int, float) override {}
    void parameterChangedExtended (int, float) override {}

private:
    int ownerValueA, ownerValueB;
    std::unique_ptr<VXDMuteSoloButton> muteButton, soloButton;
    uint8_t stripIndex;
};

} // namespace NORVELL_VEXEL
