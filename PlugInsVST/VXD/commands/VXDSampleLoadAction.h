#pragma once

#include "VXDUndoableAction.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The load of a sample into a velocity layer of a track, or the layer's
    unload: its first perform is the load itself. Undo puts back what the
    layer held (a missing old file is said in an "Error" box and the current
    sample stays; a layer that was empty is emptied again). */
class VXDSampleLoadAction : public VXDUndoableAction
{
public:
    struct Request
    {
        int track = 0;       // 0 to 15
        int layer = 0;       // 0 to 5
        bool resetType = false;
        bool loadSample = true;
        juce::File file;     // none, or no such file: unload
    };
    static constexpr int loadType = 3;

    VXDSampleLoadAction (VXDUIEventManager& eventManager, const Request& request);

    bool perform() override;
    bool undo() override;
    juce::String GetName() const override;
    int GetTrack() const override { return track; }
    /** The controller shows it and the open editor shows the track's preset again. */
    void ShowStatus (const juce::String& text, bool stepEdit) override;

    const juce::File& GetOldFile() const noexcept { return oldFile; }

private:
    bool Load (const juce::File& file);

    juce::File newFile;
    juce::File oldFile;
    uint8_t track, layer;
    bool resetType, loadSample;
    bool performed = false;
};

} // namespace NORVELL_VEXEL
