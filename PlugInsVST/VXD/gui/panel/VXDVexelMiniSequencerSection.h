#pragma once

#include "SequencerSectionLayout.h"
#include "VXDCopyButton.h"
#include "VXDSequencerSection.h"

#include <array>

namespace NORVELL_VEXEL
{
/** The small controller's sequencer block: four lamps for the page shown
    (3139), a copy key, and captions over its page keys. */
class VXDVexelMiniSequencerSection : public VXDSequencerSection
{
public:
    VXDVexelMiniSequencerSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance, VXDPatternRecallInfoReader* reader);
    ~VXDVexelMiniSequencerSection() override;

    NJSwitchButton& GetLamp (int lamp) { return *lamps[(size_t) juce::jlimit (0, SequencerSectionLayout::lampCount - 1, lamp)]; }
    VXDCopyButton& GetCopyButton() noexcept { return copy; }

    void parameterChanged (int id, float value) override;

private:
    VXDCopyButton copy;
    std::array<std::unique_ptr<NJSwitchButton>, SequencerSectionLayout::lampCount> lamps;
    ViewRegistrations pageRegistration;
};

} // namespace NORVELL_VEXEL
