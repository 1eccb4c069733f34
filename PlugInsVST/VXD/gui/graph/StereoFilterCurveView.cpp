/*
 * Draws a filter's response curve from values read out of the engine record. Each getter reads the
 * record again and converts the stored value, so a repaint is enough to show a change.
 */
#include "StereoFilterCurveView.h"

#include "DrawFilterCurve.h"
#include "EngineRecordValue.h"

#include "VXD/modules/filters/FilterCutoffLaws.h"
#include "VXD/modules/filters/StereoFilterWords.h"

namespace NORVELL_VEXEL
{
// An opaque component gets nothing painted behind it, so the curve drawing has to fill the whole
// area.
StereoFilterCurveView::StereoFilterCurveView (ModuleInstance* engineRecord) : record (engineRecord) { setOpaque (true); }

float StereoFilterCurveView::GetCutoffHz() const noexcept
{
    return FilterCutoffLaws::StereoFilterCutoff (EngineRecordValue::Read (record, StereoFilterWords::frequency, 0.5f));
}

float StereoFilterCurveView::GetResonance() const noexcept
{
    // The resonance law depends on the filter type, so the type is read from the record here too.
    return FilterCutoffLaws::StereoFilterResonance (GetFilterType(), EngineRecordValue::Read (record, StereoFilterWords::resonance));
}

// The record keeps the type choice doubled (0, 2, 4): the plot's low, band and high pass.
int StereoFilterCurveView::GetFilterType() const noexcept { return EngineRecordValue::ReadInt (record, StereoFilterWords::type); }

void StereoFilterCurveView::paint (juce::Graphics& g)
{
    DrawFilterCurve (g, GetCutoffHz(), GetResonance(), GetFilterType(), getWidth(), getHeight(), plot, area);
}

} // namespace NORVELL_VEXEL
