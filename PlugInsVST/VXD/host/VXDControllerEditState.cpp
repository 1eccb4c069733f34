/*
 * Runs the erase, copy and pattern-length dialogues on the controller as a state machine. The
 * entry points check their input, store it in the assign slots or the edited length and put a
 * state in nextState. Step, called once per block, makes that state current, does its work and
 * chooses the follow-up. A finished erase or copy goes to the GUI side as a message, while a new
 * length is written through the host and the parameter interface. The committed flag blocks
 * further entries from the description of a finished request until the mode has ended.
 */
#include "VXDControllerEditState.h"

#include "VXD/parameters/AudioProcessorInterface.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/ParameterIdTable.h"
#include "VXDControllerEditHost.h"
#include "VXDMillisecondClock.h"

#include "VXD/formats/KernelMessage.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

constexpr int bankCount = 4;
constexpr int patternCount = 16;
constexpr int maxPatternLength = 64;
constexpr int nameCapacity = 256;

// States of the interaction.
enum State
{
    // The only state that watches the clock, so prompts and descriptions stay on the screen while
    // another state waits.
    idle = 0,
    showModePrompt = 1,
    // A waiting state has no work in Step and leaves nextState alone, so it lasts until an entry
    // point sets another one.
    waitFirstEntry = 2,
    describeErase = 3,
    waitCopyEntry = 4,
    postErase = 5,
    cancel = 6,
    resumeWaiting = 7,
    describeCopy = 8,
    postCopy = 9,
    showLength = 12,
    waitAfterLength = 13,
    showEditedLength = 14,
    waitAfterEditedLength = 15,
    commitLength = 16,
};

ParameterSetFlags KernelOnly()
{
    ParameterSetFlags flags;
    flags.kernel = true;
    return flags;
}

/** Appends to a fixed text buffer, cutting what does not fit. */
class TextWriter
{
public:
    TextWriter (char* b, int capacity) noexcept : buffer (b), size (capacity) { buffer[0] = 0; }

    // vsnprintf returns the length the whole text would have had, so a cut text is counted as
    // filling the buffer up to its terminator. With size 128 and length 120 there are 8 bytes
    // left: 5 new characters give length 125, while 10 are cut to 7 and give 127.
    void Append (const char* format, ...) noexcept __attribute__ ((format (printf, 2, 3)))
    {
        if (length >= size - 1)
            return;
        va_list args;
        va_start (args, format);
        const int written = std::vsnprintf (buffer + length, (size_t) (size - length), format, args);
        va_end (args);
        if (written > 0)
            length = written < size - length ? length + written : size - 1;
    }

    int GetLength() const noexcept { return length; }

private:
    char* buffer;
    int size;
    int length = 0;
};
} // namespace

VXDControllerEditState::VXDControllerEditState (AudioProcessorInterface& p, VXDControllerEditHost& h,
                                                const VXDMillisecondClock& c) noexcept
    : processor (p), host (h), clock (c)
{
}

int64_t VXDControllerEditState::Now() const noexcept
{
    return clock.GetMilliseconds();
}

int VXDControllerEditState::CurrentBank() const noexcept
{
    // A negative result means there is no usable bank: BankLetter then gives '?', and the length
    // functions do nothing.
    return ParameterIdTable::TruncateToIndex (processor.GetParameter (P::currentBank), bankCount);
}

int VXDControllerEditState::CurrentPattern() const noexcept
{
    return ParameterIdTable::TruncateToIndex (processor.GetParameter (P::currentPattern), patternCount);
}

char VXDControllerEditState::BankLetter (int bank) const noexcept
{
    return bank >= 0 && bank < bankCount ? (char) ('A' + bank) : '?';
}

// Pad 9 gives 9 % 8 + 53 = 54, the same light as pad 1; pattern 5 gives 21 and bank 2 gives 34.
// Automation and free slots have no light, and LightItem ignores their -1.
int VXDControllerEditState::SlotItem (const Slot& slot) const noexcept
{
    switch (slot.type)
    {
        case slotPad:     return slot.value % 8 + padItemBase;
        case slotPattern: return slot.value + patternItemBase;
        case slotBank:    return slot.value + bankItemBase;
        default:          return -1;
    }
}

// Only requests a state here; texts and slot clearing follow in Step. Starting from idle shows the
// prompt, and starting again while waiting for the first entry keeps the one on the screen.
bool VXDControllerEditState::BeginCopyErase (int mode) noexcept
{
    if (mode != modeNone && mode != modeErase && mode != modeCopy)
        return false;

    // Resets just the parameters that mirror the slots for the kernel. The slots themselves are
    // cleared by Step in postErase, postCopy and cancel.
    for (int i = 0; i < slotCount; ++i)
        processor.SetParameterWithFlags (P::controllerAssignSlot + i, 0.0f, KernelOnly());

    if (mode == modeNone)
    {
        // With nothing running there is nothing to cancel, and no cancel text replaces what the
        // screen shows.
        if (state != idle)
            nextState = cancel;
        return false;
    }

    // Opens the slots again, because AddAssignEntry drops entries while the previous request is
    // still committed.
    committed = false;
    copyMode = mode == modeCopy;
    if (state == idle)
        nextState = showModePrompt;
    else if (state == waitFirstEntry)
        nextState = resumeWaiting;
    return copyMode;
}

// Validates the entry, stores it in the first free slot and asks Step to describe the collection.
// Pads and automation can only be erased, so copy mode refuses both.
void VXDControllerEditState::AddAssignEntry (int type, int value) noexcept
{
    // The request has already been described as final; a late press must not alter the slots
    // before Step posts them.
    if (committed)
        return;

    switch (type)
    {
        case slotPad:
            if (copyMode || value < 0 || value >= P::trackCount)
                return;
            break;
        case slotPattern:
            if (value < 0 || value >= patternCount)
                return;
            break;
        case slotBank:
            if (value < 0 || value >= bankCount)
                return;
            break;
        case slotAutomation:
            if (copyMode || ! ParameterIdTable::IsValid (value))
                return;
            break;
        default:
            return;
    }

    // A second destination bank replaces the first once a pattern and a bank are held.
    int slot = -1;
    // With Bank A, Pattern 3, Bank B held, pressing Bank C overwrites slot 2, so the copy goes to
    // C. Without this the fourth slot would hold a bank where DescribeCopy expects the destination
    // pattern.
    if (type == slotBank && slots[0].type != slotFree && slots[1].type != slotFree && slots[2].type == slotBank)
        slot = 2;
    else
        for (int i = 0; i < slotCount && slot < 0; ++i)
            if (slots[(size_t) i].type == slotFree)
                slot = i;

    if (slot >= 0)
    {
        slots[(size_t) slot] = { type, value };
        // Automation is left out because SlotItem has no light item for it and would give -1.
        if (type != slotAutomation)
            processor.SetParameterWithFlags (P::controllerAssignSlot + slot, (float) SlotItem (slots[(size_t) slot]), KernelOnly());
    }
    nextState = copyMode ? describeCopy : describeErase;
}

// Keeps the length for display only; the pattern changes when ShowPatternLength leads to
// commitLength.
void VXDControllerEditState::SetNewLength (int length) noexcept
{
    if (length < 1 || length > maxPatternLength)
        return;
    editedLength = length;
    nextState = showEditedLength;
}

// Opens the display when the flag is set in idle; otherwise it asks for the commit. A commit with
// no edited length pending is harmless, since CommitLength skips the -1 left by the previous one.
void VXDControllerEditState::ShowPatternLength (bool flag) noexcept
{
    if (flag && state == idle)
    {
        const int bank = CurrentBank();
        const int pattern = CurrentPattern();
        if (bank < 0 || pattern < 0)
            return;
        editedLength = host.GetPatternLength (bank, pattern);
        nextState = showLength;
        return;
    }
    nextState = commitLength;
}

void VXDControllerEditState::MarkScreenTextTime() noexcept
{
    lastTextTime = Now();
}

// Sends nothing for an empty text. touchEditState asks the host to restart the hold time after
// which the preset text comes back.
void VXDControllerEditState::ShowText (bool touchEditState) noexcept
{
    const int length = (int) strnlen (text, (size_t) textCapacity);
    if (length > 0)
        host.SendControllerText (text, length, true, touchEditState, false, false, 0, 0);
}

// Puts the resting text back on the screen. It passes false for touchEditState, as this text is
// not temporary and needs no hold time.
void VXDControllerEditState::ShowPresetText() noexcept
{
    // The host writes at most capacity - 1 characters; whatever length it
    // reports, the text ends inside the buffer.
    auto clampLength = [] (int length) { return length < 0 ? 0 : (length < textCapacity ? length : textCapacity - 1); };

    int length = textCapacity;
    if (processor.GetParameter (P::tuneMode) != 0.0f)
    {
        // The preset's name, and below it the tune mode's name.
        host.GetPresetName (text, &length);
        length = clampLength (length);
        text[length] = 0;
        char name[nameCapacity] {};
        int nameLength = 0;
        host.GetParameterNameChars (P::tuneMode, name, &nameLength);
        // Continues right after the preset name, over its terminator. A name of 127 characters
        // leaves a capacity of 1, and Append then adds nothing.
        TextWriter writer (text + length, textCapacity - length);
        writer.Append ("\n%s", name);
    }
    else
    {
        host.GetPresetDisplayText (text, &length);
        text[clampLength (length)] = 0;
    }
    const int textLength = (int) strnlen (text, (size_t) textCapacity);
    if (textLength > 0)
        host.SendControllerText (text, textLength, true, false, false, false, 0, 0);
}

// Both modes share the erase parameter, where 2 stands for copy, so setting it to 0 ends either of
// them. Clearing committed first also keeps idle from ending the mode again in the next block.
void VXDControllerEditState::EndMode() noexcept
{
    committed = false;
    ParameterSetFlags flags;
    flags.gui = flags.kernel = flags.controller = true;
    processor.SetParameterWithFlags (P::erase, 0.0f, flags);
}

void VXDControllerEditState::ClearSlots() noexcept
{
    for (auto& slot : slots)
        slot = Slot();
}

void VXDControllerEditState::LightItem (int item) noexcept
{
    if (item < 0)
        return;
    // Remembers the last item switched on; an item without a light leaves the earlier one in
    // place.
    litItem = item;
    host.SetControllerLed (item, 1, true, false);
}

// Builds one text from all held slots, counting pads and patterns from 1: pattern value 4 in bank
// value 1 reads "Pattern B5". Any single entry is enough for an erase, so the request is committed
// at once.
void VXDControllerEditState::DescribeErase() noexcept
{
    TextWriter writer (text, textCapacity);
    writer.Append ("Erasing\n");
    for (const auto& slot : slots)
    {
        switch (slot.type)
        {
            case slotPad:     writer.Append ("Pad %i ", slot.value + 1); break;
            case slotPattern: writer.Append ("Pattern %c%i ", BankLetter (CurrentBank()), slot.value + 1); break;
            case slotBank:    writer.Append ("Bank %c", BankLetter (slot.value)); break;
            case slotAutomation:
            {
                char name[nameCapacity] {};
                int nameLength = 0;
                host.GetParameterNameChars (slot.value, name, &nameLength);
                writer.Append ("Automation %s", name);
                break;
            }
            default: break;
        }
    }
    ShowText (true);
    LightItem (SlotItem (slots[0]));
    committed = true;
}

// Matches the order of the held entries against the known forms of a copy. A pattern without a
// bank before it belongs to the current bank, so Pattern 1, Bank C, Pattern 5 with bank A current
// reads "Copying Pattern A1 to C5". Incomplete forms are shown with "Copy" and wait for more.
void VXDControllerEditState::DescribeCopy() noexcept
{
    int count = 0;
    while (count < slotCount && slots[(size_t) count].type != slotFree)
        ++count;

    // True only when the number of held slots and each type in order agree, so a longer sequence
    // never matches its own beginning.
    auto is = [&] (std::initializer_list<int> types) {
        if ((int) types.size() != count)
            return false;
        int i = 0;
        for (const int type : types)
            if (slots[(size_t) i++].type != type)
                return false;
        return true;
    };
    const auto& s = slots;
    const char currentBank = BankLetter (CurrentBank());
    constexpr int Pn = slotPattern, Bk = slotBank;

    // Which text, whether it completes the copy, and the last slot it describes.
    bool complete = false;
    // Stays -1 when no form matches, and no light is then switched on.
    int described = -1;
    char body[textCapacity] {};
    TextWriter writer (body, textCapacity);
    if (is ({ Pn }))
    {
        writer.Append ("Pattern\n%c%i", currentBank, s[0].value + 1);
        described = 0;
    }
    else if (is ({ Pn, Pn }))
    {
        writer.Append ("Pattern\n%c%i to %c%i", currentBank, s[0].value + 1, currentBank, s[1].value + 1);
        described = 1, complete = true;
    }
    else if (is ({ Pn, Bk }) || is ({ Pn, Bk, Pn }))
    {
        writer.Append ("Pattern\n%c%i to %c", currentBank, s[0].value + 1, BankLetter (s[1].value));
        described = 1;
        if (count == 3)
        {
            writer.Append ("%i", s[2].value + 1);
            described = 2, complete = true;
        }
    }
    else if (is ({ Bk }))
    {
        writer.Append ("Bank\n%c", BankLetter (s[0].value));
        described = 0;
    }
    else if (is ({ Bk, Bk }))
    {
        writer.Append ("Bank\n%c to %c", BankLetter (s[0].value), BankLetter (s[1].value));
        described = 1, complete = true;
    }
    else if (is ({ Bk, Pn }))
    {
        writer.Append ("Pattern\n%c%i", BankLetter (s[0].value), s[1].value + 1);
        described = 1;
    }
    else if (is ({ Bk, Pn, Pn }))
    {
        writer.Append ("Pattern\n%c%i to %c%i", BankLetter (s[0].value), s[1].value + 1, BankLetter (s[0].value),
                       s[2].value + 1);
        described = 2, complete = true;
    }
    else if (is ({ Bk, Pn, Bk }) || is ({ Bk, Pn, Bk, Pn }))
    {
        writer.Append ("Pattern\n%c%i to %c", BankLetter (s[0].value), s[1].value + 1, BankLetter (s[2].value));
        described = 2;
        if (count == 4)
        {
            writer.Append ("%i", s[3].value + 1);
            described = 3, complete = true;
        }
    }

    TextWriter line (text, textCapacity);
    line.Append ("%s%s", complete ? "Copying " : "Copy ", body);
    ShowText (true);
    if (described >= 0)
        LightItem (SlotItem (s[(size_t) described]));

    if (complete)
    {
        // Closes the slots before the next step posts them, so the request carries what the screen
        // has just described.
        committed = true;
        nextState = postCopy;
    }
    else
        nextState = waitCopyEntry;
}

// Fills four words: size, event, type and value. When the staging area is full there is no message
// to fill and nothing is posted.
void VXDControllerEditState::PostEraseRequest() noexcept
{
    if (KernelMessage* message = host.AllocOutgoing (eraseRequestBytes))
    {
        message->words[0] = (uint32_t) eraseRequestBytes;
        message->words[1] = eraseRequestEvent;
        message->words[2] = (uint32_t) slots[0].type;
        message->words[3] = (uint32_t) slots[0].value;
    }
}

void VXDControllerEditState::PostCopyRequest() noexcept
{
    if (KernelMessage* message = host.AllocOutgoing (copyRequestBytes))
    {
        message->words[0] = (uint32_t) copyRequestBytes;
        message->words[1] = copyRequestEvent;
        // Sends four type and value pairs after the two header words, ten words or 40 bytes in
        // all. An unused slot goes out as type 0 with value -1, which tells a two-entry copy from
        // a longer one.
        for (int i = 0; i < 4; ++i)
        {
            message->words[2 + 2 * i] = (uint32_t) slots[(size_t) i].type;
            message->words[3 + 2 * i] = (uint32_t) slots[(size_t) i].value;
        }
    }
}

// Writes the length to the project's pattern first and then to the parameter, with undo set.
// Without a valid length, bank or pattern nothing is shown or written.
void VXDControllerEditState::CommitLength() noexcept
{
    const int bank = CurrentBank();
    const int pattern = CurrentPattern();
    if (editedLength >= 1 && editedLength <= maxPatternLength && bank >= 0 && pattern >= 0)
    {
        TextWriter writer (text, textCapacity);
        writer.Append ("New Length Set\n   %i Step(s)", editedLength);
        ShowText (true);
        host.SetPatternLength (bank, pattern, editedLength);

        ParameterSetFlags flags;
        flags.gui = flags.kernel = flags.controller = true;
        flags.assign = flags.kernelArgument = flags.undo = true;
        processor.SetParameterWithFlags (P::patternLength, (float) editedLength, flags);
    }
    // Marks the edit as finished, so another commit without a new length does nothing.
    editedLength = -1;
}

void VXDControllerEditState::Step() noexcept
{
    // The entry points only write nextState, so when several are called between two steps the last
    // state set is the one that runs.
    state = nextState;
    switch (state)
    {
        case idle:
        {
            const int64_t now = Now();
            // Suppose the text was marked at 1000 ms and the request posted at 1010. The mode then
            // ends from 1110 on, and the preset text returns from 3000 on. The -1 stored
            // afterwards stops the preset text from being sent in every later block.
            if (lastTextTime >= 0 && now - lastTextTime >= screenTextHoldMs)
            {
                ShowPresetText();
                lastTextTime = -1;
                if (committed)
                    EndMode();
            }
            else if (committed && lastCommitTime >= 0 && now - lastCommitTime >= commitHoldMs)
                EndMode();
            break;
        }

        case showModePrompt:
        {
            TextWriter writer (text, textCapacity);
            // Reads the mode from the parameter, where 2 is copy, and not from copyMode.
            writer.Append ("%s", processor.GetParameter (P::erase) != 2.0f ? "Erase: Press\nPad, Pattern or Bank"
                                                                             : "Copy: Press\nPattern or Bank");
            ShowText (true);
            nextState = waitFirstEntry;
            break;
        }

        case describeErase:
            DescribeErase();
            nextState = postErase;
            break;

        case postErase:
            // The request must be filled before ClearSlots, which resets the values it carries.
            PostEraseRequest();
            ClearSlots();
            lastCommitTime = Now();
            nextState = idle;
            break;

        case cancel:
        {
            ClearSlots();
            TextWriter writer (text, textCapacity);
            writer.Append ("%s", copyMode ? "Copy cancelled" : "Erase cancelled");
            ShowText (true);
            copyMode = false;
            nextState = idle;
            break;
        }

        case resumeWaiting:
            nextState = waitFirstEntry;
            break;

        case describeCopy:
            DescribeCopy();
            break;

        case postCopy:
            PostCopyRequest();
            ClearSlots();
            lastCommitTime = Now();
            nextState = idle;
            break;

        case showLength:
        case showEditedLength:
        {
            TextWriter writer (text, textCapacity);
            writer.Append ("Pattern Length\n   %i Step(s)", editedLength);
            ShowText (true);
            // state still names the step being run, so it tells which of the two waits follows.
            nextState = state == showLength ? waitAfterLength : waitAfterEditedLength;
            break;
        }

        case commitLength:
            CommitLength();
            nextState = idle;
            break;

        default: // waiting states, and any other
            break;
    }
}

} // namespace NORVELL_VEXEL
