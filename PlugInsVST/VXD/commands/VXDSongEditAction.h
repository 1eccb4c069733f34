#pragma once

#include "VXDUndoableAction.h"

#include <cstdint>
#include <vector>

namespace NORVELL_VEXEL
{
class VXDPatternRecallInfoReader;

/** A run of song chain entries deleted, pasted or inserted at a position.
    Delete and insert undo each other, and paste swaps the run with what it
    covered. Every edit stays inside the chain's 64 entries: a delete takes
    at most what lies behind the position, a paste writes only what fits, and
    the entries an insert pushes off the end come back with its undo. A
    negative position refuses every variant. */
class VXDSongEditAction : public VXDUndoableAction
{
public:
    enum Kind : uint8_t
    {
        deleteRun = 0,
        pasteRun = 1,
        insertRun = 2
    };

    VXDSongEditAction (VXDPatternRecallInfoReader& reader, VXDUIEventManager& eventManager, int kind, int position,
                       std::vector<int32_t> entries);

    bool perform() override;
    bool undo() override;
    juce::String GetName() const override;
    /** The text on the controller's screen; the open editor re-reads the song chain. */
    void ShowStatus (const juce::String& text, bool stepEdit) override;

    const std::vector<int32_t>& GetEntries() const noexcept { return entries; }

private:
    /** Takes `count` entries out at `at` (as many as lie behind it), then puts
        back what an insert pushed off; the entries taken out. */
    std::vector<int32_t> Delete (int at, int count);
    /** Puts the run in at `at` (at most at the chain's end, as much as fits);
        how many went in. */
    int Insert (int at, const std::vector<int32_t>& run);
    int Paste();
    bool Finish();

    uint8_t kind;
    std::vector<int32_t> entries;
    int position;
    VXDPatternRecallInfoReader& reader;
    /** What the last insert pushed past entry 63, for the delete that undoes it. */
    std::vector<int32_t> pushedOff;
    /** Where the last insert put its run, and how much of it. */
    int insertedAt = 0;
    int insertedCount = 0;
};

} // namespace NORVELL_VEXEL
