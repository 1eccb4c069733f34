/*
 * Pictures a filter module by reading its settings from the engine record on each paint and
 * passing them to DrawFilterCurve. The plot and path are members, reused from one paint to the
 * next.
 */
#include "FilterCurveView.h"

#include "DrawFilterCurve.h"
#include "EngineRecordValue.h"

#include "VXD/modules/filters/FilterCutoffLaws.h"
#include "VXD/modules/filters/FilterWords.h"

namespace NORVELL_VEXEL
{
FilterCurveView::FilterCurveView (ModuleInstance* engineRecord) : record (engineRecord) { setOpaque (true); }

float FilterCurveView::GetCutoffHz() const noexcept
{
    // The cutoff word is not in hertz; the cutoff law converts it according to the filter's model
    // and type.
    return FilterCutoffLaws::FilterCutoff (EngineRecordValue::ReadInt (record, FilterWords::model), GetFilterType(),
                                           EngineRecordValue::Read (record, FilterWords::cutoff, 0.5f));
}

float FilterCurveView::GetResonance() const noexcept { return EngineRecordValue::Read (record, FilterWords::resonance); }
int FilterCurveView::GetFilterType() const noexcept { return EngineRecordValue::ReadInt (record, FilterWords::type); }

void FilterCurveView::paint (juce::Graphics& g)
{
    DrawFilterCurve (g, GetCutoffHz(), GetResonance(), GetFilterType(), getWidth(), getHeight(), plot, area);
}

} // namespace NORVELL_VEXEL
