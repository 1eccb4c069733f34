/*
 * Decides what a drag hands out without starting an export or a render itself. ModeOf turns the
 * parameter into a mode, and Bank or Pattern turns that mode and the render cache into a plan. A
 * plan starts with the action nothing and gets another one only once its indices, mode and files
 * allow it.
 */
#include "DragOutPlanner.h"

#include "RenderFileNames.h"

#include <cmath>

namespace NORVELL_VEXEL
{
DragOutPlanner::Mode DragOutPlanner::ModeOf (float parameterValue) noexcept
{
    // Converting NaN or infinity to int is undefined in C++, so they are turned away first.
    if (! std::isfinite (parameterValue))
        return Mode::none;
    // The cast cuts towards zero: 1.9 becomes 1 (MIDI) and -0.5 becomes 0 (audio).
    const int whole = (int) parameterValue;
    return whole == 1 ? Mode::midiFiles : whole == 0 ? Mode::audioFile : Mode::none;
}

DragOutPlanner::Plan DragOutPlanner::Bank (Mode mode, int bank, const AudioRenderTracker& renders)
{
    Plan plan;
    if (bank < 0)
        return plan;
    if (mode == Mode::midiFiles)
    {
        plan.action = Action::exportMidi;
        for (int i = 0; i < AudioRenderTracker::patternsPerBank; ++i)
            plan.midiPatterns.emplace_back (bank, i);
    }
    else if (mode == Mode::audioFile)
    {
        plan.cachedFile = renders.GetRenderedBank (bank);
        // A bank with no cached render keeps the action nothing; no render is planned for it.
        if (plan.cachedFile.isNotEmpty())
            plan.action = Action::dragCached;
    }
    return plan;
}

DragOutPlanner::Plan DragOutPlanner::Pattern (Mode mode, int editBank, int pattern, bool hasProject, bool patternChanged,
                                              const AudioRenderTracker& renders, const juce::File& exportFolder,
                                              const juce::String& projectName)
{
    Plan plan;
    if (editBank < 0 || pattern < 0)
        return plan;
    if (mode == Mode::midiFiles)
    {
        plan.action = Action::exportMidi;
        plan.midiPatterns.emplace_back (editBank, pattern);
        return plan;
    }
    // The project matters only for audio, as MIDI plans have already returned.
    if (mode != Mode::audioFile || ! hasProject)
        return plan;
    const int key = AudioRenderTracker::Key (editBank, pattern);
    if (! renders.NeedsPatternRender (key, patternChanged))
    {
        plan.action = Action::dragCached;
        plan.cachedFile = renders.GetRenderedPattern (key);
        return plan;
    }
    plan.renderFile = RenderFileNames::ForPattern (exportFolder, projectName, editBank, pattern);
    if (plan.renderFile != juce::File())
        plan.action = Action::renderAndDrag;
    return plan;
}

} // namespace NORVELL_VEXEL
