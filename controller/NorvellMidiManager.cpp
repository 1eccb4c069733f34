/*
 * Keeps the controller and note maps in two copies, so that one thread can look them up while
 * another changes them, and connects them to menus, learning, incoming MIDI and an XML document.
 * Each change goes through EditTables, which rewrites the spare copy and then makes it the
 * published one. ApplyControllerValue and ApplyNote look a number up under a Reader and pass the
 * result to the processor, while HandleMidiMessage leaves the maps alone and serves the listeners
 * and the clock tempo. Listener sets, clock state and the unguarded look-ups through Published
 * have no locking, so they belong to the thread that makes the edits.
 */
#include "NorvellMidiManager.h"

#include "platform/dialogs/DialogService.h"

#include "VXD/parameters/AudioProcessorInterface.h"
#include "VXD/parameters/ParameterId.h"
#include "platform/folders/AtomicFileWriter.h"
#include "platform/folders/RegularFileInputStream.h"
#include "platform/folders/StrictXmlReader.h"

#include <cstdio>
#include <thread>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int midiLearnSource = 3;
constexpr int clocksPerQuarter = 24;

// Continues from the iterator that erase returns, because the erased one is no longer valid to
// advance.
template <typename Map, typename Predicate>
void EraseIf (Map& map, Predicate&& predicate)
{
    for (auto it = map.begin(); it != map.end();)
        it = predicate (*it) ? map.erase (it) : std::next (it);
}

ParameterSetFlags MappedControllerFlags() noexcept
{
    // GUI echo, engine, controller display, host notification and pattern recording.
    ParameterSetFlags flags;
    flags.gui = flags.kernel = flags.controller = flags.host = flags.record = true;
    return flags;
}
} // namespace

//==============================================================================
NorvellMidiManager::Reader::Reader (const NorvellMidiManager& manager) noexcept
    : owner (manager)
{
    // Busy is raised before a half is chosen. In the other order an edit could find no reader,
    // start overwriting a half, and have this reader settle on it meanwhile.
    owner.readerBusy.store (1);
    // The half read is published before it is used, and taken only once the
    // edit that was going on when it was chosen is still the one going on:
    // until then the editor may have seen an older choice and begun on it.
    int seen = owner.editedHalf.load();
    for (;;)
    {
        owner.readerHalf.store (seen);
        const int now = owner.editedHalf.load();
        if (now == seen)
            break;
        seen = now;
    }
    // readerHalf names the half left to the editor, so the one read here is the other: with seen
    // at 1, the reader uses halves[0].
    tables = &owner.halves[1 - seen];
}

NorvellMidiManager::Reader::~Reader()
{
    // Busy is a flag and not a count, so two Readers must not overlap: the first to end would
    // clear it for both.
    owner.readerBusy.store (0);
}

//==============================================================================
NorvellMidiManager::NorvellMidiManager() = default;
NorvellMidiManager::~NorvellMidiManager() = default;

// Runs one change as copy, edit, publish, and expects a single editing thread, since nothing here
// keeps two edits apart. Starting with editedHalf at 1, readers use halves[0]; the edit fills
// halves[1] and stores 0, after which new readers use halves[1]. The thread that holds a Reader
// must not edit: its first edit would pass, but the second would wait for that same Reader
// forever.
template <typename Edit>
void NorvellMidiManager::EditTables (Edit&& edit)
{
    const int edited = editedHalf.load();
    // Only a reader that began on the half about to be overwritten is waited for.
    while (readerBusy.load() != 0 && readerHalf.load() != edited)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    // The spare half is one edit behind the published one, so it is copied whole first; without
    // this the previous edit would be lost.
    halves[edited] = halves[1 - edited];
    edit (halves[edited]);
    // Published last, so a reader gets the tables either before the edit or after it, never
    // halfway through.
    editedHalf.store (1 - edited);
}

// 0 stands for all channels; values outside the range are clamped, so 17 becomes 16 and -3 becomes
// 0.
void NorvellMidiManager::SetChannel (int newChannel) noexcept
{
    channel.store (juce::jlimit (0, 16, newChannel));
}

// The same listener added twice for a note is called twice, unlike the other listener lists, which
// are sets.
void NorvellMidiManager::AddNoteListener (NorvellMidiManagerListener* listener, int note)
{
    noteListeners.emplace (note, listener);
}

void NorvellMidiManager::RemoveNoteListener (NorvellMidiManagerListener* listener, int note)
{
    auto [first, last] = noteListeners.equal_range (note);
    for (auto it = first; it != last; ++it)
        if (it->second == listener)
        {
            // Takes away one registration and leaves at once, because the loop's iterator is
            // invalid after the erase.
            noteListeners.erase (it);
            return;
        }
}

//==============================================================================
void NorvellMidiManager::StartControllerLearn (int parameterId)
{
    // The request lives in the tables, so it is published like a mapping; a second start replaces
    // the first.
    EditTables ([parameterId] (Tables& t) { t.pendingControllerLearn = parameterId; });
}

void NorvellMidiManager::CancelControllerLearn()
{
    EditTables ([] (Tables& t) { t.pendingControllerLearn = noLearn; });
}

void NorvellMidiManager::StartNoteLearn (int targetId)
{
    EditTables ([targetId] (Tables& t) { t.pendingNoteLearn = targetId; });
}

void NorvellMidiManager::CancelNoteLearn()
{
    EditTables ([] (Tables& t) { t.pendingNoteLearn = noLearn; });
}

// A controller drives one parameter: its earlier entry is dropped. The parameter's other
// controllers stay, so controllers 7 and 11 can both drive the same one.
void NorvellMidiManager::MapControllerToParameter (int controller, int parameterId)
{
    EditTables ([=] (Tables& t) {
        t.controllers.erase (controller);
        t.controllers.emplace (controller, parameterId);
    });
}

void NorvellMidiManager::UnmapParameter (int parameterId)
{
    EditTables ([=] (Tables& t) { EraseIf (t.controllers, [=] (const auto& e) { return e.second == parameterId; }); });
}

// The map is ordered by controller, so with several matches the lowest number is returned.
int NorvellMidiManager::FindController (int parameterId) const
{
    for (const auto& [controller, id] : Published().controllers)
        if (id == parameterId)
            return controller;
    return -1;
}

// The rule is the reverse of the one for controllers: a target has one note, while a note may play
// several targets.
void NorvellMidiManager::MapNoteToTarget (int note, int targetId)
{
    EditTables ([=] (Tables& t) {
        EraseIf (t.notes, [=] (const auto& e) { return e.second == targetId; });
        t.notes.emplace (note, targetId);
    });
}

void NorvellMidiManager::UnmapTarget (int targetId)
{
    EditTables ([=] (Tables& t) { EraseIf (t.notes, [=] (const auto& e) { return e.second == targetId; }); });
}

int NorvellMidiManager::FindNote (int targetId) const
{
    for (const auto& [note, id] : Published().notes)
        if (id == targetId)
            return note;
    return -1;
}

namespace
{
/** Item 1 is the first entry ("All" or "none"), items 2 on the numbers from 0 (or 1). */
int ShowNumberMenu (const juce::String& firstEntry, int firstNumber, int lastNumber, int ticked, juce::LookAndFeel* lookAndFeel)
{
    juce::PopupMenu menu;
    if (lookAndFeel != nullptr)
        menu.setLookAndFeel (lookAndFeel);
    // A current value below the first number ticks the first entry: channel 0 ticks "All", and -1
    // from a failed look-up ticks "none".
    menu.addItem (1, firstEntry, true, ticked < firstNumber);
    for (int number = firstNumber; number <= lastNumber; ++number)
        menu.addItem (2 + number - firstNumber, juce::String (number), true, number == ticked);
    return platform::DialogService::Get().ShowPopupMenu (menu, juce::PopupMenu::Options());
}
} // namespace

int NorvellMidiManager::ChooseChannel (juce::LookAndFeel* lookAndFeel)
{
    const int item = ShowNumberMenu ("All", 1, 16, GetChannel(), lookAndFeel);
    // Item 1 gives channel 0 and item 17 gives channel 16; any other result leaves the channel as
    // it was.
    if (item >= 1 && item <= 17)
        SetChannel (item - 1);
    return GetChannel();
}

void NorvellMidiManager::ChooseController (int parameterId, juce::LookAndFeel* lookAndFeel)
{
    const int item = ShowNumberMenu ("none", 0, maxMidiNumber, FindController (parameterId), lookAndFeel);
    if (item < 1 || item > 2 + maxMidiNumber)
        return; // dismissed
    // Item 1 gives -1 for "none", item 2 gives controller 0 and item 129 gives controller 127.
    const int controller = item - 2;
    if (controller < 0)
        UnmapParameter (parameterId);
    else
        MapControllerToParameter (controller, parameterId);
    for (auto* listener : learnedControllerListeners)
        listener->HandleControllerLearned (parameterId, controller);
}

void NorvellMidiManager::ChooseNote (int targetId, juce::LookAndFeel* lookAndFeel)
{
    const int item = ShowNumberMenu ("none", 0, maxMidiNumber, FindNote (targetId), lookAndFeel);
    if (item < 1 || item > 2 + maxMidiNumber)
        return;
    const int note = item - 2;
    if (note < 0)
        UnmapTarget (targetId);
    else
        MapNoteToTarget (note, targetId);
    for (auto* listener : learnedNoteListeners)
        listener->HandleNoteLearned (targetId, note);
}

// Does nothing unless a learn is pending. The request is cleared and the mapping made in one edit,
// so no reader sees the one without the other; listeners are called after publishing and find the
// new mapping in place.
void NorvellMidiManager::LearnController (int controller)
{
    const int parameterId = Published().pendingControllerLearn;
    if (parameterId == noLearn)
        return;
    EditTables ([=] (Tables& t) {
        t.pendingControllerLearn = noLearn;
        t.controllers.erase (controller);
        t.controllers.emplace (controller, parameterId);
    });
    for (auto* listener : learnedControllerListeners)
        listener->HandleControllerLearned (parameterId, controller);
}

// Works like LearnController but keeps the note rule: the target's former note is dropped, and
// other targets on the learned note remain.
void NorvellMidiManager::LearnNote (int note)
{
    const int targetId = Published().pendingNoteLearn;
    if (targetId == noLearn)
        return;
    EditTables ([=] (Tables& t) {
        t.pendingNoteLearn = noLearn;
        EraseIf (t.notes, [=] (const auto& e) { return e.second == targetId; });
        t.notes.emplace (note, targetId);
    });
    for (auto* listener : learnedNoteListeners)
        listener->HandleNoteLearned (targetId, note);
}

//==============================================================================
void NorvellMidiManager::HandleMidiMessage (const juce::MidiMessage& message)
{
    HandleMidiMessage (message, juce::Time::getMillisecondCounterHiRes());
}

void NorvellMidiManager::HandleMidiMessage (const juce::MidiMessage& message, double nowMs)
{
    // getChannel gives 0 for messages without a channel, such as the clock, so these pass every
    // filter. A message that is filtered out does not count as activity either.
    const int wanted = channel.load();
    if (wanted != 0 && message.getChannel() != 0 && message.getChannel() != wanted)
    {
        std::printf ("midi channel does not match : %d %d\n", wanted, message.getChannel());
        return;
    }

    if (message.isMidiClock())
    {
        if (++clockCount >= clocksPerQuarter)
        {
            // The oldest of three stored times lies three quarters back, hence 3 * 60000: at 500
            // ms a quarter, 180000 / 1500 gives 120. The slot stays 0 until three quarters have
            // been stored, so the first tempo comes with the 96th clock; the second test also
            // prevents a division by zero.
            if (quarterTimes[0] > 0.0 && nowMs > quarterTimes[0])
                externalTempo = 180000.0 / (nowMs - quarterTimes[0]);
            clockCount = 0;
            quarterTimes[0] = quarterTimes[1];
            quarterTimes[1] = quarterTimes[2];
            quarterTimes[2] = nowMs;
        }
    }
    else if (message.isNoteOnOrOff())
    {
        const bool on = message.isNoteOn(); // a note on of velocity 0 counts as off
        auto [first, last] = noteListeners.equal_range (message.getNoteNumber());
        for (auto it = first; it != last; ++it)
            it->second->HandleNote (message.getNoteNumber(), on);
    }
    else if (message.isPitchWheel())
    {
        // Maps 0..16383 to 0 up to just below 1, with the centre 8192 at exactly 0.5.
        const float value = (float) message.getPitchWheelValue() * (1.0f / 16384.0f);
        for (auto* listener : pitchListeners)
            listener->HandlePitchWheel (value);
    }
    NotifyActivity();
}

void NorvellMidiManager::NotifyControllerParameterListeners (int parameterId, float value)
{
    for (auto* listener : parameterListeners)
        listener->HandleControllerParameter (parameterId, value);
}

void NorvellMidiManager::NotifyActivity()
{
    for (auto* listener : activityListeners)
        listener->HandleActivity();
}

//==============================================================================
void NorvellMidiManager::ApplyControllerValue (AudioProcessorInterface& processor, int controller, int value) const
{
    // Held through the whole loop, so the entries stay valid while the processor is called. The
    // channel filter is not applied here.
    const Reader reader (*this);
    auto [first, last] = reader->controllers.equal_range (controller);
    for (auto it = first; it != last; ++it)
        processor.SetParameterWithFlags (it->second, (float) value / 127.0f, MappedControllerFlags());
}

void NorvellMidiManager::ApplyNote (AudioProcessorInterface& processor, const juce::MidiMessage& message, int a, int b) const
{
    const Reader reader (*this);
    const uint8_t* raw = message.getRawData();
    const int size = message.getRawDataSize();
    // Bytes that a short message lacks are taken as 0. The message type is not checked, so the
    // second byte is looked up as a note whatever the status is.
    const int status = size > 0 ? raw[0] : 0;
    const int note = size > 1 ? raw[1] : 0;
    const int velocity = size > 2 ? raw[2] : 0;
    auto [first, last] = reader->notes.equal_range (note);
    for (auto it = first; it != last; ++it)
        processor.HandleControlEvent (it->second, status, note, velocity, a, b, midiLearnSource);
}

// The answer is a snapshot that a later edit can outdate; LearnController looks at the request
// again before it maps.
int NorvellMidiManager::GetPendingControllerLearn() const noexcept
{
    const Reader reader (*this);
    return reader->pendingControllerLearn;
}

int NorvellMidiManager::GetPendingNoteLearn() const noexcept
{
    const Reader reader (*this);
    return reader->pendingNoteLearn;
}

//==============================================================================
bool NorvellMidiManager::ReadMapping (const juce::File& file, juce::String* error)
{
    // The size the system tells is not believed: a device tells 0 and never ends.
    juce::MemoryBlock bytes;
    juce::String why;
    if (! platform::RegularFileInputStream::ReadWhole (file, (size_t) maxFileBytes, bytes, &why))
    {
        if (error != nullptr)
            *error = why;
        return false;
    }
    return ReadMappingData (bytes.getData(), bytes.getSize(), error);
}

// Pad 0 gets note 36 and pad 15 gets note 51. Each pad loses its former note, while controller
// mappings stay. Every pad is an edit of its own, so a reader may meet a partly changed map.
void NorvellMidiManager::MapDefaultPadNotes()
{
    SetChannel (0);
    for (int pad = 0; pad < noteTargetCount; ++pad)
        MapNoteToTarget (firstDefaultPadNote + pad, ParameterIds::pad + pad);
}

bool NorvellMidiManager::ReadMappingData (const void* data, size_t size, juce::String* error)
{
    const auto root = platform::StrictXmlReader::Parse (data, size, (size_t) maxFileBytes);
    // The document is checked before anything is changed, which is what leaves channel and maps
    // untouched on failure.
    if (root == nullptr || ! root->hasTagName (rootTag))
    {
        if (error != nullptr)
            *error = root == nullptr ? "it is not a whole XML document" : "it holds no " + juce::String (rootTag);
        return false;
    }

    // A missing channel attribute means all channels. The entries are then applied on top of the
    // mappings already held, under the usual editing rules, so of two CC entries for one
    // controller the later wins.
    SetChannel (root->getIntAttribute ("channel", 0));
    for (auto* child : root->getChildIterator())
    {
        if (child->hasTagName ("CC"))
        {
            // The default of -1 fails the range test below, so an entry lacking an attribute is
            // skipped without failing the read.
            const int controller = child->getIntAttribute ("cc_number", -1);
            const int parameter = child->getIntAttribute ("param_number", -1);
            // Out-of-range entries are refused: the tables index MIDI numbers and parameter ids.
            if (controller >= 0 && controller <= maxMidiNumber && parameter >= 0 && parameter < ParameterIds::count)
                MapControllerToParameter (controller, parameter);
        }
        else if (child->hasTagName ("Note"))
        {
            const int note = child->getIntAttribute ("note_number", -1);
            const int program = child->getIntAttribute ("prog_number", -1);
            if (note >= 0 && note <= maxMidiNumber && program >= 0 && program < noteTargetCount)
                MapNoteToTarget (note, program + ParameterIds::pad);
        }
    }
    return true;
}

// Writes channel and mappings but no pending learn request. It reads the published half without a
// Reader, which holds as long as it runs on the editing thread.
juce::String NorvellMidiManager::CreateMappingText() const
{
    juce::XmlElement root (rootTag);
    root.setAttribute ("channel", GetChannel());
    const Tables& tables = Published();
    for (const auto& [controller, parameter] : tables.controllers)
    {
        auto* cc = root.createNewChildElement ("CC");
        cc->setAttribute ("cc_number", controller);
        cc->setAttribute ("param_number", parameter);
    }
    for (const auto& [note, target] : tables.notes)
    {
        auto* element = root.createNewChildElement ("Note");
        element->setAttribute ("note_number", note);
        // Stored as a pad index from 0, the inverse of the addition in ReadMappingData; an index
        // outside 0..15 would be skipped when read back.
        element->setAttribute ("prog_number", target - ParameterIds::pad);
    }
    return root.toString (juce::XmlElement::TextFormat()); // UTF-8 with the default header, lines wrapped at 60
}

bool NorvellMidiManager::WriteMapping (const juce::File& file) const
{
    return platform::AtomicFileWriter::Replace (file, CreateMappingText());
}

} // namespace NORVELL_VEXEL
