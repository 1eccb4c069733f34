#pragma once

#include "InstrumentEditBindings.h"
#include "VXDSection.h"

#include "VXD/gui/shell/UIEventSender.h"
#include "VXD/gui/views/common/ViewRegistrations.h"
#include "VXD/gui/widgets/VXDEncoder.h"

#include <array>

namespace NORVELL_VEXEL
{
class VXDTimer;

/** The full-size panel's six encoders of the selected drum (cutoff,
    resonance, both sends, pan, volume): bound to that drum's own track
    parameters whenever the selection (3116) changes, and showing the
    selected drum's mirrors 3117-3122 without writing them back. */
class VXDInstrumentEditSection : public UIEventSender, public VXDSection, private NJParameterListener
{
public:
    using Encoder = InstrumentEditBindings::Encoder;

    VXDInstrumentEditSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance);
    ~VXDInstrumentEditSection() override;

    void Refresh() override { Bind(); }
    VXDEncoder& GetEncoder (Encoder e) noexcept { return *encoders[(size_t) e]; }

    void resized() override;

private:
    void parameterChanged (int id, float value) override;
    void Bind();

    std::array<std::unique_ptr<VXDEncoder>, InstrumentEditBindings::encoderCount> encoders;
    ViewRegistrations registrations;
};

/** The edit section for the editor's controller model (null for a model other than 0 and 1; only the full-size panel places it). */
std::unique_ptr<VXDInstrumentEditSection> CreateInstrumentEditSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance);

} // namespace NORVELL_VEXEL
