/*
 * Forwards the GUI messages that play pads or change effects and modules to the event manager, and
 * does nothing without one. Handle checks the first integer of each message it knows before
 * passing the values on. An effect type names a mixer channel, which EffectTarget first turns into
 * a target and slot; the parameter messages already carry their target.
 */
#include "EditorSoundMessages.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/VXDUIEventManager.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int padCount = 16;
constexpr int trackCount = 16;
bool IsPad (int pad) noexcept { return pad >= 0 && pad < padCount; }
} // namespace

// Channel 0 gives target 1 and channel 15 gives target 16, with the slot unchanged. Channels 16
// and 17 share target 0 with the channels above them, so slot 1 becomes slot 3 there, while
// channel 18 keeps slot 1.
void EditorSoundMessages::EffectTarget (int channel, int slot, int& target, int& targetSlot) noexcept
{
    if (channel < 16)
    {
        target = channel + 1;
        targetSlot = slot;
    }
    else if (channel == 16 || channel == 17)
    {
        target = 0;
        targetSlot = slot + 2;
    }
    else
    {
        target = 0;
        targetSlot = slot;
    }
}

void EditorSoundMessages::Handle (int type, NJGuiMessage* message)
{
    VXDUIEventManager* events = services.eventManager;
    if (events == nullptr || message == nullptr)
        return;
    namespace T = NJGuiMessageType;
    const auto arg = [message] (uint32_t i) { return message->GetIntOr (i, 0); };
    switch (type)
    {
        case T::playPad:
            // The pad is tested as an int, before the cast: 256 would otherwise wrap to 0 and play
            // the first pad.
            if (IsPad (arg (0)))
                events->TriggerPad ((uint8_t) arg (0), (uint8_t) arg (1));
            break;
        case T::releasePad:
            if (IsPad (arg (0)))
                events->ReleasePadNote ((uint8_t) arg (0), 0);
            break;
        case T::padPressure:
            if (IsPad (arg (0)))
                events->SendPadPressure ((uint8_t) arg (0), (uint8_t) arg (1));
            break;
        case T::setEffectType:
        {
            // A negative channel must stop here, because EffectTarget would take -1 as a track and
            // give target 0.
            if (arg (0) < 0)
                break;
            int target = 0, slot = 0;
            EffectTarget (arg (0), arg (1), target, slot);
            events->SetEffectType (target, slot, false, true, arg (2));
            break;
        }
        case T::setEffectParameter:
            // The upper bound is inclusive: 0 is accepted beside 1 to 16, so 17 targets pass.
            if (arg (0) >= 0 && arg (0) <= trackCount)
                events->SetEffectParameter (arg (0), (uint8_t) arg (1), (uint8_t) arg (2), (uint16_t) arg (3));
            break;
        case T::setModuleParameter:
            if (arg (0) >= 0 && arg (0) <= trackCount)
                events->SetModuleParameter (arg (0), arg (1), arg (2), (uint16_t) arg (3), true);
            break;
        default: break;
    }
}

} // namespace NORVELL_VEXEL
