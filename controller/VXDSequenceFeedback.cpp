/*
 * Turns changes of the sequencer's parameters into changes of the panel lights. Handle picks a
 * table entry by parameter id, and the entry pushes a light at once, writes the shared shadow, or
 * asks for a later refresh of the step lights or of every light. Between calls the shadow keeps
 * the queued bank, pattern and song position, where -1 means that nothing is queued.
 */
#include "VXDSequenceFeedback.h"

#include "VXDFeedbackRoute.h"
#include "VXDLightCodes.h"
#include "VXDPanelLights.h"

#include "VXD/parameters/ParameterId.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
namespace L = LightCodes;
} // namespace

bool VXDSequenceFeedback::Handle (int id, float value)
{
    using Route = VXDFeedbackRoute<VXDSequenceFeedback>;
    // Static, so the table's lambdas can use it without a capture.
    static constexpr auto lightAndSteps = [] (VXDSequenceFeedback& f, int light, float v) {
        f.lights.PushLed (light, v != 0.0f);
        f.lights.RequestLedRefresh();
    };
    // heldSteps delays the step lights: it stores a countdown of 100 where RequestLedRefresh
    // stores 1, and whichever is written last counts.
    static constexpr Route routes[] = {
        { P::trackVelocity, P::trackCount, [] (VXDSequenceFeedback& f, int, float) { f.lights.RequestLedRefresh(); } },
        { P::loopMode, 1, [] (VXDSequenceFeedback& f, int, float v) { lightAndSteps (f, L::loop, v); } },
        { P::currentBank, 1, [] (VXDSequenceFeedback& f, int, float) { f.lights.Shadow().queuedBank.store (-1); } },
        { P::currentPattern, 1,
          [] (VXDSequenceFeedback& f, int, float) {
              f.lights.Shadow().queuedPattern.store (-1);
              f.lights.Shadow().patternBankRefresh.store (true);
              f.lights.RequestLedRefresh();
          } },
        { P::nextBankSelection, 1, [] (VXDSequenceFeedback& f, int, float v) { f.NextBankChanged (FeedbackInteger (v), v != 0.0f); } },
        { P::nextPatternSelection, 1,
          [] (VXDSequenceFeedback& f, int, float v) { f.NextPatternChanged (FeedbackInteger (v), v != 0.0f); } },
        { P::playPosition, 1, [] (VXDSequenceFeedback& f, int, float v) { f.PlayPositionChanged (FeedbackInteger (v)); } },
        { P::accentMode, 1, [] (VXDSequenceFeedback& f, int, float v) { lightAndSteps (f, L::accent, v); } },
        { P::shownStepPage, 1, [] (VXDSequenceFeedback& f, int, float v) { f.StepPageChanged (FeedbackInteger (v)); } },
        { P::stepEdit, 1, [] (VXDSequenceFeedback& f, int, float v) { f.StepEditChanged (v != 0.0f); } },
        { P::songMode, 1,
          [] (VXDSequenceFeedback& f, int, float v) {
              // Stored before the refresh is requested, so that the refresh finds the new mode.
              f.lights.Shadow().songMode.store (v != 0.0f);
              lightAndSteps (f, L::song, v);
          } },
        { P::songPosition, 1, [] (VXDSequenceFeedback& f, int, float v) { f.SongPositionChanged (FeedbackInteger (v)); } },
        { P::record, 1, [] (VXDSequenceFeedback& f, int, float v) { f.lights.PushLed (L::recordButton, v != 0.0f); } },
        { P::play, 1, [] (VXDSequenceFeedback& f, int, float) { f.lights.RequestFullRefresh(); } },
        { P::playPauseButton, 1, [] (VXDSequenceFeedback& f, int, float) { f.lights.RequestFullRefresh(); } },
        { P::stopButton, 1, [] (VXDSequenceFeedback& f, int, float) { f.lights.RequestFullRefresh(); } },
        { P::erase, 1, [] (VXDSequenceFeedback& f, int, float) { f.lights.RequestFullRefresh(); } },
        { P::stepKeyMode, 1, [] (VXDSequenceFeedback& f, int, float) { f.lights.RequestFullRefresh(); } },
        { P::heldSteps, 1, [] (VXDSequenceFeedback& f, int, float) { f.lights.Shadow().stepCountdown.store (stepRefreshDelayBlocks); } },
    };
    return Route::Dispatch (routes, *this, id, value);
}

void VXDSequenceFeedback::NextBankChanged (int bank, bool on)
{
    VXDLightShadow& shadow = lights.Shadow();
    if (shadow.copyMode.load() != 0)
        return;
    // Read before the new bank is stored: with 3 queued and 5 chosen, light firstBank + 3 goes
    // out, then 5 is queued.
    const int queued = shadow.queuedBank.load();
    if (queued > 0 && on)
        lights.PushLed (L::firstBank + queued, false);
    // Choosing the bank that is already current empties the queue: with bank 2 current, 2 stores
    // -1 and 5 stores 5.
    shadow.queuedBank.store (bank == lights.GetInt (P::currentBank) ? -1 : bank);
}

// Takes the steps of NextBankChanged for patterns: nothing changes in copy mode, and choosing the
// current pattern stores -1.
void VXDSequenceFeedback::NextPatternChanged (int pattern, bool on)
{
    VXDLightShadow& shadow = lights.Shadow();
    if (shadow.copyMode.load() != 0)
        return;
    const int queued = shadow.queuedPattern.load();
    if (queued > 0 && on)
        lights.PushLed (L::firstPattern + queued, false);
    const bool current = pattern == lights.GetInt (P::currentPattern) || shadow.queuedBank.load() == lights.GetInt (P::currentBank);
    shadow.queuedPattern.store (current ? -1 : pattern);
}

void VXDSequenceFeedback::PlayPositionChanged (int step)
{
    // The playhead is held only when both conditions are true; tune mode with another controller
    // state still moves it.
    if (! (lights.Get (P::tuneMode) != 0.0f && lights.GetInt (P::controllerState) == 3))
        lights.MovePlayhead (step);
}

void VXDSequenceFeedback::StepPageChanged (int page)
{
    VXDLightShadow& shadow = lights.Shadow();
    // Clamped first, so that exactly one of the four page lights is on: page 7 is stored as 3 and
    // lights the last.
    shadow.stepPage.store (std::clamp (page, 0, 3));
    for (int i = 0; i < 4; ++i)
        lights.PanelLight (L::firstStepPage + i, i == shadow.stepPage.load(), true, true);
    lights.RequestLedRefresh();
}

void VXDSequenceFeedback::StepEditChanged (bool on)
{
    lights.PanelLight (L::pair[0], on, true, true);
    lights.PanelLight (L::pair[1], on, true, true);
    lights.Shadow().lengthView.store (on);
    lights.RequestLedRefresh();
}

void VXDSequenceFeedback::SongPositionChanged (int position)
{
    VXDLightShadow& shadow = lights.Shadow();
    // While playing, the shown position runs one change behind: with 4 queued, the arrival of 5
    // shows 4 and queues 5. While stopped, a new position is shown at once.
    if (lights.Get (P::play) != 0.0f)
    {
        // The -1 left by the stopped branch fails this test, so the first position after a start
        // is queued without changing the shown one.
        if (shadow.queuedSongPosition.load() >= 1)
            shadow.songPosition.store (shadow.queuedSongPosition.load());
        shadow.queuedSongPosition.store (position);
    }
    else
    {
        shadow.queuedSongPosition.store (-1);
        shadow.songPosition.store (position);
    }
}

} // namespace NORVELL_VEXEL
