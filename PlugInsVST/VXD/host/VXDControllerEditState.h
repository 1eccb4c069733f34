#pragma once

#include "VXD/kernel/ControllerEditStateInterface.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace NORVELL_VEXEL
{
class AudioProcessorInterface;
class VXDControllerEditHost;
class VXDMillisecondClock;

/** The controller's multi-step interactions and the texts of its two-line
    screen: the erase and copy modes (pads, patterns, banks or automated
    parameters collected in eight assign slots, then erased or copied by the
    GUI side), the pattern-length display, and the return of the screen to the
    current preset two seconds after any temporary text. One per plug-in
    instance; every entry point runs on the audio thread, and the kernel steps
    it once per processed block. Nothing here allocates, locks or waits.

    Entries and modes from the controller are range-checked: a slot holds only
    pads 0..15, patterns 0..15, banks 0..3 and valid parameter ids, and a
    length outside 1..64 is never shown or written. */
class VXDControllerEditState : public ControllerEditStateInterface
{
public:
    static constexpr int slotCount = 8;
    static constexpr int textCapacity = 128;

    enum Mode { modeNone = 0, modeErase = 1, modeCopy = 2 };
    enum SlotType { slotFree = 0, slotPad = 1, slotPattern = 2, slotBank = 3, slotAutomation = 4 };

    struct Slot
    {
        int type = slotFree;
        int value = -1;
    };

    // Controller light items.
    static constexpr int padItemBase = 53;      // pad i lights i mod 8 + 53
    static constexpr int patternItemBase = 16;  // pattern p of the current bank
    static constexpr int bankItemBase = 32;

    // Events for the GUI side.
    static constexpr uint32_t eraseRequestEvent = 10323;
    static constexpr uint32_t copyRequestEvent = 10579;
    static constexpr int eraseRequestBytes = 16;
    static constexpr int copyRequestBytes = 40;

    static constexpr int64_t screenTextHoldMs = 2000;
    static constexpr int64_t commitHoldMs = 100;

    VXDControllerEditState (AudioProcessorInterface& processor, VXDControllerEditHost& host,
                            const VXDMillisecondClock& clock) noexcept;

    VXDControllerEditState (const VXDControllerEditState&) = delete;
    VXDControllerEditState& operator= (const VXDControllerEditState&) = delete;

    /** Mode 0 none (cancels a running mode), 1 erase, 2 copy; any other mode is
        ignored. Returns whether the mode is copy. */
    bool BeginCopyErase (int mode) noexcept override;
    void AddAssignEntry (int type, int value) noexcept;
    void SetNewLength (int length) noexcept override;
    void ShowPatternLength (bool flag) noexcept override;
    void MarkScreenTextTime() noexcept;
    /** Once per processed block. */
    void Step() noexcept override;

    int GetState() const noexcept { return state; }
    int GetNextState() const noexcept { return nextState; }
    bool IsCommitted() const noexcept { return committed; }
    bool IsCopyMode() const noexcept { return copyMode; }
    const Slot& GetSlot (int index) const noexcept { return slots[(size_t) (index & (slotCount - 1))]; }
    int GetEditedLength() const noexcept { return editedLength; }
    int GetLitItem() const noexcept { return litItem; }
    const char* GetText() const noexcept { return text; }

private:
    void ShowText (bool touchEditState) noexcept;
    void ShowPresetText() noexcept;
    void EndMode() noexcept;
    void ClearSlots() noexcept;
    void LightItem (int item) noexcept;
    void DescribeErase() noexcept;
    void DescribeCopy() noexcept;
    void PostEraseRequest() noexcept;
    void PostCopyRequest() noexcept;
    void CommitLength() noexcept;

    int SlotItem (const Slot& slot) const noexcept;
    char BankLetter (int bank) const noexcept;
    int CurrentBank() const noexcept;
    int CurrentPattern() const noexcept;
    int64_t Now() const noexcept;

    int state = 0;
    int nextState = 0;
    AudioProcessorInterface& processor;
    VXDControllerEditHost& host;
    const VXDMillisecondClock& clock;
    char text[textCapacity] {};
    bool committed = false;
    std::array<Slot, slotCount> slots {};
    int editedLength = -1;
    int64_t lastTextTime = -1;
    int64_t lastCommitTime = -1;
    bool copyMode = false;
    int litItem = -1;
};

} // namespace NORVELL_VEXEL
