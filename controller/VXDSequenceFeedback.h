#pragma once

namespace NORVELL_VEXEL
{
class VXDPanelLights;

/** What the pattern, bank, step and transport lights show of a parameter
    change: the current and queued pattern and bank, the playhead, the step
    page, the length view, the song and its position, loop, accent and
    record, the held steps and the ids after which every light is refreshed. */
class VXDSequenceFeedback
{
public:
    static constexpr int stepRefreshDelayBlocks = 100;

    explicit VXDSequenceFeedback (VXDPanelLights& panelLights) noexcept : lights (panelLights) {}

    /** True when the id is one of the sequence's. */
    bool Handle (int id, float value);

private:
    void NextBankChanged (int bank, bool on);
    void NextPatternChanged (int pattern, bool on);
    void PlayPositionChanged (int step);
    void StepPageChanged (int page);
    void StepEditChanged (bool on);
    void SongPositionChanged (int position);

    VXDPanelLights& lights;
};

} // namespace NORVELL_VEXEL
