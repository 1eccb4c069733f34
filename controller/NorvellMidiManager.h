#pragma once

#include "NorvellMidiManagerListener.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace juce
{
class LookAndFeel;
}

#include <atomic>
#include <map>
#include <set>

namespace NORVELL_VEXEL
{
class AudioProcessorInterface;

/** The MIDI learn mapping of one plug-in instance: control changes of the
    plug-in's MIDI input mapped to parameters, notes mapped to pad targets
    (3040 to 3055), the learn requests that wait for the next controller or
    note, a channel filter, the tempo of a clock on that input and the
    listeners that follow it all. Kept in "midi.prefs".

    The audio thread reads the maps for every message while the message thread
    edits them, so the maps are double-buffered: an edit copies the published
    half into the other half, changes it and publishes it; a reader marks
    itself busy while it reads one half. An edit waits (1 ms steps) only for a
    reader that is on the half about to be edited.

    The channel, controller and note choosers are popup menus of the
    program's dialog service. */
class NorvellMidiManager
{
public:
    static constexpr int noteTargetCount = 16;
    static constexpr int maxMidiNumber = 127;
    static constexpr int noLearn = -1;
    static constexpr int firstDefaultPadNote = 36;
    static constexpr const char* rootTag = "NorvellMidiMapping";
    /** A mapping file larger than this is refused. */
    static constexpr int64_t maxFileBytes = 1 << 20;

    /** The maps as one reader sees them. */
    struct Tables
    {
        std::multimap<int, int> controllers; // controller number -> parameter id
        std::multimap<int, int> notes;       // note number -> target id
        int pendingControllerLearn = noLearn;
        int pendingNoteLearn = noLearn;
    };

    /** A reader's view of the published half, held busy while it lives. */
    class Reader
    {
    public:
        explicit Reader (const NorvellMidiManager& manager) noexcept;
        ~Reader();
        const Tables& operator*() const noexcept { return *tables; }
        const Tables* operator->() const noexcept { return tables; }

    private:
        const NorvellMidiManager& owner;
        const Tables* tables;
    };

    NorvellMidiManager();
    ~NorvellMidiManager();

    NorvellMidiManager (const NorvellMidiManager&) = delete;
    NorvellMidiManager& operator= (const NorvellMidiManager&) = delete;

    void SetChannel (int channel) noexcept;
    int GetChannel() const noexcept { return channel.load(); }

    // Choosers (message thread): popup menus; dismissing one changes nothing.
    /** "All" and "1" to "16", the current one ticked; returns the channel. */
    int ChooseChannel (juce::LookAndFeel* lookAndFeel = nullptr);
    /** "none" and "0" to "127": maps the parameter to the chosen controller
        or unmaps it, and tells the learned-controller listeners (-1 for none). */
    void ChooseController (int parameterId, juce::LookAndFeel* lookAndFeel = nullptr);
    /** The same for the note of a pad target. */
    void ChooseNote (int targetId, juce::LookAndFeel* lookAndFeel = nullptr);

    void AddNoteListener (NorvellMidiManagerListener* listener, int note);
    void RemoveNoteListener (NorvellMidiManagerListener* listener, int note);
    void AddLearnedControllerListener (NorvellMidiManagerListener* listener) { learnedControllerListeners.insert (listener); }
    void RemoveLearnedControllerListener (NorvellMidiManagerListener* listener) { learnedControllerListeners.erase (listener); }
    void AddLearnedNoteListener (NorvellMidiManagerListener* listener) { learnedNoteListeners.insert (listener); }
    void RemoveLearnedNoteListener (NorvellMidiManagerListener* listener) { learnedNoteListeners.erase (listener); }
    void AddControllerParameterListener (NorvellMidiManagerListener* listener) { parameterListeners.insert (listener); }
    void RemoveControllerParameterListener (NorvellMidiManagerListener* listener) { parameterListeners.erase (listener); }
    void AddPitchListener (NorvellMidiManagerListener* listener) { pitchListeners.insert (listener); }
    void RemovePitchListener (NorvellMidiManagerListener* listener) { pitchListeners.erase (listener); }
    void AddActivityListener (NorvellMidiManagerListener* listener) { activityListeners.insert (listener); }
    void RemoveActivityListener (NorvellMidiManagerListener* listener) { activityListeners.erase (listener); }

    // Message thread: learning and editing the maps.
    void StartControllerLearn (int parameterId);
    void CancelControllerLearn();
    void StartNoteLearn (int targetId);
    void CancelNoteLearn();
    void MapControllerToParameter (int controller, int parameterId);
    void UnmapParameter (int parameterId);
    int FindController (int parameterId) const;
    void MapNoteToTarget (int note, int targetId);
    void UnmapTarget (int targetId);
    int FindNote (int targetId) const;
    /** The map a fresh installation starts with: notes 36 to 51 play pads 1
        to 16 on any channel, so host MIDI plays the kit before anything is learned. */
    void MapDefaultPadNotes();
    void LearnController (int controller);
    void LearnNote (int note);

    /** A message of the plug-in's MIDI input as the GUI side sees it. */
    void HandleMidiMessage (const juce::MidiMessage& message, double nowMs);
    void HandleMidiMessage (const juce::MidiMessage& message);
    void NotifyControllerParameterListeners (int parameterId, float value);
    void NotifyActivity();
    double GetExternalTempo() const noexcept { return externalTempo; }

    // Audio thread.
    /** value / 127 to every parameter mapped to the controller. */
    void ApplyControllerValue (AudioProcessorInterface& processor, int controller, int value) const;
    /** The note to every target mapped to its number, as a control event of source 3. */
    void ApplyNote (AudioProcessorInterface& processor, const juce::MidiMessage& message, int a, int b) const;
    /** The pending learn targets, read the way every reader reads the tables. */
    int GetPendingControllerLearn() const noexcept;
    int GetPendingNoteLearn() const noexcept;

    // Files (message thread).
    /** False, with the maps unchanged and `error` (when given) saying why,
        for a file that is missing, not a regular file, too large, not UTF-8,
        not XML or whose root is not "NorvellMidiMapping". The file is read
        only when it is a regular file, never by an open that can wait. */
    bool ReadMapping (const juce::File& file, juce::String* error = nullptr);
    /** ReadMapping of a file's bytes. */
    bool ReadMappingData (const void* data, size_t size, juce::String* error = nullptr);
    /** Writes a new file and renames it over the old; false, with the old file
        left as it was, when any step fails. */
    bool WriteMapping (const juce::File& file) const;
    /** The document text WriteMapping writes. */
    juce::String CreateMappingText() const;

private:
    friend class Reader;

    template <typename Edit>
    void EditTables (Edit&& edit);
    const Tables& Published() const noexcept { return halves[1 - editedHalf.load()]; }

    std::atomic<int> channel { 0 };
    std::multimap<int, NorvellMidiManagerListener*> noteListeners;
    std::set<NorvellMidiManagerListener*> parameterListeners, learnedControllerListeners, learnedNoteListeners,
        pitchListeners, activityListeners;

    int clockCount = 0;
    double externalTempo = 0.0;
    double quarterTimes[3] {};

    Tables halves[2];
    std::atomic<int> editedHalf { 1 };
    mutable std::atomic<int> readerHalf { 1 };
    mutable std::atomic<int> readerBusy { 0 };
};

} // namespace NORVELL_VEXEL
