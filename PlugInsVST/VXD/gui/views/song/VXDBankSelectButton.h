#pragma once

#include "SelectKeyPictures.h"

#include "VXD/gui/widgets/VXDSwitchButton.h"

namespace NORVELL_VEXEL
{
/** A bank key of the pattern circle; it blinks while its bank plays. */
class VXDBankSelectButton : public VXDSwitchButton
{
public:
    static constexpr int radioGroup = 1;

    VXDBankSelectButton (NJGuiInterface* gui, int bank);

    void SetBlink (bool on);
    bool IsBlinking() const noexcept { return blinking; }
    int GetBank() const noexcept { return bank; }

    bool hitTest (int x, int y) override;
    void paintOverChildren (juce::Graphics&) override;

private:
    int bank;
    SelectKeyPictures keyPictures;
    bool blinking = false;
};

} // namespace NORVELL_VEXEL
