#pragma once

#include "VXDStepSeqButton.h"

#include "resources/PictureCatalogue.h"

namespace NORVELL_VEXEL
{
/** The step button of the sequencer page's rows: six pictures (on, on in
    the other look, off, off under the play position, off hovered,
    disabled) drawn 9 pixels down, a pale dot at the top where a beat
    starts. Lit steps take the other look while the accent mode or the play
    position is on them, but not both. */
class VXDPatternViewSeqStepButton : public VXDStepSeqButton
{
public:
    static constexpr int pictureY = 9;

    VXDPatternViewSeqStepButton (NJGuiInterface* gui, int index);

    bool SetAccentMode (bool on) override;
    bool IsAccentMode() const noexcept { return accentMode; }

    /** The picture shown now. */
    vexel_resources::LoosePicture ShownPicture() const noexcept;

    void paint (juce::Graphics&) override;

private:
    bool accentMode = false;
};

} // namespace NORVELL_VEXEL
