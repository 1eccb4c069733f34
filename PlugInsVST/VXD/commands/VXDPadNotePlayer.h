#pragma once

namespace NORVELL_VEXEL
{
class VXDDrumMachineCommands;
struct VXDUIEventParts;

/** The pads and notes the editor plays (pads and tracks 0 to 15): a pad's
    note on and off at the pad velocity, its pressure, the note a previewed
    or a just loaded instrument plays, and the timers that end them. Message
    thread. */
class VXDPadNotePlayer
{
public:
    static constexpr int defaultPadVelocity = 64;
    static constexpr int previewNoteMs = 50;
    static constexpr int padNoteMs = 10;

    VXDPadNotePlayer (VXDUIEventParts& instanceParts, VXDDrumMachineCommands& drumCommands) noexcept
        : parts (instanceParts), commands (drumCommands)
    {
    }

    /** 64, or the custom velocity when it is on. */
    int GetPadVelocity();
    /** Note on now, note off 10 ms later. */
    bool PlayPadNote (int pad);
    bool PadNoteOn (int pad);
    bool SendPadPressure (int pad, int pressure);
    /** Plays (50 ms) or ends the selected track's note; sources 2 and 3 take their velocity from the settings. */
    void PreviewInstrumentNote (bool on, int source, int velocity);
    /** The loaded track plays a short note at the preview velocity. */
    void PreviewLoadedInstrument (int track);

    // What the two timers end.
    void EndPreviewNote();
    void EndPadNote();

private:
    float GetParameter (int id) const;
    int SelectedTrack() const;

    VXDUIEventParts& parts;
    VXDDrumMachineCommands& commands;
    int previewTrack = -1;
    int padNoteOff = -1;
    /** What the running preview note's end sends (a previewed note 1, a loaded instrument's 0). */
    int previewReleaseValue = 1;
};

} // namespace NORVELL_VEXEL
