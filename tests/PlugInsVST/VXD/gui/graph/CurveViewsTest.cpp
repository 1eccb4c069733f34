/*
 * Checks the geometry behind the filter, envelope and spring drawings, and then the views that
 * paint them. The plot and plan classes are computed directly from plain numbers, so pixel
 * positions can be compared without a window. The views instead read their values from an engine
 * record, which TestRecord supplies and the tests fill word by word before taking a snapshot.
 * Running through these tests is the demand that NaN and infinite values in a record or an
 * argument never reach a pixel coordinate.
 */
#include "VXD/gui/graph/EnveleoppeCurveView.h"
#include "VXD/gui/graph/EnvelopeCurvePlan.h"
#include "VXD/gui/graph/FilterCurvePlot.h"
#include "VXD/gui/graph/FilterCurveView.h"
#include "VXD/gui/graph/SpringMassView.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/voice/EnvelopeWords.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace NORVELL_VEXEL;

namespace
{
/** An engine record whose DSP words a test writes. */
struct TestRecord
{
    // The header points into this object's own storage, so a TestRecord must not be copied: the
    // copy's header would still point at the original's words. The capacity is given in bytes.
    TestRecord()
    {
        storage.header.dspValues = storage.dsp;
        storage.header.dspCapacity = sizeof (storage.dsp);
    }
    // A record word is an untyped 32-bit value, and memcpy stores the float's bits unchanged
    // without breaking the aliasing rules.
    void SetFloat (int word, float v) { std::memcpy (storage.header.GetRecordWord (word), &v, 4); }
    void SetInt (int word, int v) { *storage.header.GetRecordWord (word) = (uint32_t) v; }
    ModuleInstance* Get() { return &storage.header; }
    ModuleInstanceStorage<256> storage;
};

constexpr float inf = std::numeric_limits<float>::infinity();
const float notANumber = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST (FilterCurvePlot, LaysOutColumnsAxesAndRaisesLowResonance)
{
    FilterCurvePlot plot;
    // The margins take 30 pixels of the width and 15 of the height: 380 leaves 350 and 180 puts
    // the baseline at 165. A decade is 350 / 4 = 87 whole pixels, so the fourth line falls at 348.
    plot.Compute (1000.0f, 0.1f, 0, 380, 180);
    EXPECT_EQ (plot.GetPlotWidth(), 350);
    EXPECT_EQ (plot.GetBaseline(), 165);
    EXPECT_EQ (plot.GetDecadeX (1), 87);
    EXPECT_EQ (plot.GetDecadeX (4), 348);
    // Resonance is raised to at least 0.8 for drawing. NaN must end there too, although it fails
    // every ordinary comparison.
    EXPECT_EQ (FilterCurvePlot::PlotResonance (0.1f), 0.8f);
    EXPECT_EQ (FilterCurvePlot::PlotResonance (notANumber), 0.8f);
    EXPECT_EQ (FilterCurvePlot::PlotResonance (2.0f), 2.0f);
    ASSERT_GT (plot.GetPointCount(), 0);
    EXPECT_EQ (plot.GetAreaStartX(), 5);

    // A plot asked for 0.1 must match one asked for 0.8 point by point, which shows that Compute
    // applies the lower limit itself.
    FilterCurvePlot same;
    same.Compute (1000.0f, 0.8f, 0, 380, 180);
    ASSERT_EQ (same.GetPointCount(), plot.GetPointCount());
    for (int i = 0; i < plot.GetPointCount(); ++i)
        EXPECT_EQ (same.GetPoint (i).y, plot.GetPoint (i).y);
}

TEST (FilterCurvePlot, EachTypeHasItsShapeAndUnknownTypesNone)
{
    struct Case
    {
        int type;
        bool lowEndHigh; // the low end of the plot lies above (louder than) the high end
        bool curve;
    };
    const Case cases[] = { { 0, true, true }, { 1, true, true }, { 2, false, true }, { 3, false, true }, { 4, false, true },
                           { 5, false, true }, { 6, false, true }, { 7, true, true }, { 8, false, false }, { -1, false, false } };
    for (const auto& c : cases)
    {
        FilterCurvePlot plot;
        plot.Compute (1000.0f, 1.0f, c.type, 380, 180);
        SCOPED_TRACE (c.type);
        if (! c.curve)
        {
            // An unknown type must give no points at all, rather than a flat line or the shape of
            // another type.
            EXPECT_EQ (plot.GetPointCount(), 0);
            continue;
        }
        ASSERT_GT (plot.GetPointCount(), 1);
        const auto first = plot.GetPoint (0), last = plot.GetPoint (plot.GetPointCount() - 1);
        if (FilterCurvePlot::IsLowPass (c.type))
        {
            // Pixel rows grow downwards, so the louder end has the smaller y. A low-pass therefore
            // starts above where it ends, and a high-pass the other way round.
            EXPECT_LT (first.y, last.y);
        }
        if (FilterCurvePlot::IsHighPass (c.type))
        {
            EXPECT_GT (first.y, last.y);
            // The filled area of a high-pass is anchored at the right edge, 350 + 5 = 355, while
            // the low-pass in the test above starts at 5.
            EXPECT_EQ (plot.GetAreaStartX(), plot.GetPlotWidth() + 5);
        }
        for (int i = 0; i < plot.GetPointCount(); ++i)
        {
            EXPECT_GE (plot.GetPoint (i).y, 0);
            EXPECT_LT (plot.GetPoint (i).y, plot.GetBaseline());
        }
    }
}

TEST (FilterCurvePlot, NonFiniteInputsNeverBecomePixels)
{
    // Converting a NaN or infinite float to int is undefined in C++, so such values have to be
    // caught before the points are made. A combination may yield no points, but those it yields
    // must lie inside the plot.
    for (float cutoff : { inf, -inf, notANumber, 0.0f, -5.0f })
        for (float resonance : { inf, notANumber, 0.0f })
            for (int type = 0; type < 8; ++type)
            {
                FilterCurvePlot plot;
                plot.Compute (cutoff, resonance, type, 380, 180);
                for (int i = 0; i < plot.GetPointCount(); ++i)
                {
                    EXPECT_GE (plot.GetPoint (i).y, 0);
                    EXPECT_LT (plot.GetPoint (i).y, plot.GetBaseline());
                }
            }
    // At its centre frequency the notch lets nothing through, so the level is not finite even for
    // ordinary inputs. Compute must cope with that as well as with bad arguments.
    EXPECT_FALSE (std::isfinite (FilterCurvePlot::Level (7, 1000.0, 1000.0, 1.0))); // the notch's zero
}

TEST (EnvelopeCurvePlan, PicksTheScaleThatHoldsTheEnvelope)
{
    struct Case
    {
        float delay, attack, decay, release;
        int scale;
        const char* unit;
        int firstTick, lastTick;
    };
    // In the first row 10 + 90 = 100 ms fits the 250 ms scale, whose ticks are 25 ms apart. The
    // last two rows use seconds, cut to whole numbers: a tenth of 31250 ms is 3.125 s, shown as 3.
    // A total of 100000 ms is beyond that scale and still stays on it.
    const Case cases[] = { { 0, 10, 0, 90, 250, "(ms)", 25, 250 },
                           { 5, 1, 0, 3, 10, "(ms)", 1, 10 },
                           { 0, 10000, 0, 10000, 31250, "(s)", 3, 31 },
                           { 0, 100000, 0, 0, 31250, "(s)", 3, 31 } };
    for (const auto& c : cases)
    {
        EnvelopeCurvePlan::Times t;
        t.delay = c.delay;
        t.attack = c.attack;
        t.decay = c.decay;
        t.release = c.release;
        const int scale = EnvelopeCurvePlan::ScaleFor (EnvelopeCurvePlan::TotalTime (t));
        EXPECT_EQ (scale, c.scale);
        EXPECT_EQ (EnvelopeCurvePlan::UnitText (scale), c.unit);
        EXPECT_EQ (EnvelopeCurvePlan::TickValue (scale, 1), c.firstTick);
        EXPECT_EQ (EnvelopeCurvePlan::TickValue (scale, 10), c.lastTick);
    }
}

TEST (EnvelopeCurvePlan, SegmentEndsFollowTheTimesAndIgnoreNonFiniteOnes)
{
    EnvelopeCurvePlan::Times t;
    t.delay = 25;
    t.attack = 50;
    t.preDecayTime = 25;
    t.preDecayLevel = 0.5f;
    t.sustain = 0.2f;
    t.decay = 50;
    t.release = 50;
    EnvelopeCurvePlan plan;
    plan.Compute (t, 275, 150); // plot width 250 over the 250 ms scale: one pixel a millisecond
    EXPECT_EQ (plan.GetScale(), 250);
    // The pre-decay level is a fraction of the way from sustain up to the peak: 0.2 + 0.5 * (1 -
    // 0.2) = 0.6.
    EXPECT_FLOAT_EQ (plan.GetPreDecayTarget(), 0.6f);
    // The plot begins at x = 5 and each segment adds its own time: 5 + 25 = 30, then 80, 105 and
    // 155.
    EXPECT_EQ (plan.GetEnd (0), 30);
    EXPECT_EQ (plan.GetEnd (1), 80);
    EXPECT_EQ (plan.GetEnd (2), 105);
    EXPECT_EQ (plan.GetEnd (3), 155);
    EXPECT_EQ (plan.GetEnd (4), 205);

    t.attack = notANumber;
    t.release = inf;
    t.decay = -inf;
    plan.Compute (t, 275, 150);
    // The exact positions do not matter here, only that each end stays within a drawable range.
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_GE (plan.GetEnd (k), 5);
        EXPECT_LE (plan.GetEnd (k), 400);
    }
    EXPECT_GT (plan.SegmentLength (10.0f, 0.0f), 0.0f);
}

TEST (CurveViews, PaintRecordsWithNonFiniteValuesWithoutHarm)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    TestRecord record;
    // The three kinds of non-finite value alternate from word to word, so each view meets a
    // mixture of them whichever words it reads.
    for (int word = 6; word < 40; ++word)
        record.SetFloat (word, word % 3 == 0 ? notANumber : (word % 3 == 1 ? inf : -inf));
    FilterCurveView filter (record.Get());
    EnveleoppeCurveView envelope (record.Get());
    SpringMassView spring (record.Get());
    for (juce::Component* view : { (juce::Component*) &filter, (juce::Component*) &envelope, (juce::Component*) &spring })
    {
        view->setSize (500, 200);
        // The snapshot runs the paint code at once and without a window. Reaching the width check
        // shows that painting came through.
        const juce::Image shot = view->createComponentSnapshot (view->getLocalBounds());
        EXPECT_EQ (shot.getWidth(), 500);
    }
}

TEST (CurveViews, EnvelopeAreaIsFilledUnderItsCurve)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    TestRecord record;
    namespace W = EnvelopeWords;
    record.SetFloat (W::attackTime, 50);
    record.SetFloat (W::decayTime, 50);
    record.SetFloat (W::releaseTime, 100);
    record.SetFloat (W::sustainLevel, 0.5f);
    record.SetFloat (W::preDecayLevel, 1.0f);
    for (int word : { W::attackCurve, W::decayCurve, W::releaseCurve })
        record.SetFloat (word, 1.0f);
    EnveleoppeCurveView view (record.Get());
    view.setSize (275, 150);
    const juce::Image shot = view.createComponentSnapshot (view.getLocalBounds());
    EXPECT_EQ (view.GetPlan().GetScale(), 250);
    // Under the sustained part (between the decay's end and the release) the area is filled; above it white.
    const int x = view.GetPlan().GetEnd (3) + 5;
    EXPECT_EQ (shot.getPixelAt (x, 120), juce::Colour (127, 255, 212));
    EXPECT_EQ (shot.getPixelAt (x, 20), juce::Colours::white);
}

TEST (SpringMassView, StretchAndMassStayFinite)
{
    EXPECT_FLOAT_EQ (SpringMassView::SpringStretch (1.0f, 1.0e5f), 1.0f);
    EXPECT_FLOAT_EQ (SpringMassView::SpringStretch (10.0f, 1.0e5f), 0.8f);
    // A stiffness of zero and a NaN both fall back to a stretch of 1, and a negative or infinite
    // mass gives a side of 0, so nothing undrawable reaches the view.
    EXPECT_FLOAT_EQ (SpringMassView::SpringStretch (0.0f, 1.0e5f), 1.0f);
    EXPECT_FLOAT_EQ (SpringMassView::SpringStretch (notANumber, 1.0f), 1.0f);
    EXPECT_NEAR (SpringMassView::MassSide (1.0f, 1.0f), 15.0f, 1e-4f);
    EXPECT_EQ (SpringMassView::MassSide (-1.0f, 1.0f), 0.0f);
    EXPECT_EQ (SpringMassView::MassSide (inf, 1.0f), 0.0f);
}
