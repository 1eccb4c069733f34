/*
 * Makes one pattern or song edit undoable by holding its old and new value as 32-bit words
 * together with its place in the store. Both perform and undo check the type and the coordinates,
 * then pass one of the two words to Write, which picks the setter by type. Automation types carry
 * the bits of a float in that word, the others a plain integer. Automation writes also update the
 * lane mask, and undo and redo send a lane command for them. The undone flag tells a redo from the
 * first perform.
 */
#include "VXDPatternAction.h"

#include "VXDUIEventManager.h"

#include "VXD/formats/PatternStore.h"
#include "VXD/formats/SongChain.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/ParameterId.h"

#include <algorithm>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

// These counts are exclusive bounds for zero-based indexes, while maxResolutionIndex and the two
// lengths below are themselves allowed values.
constexpr int banks = 4, patternsPerBank = 16, steps = 64, tracks = 16, subSteps = 4;
constexpr int lanesPerFx = 12;
constexpr int maxResolutionIndex = 10;
constexpr int minLength = 1, maxLength = 64;

float FloatOf (uint32_t bits) noexcept
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

/** Outside a byte is outside the store too. */
uint8_t Narrow (int value) noexcept { return value >= 0 && value <= 255 ? (uint8_t) value : (uint8_t) 255; }
} // namespace

VXDPatternAction::VXDPatternAction (int actionType, int b, int p, int s, int t, uint32_t newWord, uint32_t oldWord,
                                    VXDPatternRecallInfoReader& patternReader, VXDUIEventManager& manager, int sub)
    : VXDUndoableAction (manager), type (actionType), bank (Narrow (b)), pattern (Narrow (p)), step (Narrow (s)), track (Narrow (t)),
      subStep (Narrow (sub)), newValue (newWord), oldValue (oldWord), reader (patternReader)
{
}

uint32_t VXDPatternAction::FloatBits (float value) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

// Lanes 0 to 5 are the fixed automations, 6 to 11 the six parameter ones, and the fx ones start at
// 12. For example, firstParameterAutomation + 2 is lane 8. Types without a lane give -1, which
// callers test before sending a lane command.
int VXDPatternAction::GetLane (int type) noexcept
{
    if (type == panAutomation)
        return 3;
    if (type >= firstParameterAutomation && type < firstParameterAutomation + 6)
        return 6 + type - firstParameterAutomation;
    switch (type)
    {
        case cutoffAutomation: return 0;
        case resonanceAutomation: return 1;
        case volumeAutomation: return 2;
        case aux1Automation: return 4;
        case aux2Automation: return 5;
        default: break;
    }
    if (type >= firstFx1Automation && type <= lastType)
        return 12 + type - firstFx1Automation;
    return -1;
}

juce::String VXDPatternAction::GetTypeName (int type)
{
    // The number shown counts from 1, so the first parameter type reads "param1". The ranges are
    // tested ahead of the switch, which handles single types.
    if (type >= firstParameterAutomation && type < firstParameterAutomation + 6)
        return "Set automation param" + juce::String (type - firstParameterAutomation + 1);
    if (type >= firstFx1Automation && type < firstFx2Automation)
        return "Set automation fx1 param";
    if (type >= firstFx2Automation && type <= lastType)
        return "Set automation fx2 param";
    switch (type)
    {
        case patternLength: return "Set pattern length";
        case patternResolution: return "Set pattern resolution";
        case trig: return "Set trig";
        case accent: return "Set accent";
        case panAutomation: return "Set automation pan";
        case cutoffAutomation: return "Set automation cutoff";
        case resonanceAutomation: return "Set automation resonance";
        case repeat: return "Set repeat";
        case stepPosition: return "Set step pos";
        case songLength: return "Set song length";
        case volumeAutomation: return "Set automation volume";
        case aux1Automation: return "Set automation aux1 send";
        case aux2Automation: return "Set automation aux2 send";
        default: return {};
    }
}

juce::String VXDPatternAction::GetName() const
{
    return GetTypeName (type);
}

// All five coordinates must fit, even for types that ignore some of them, such as the song length.
bool VXDPatternAction::IsInsideStore() const noexcept
{
    return bank < banks && pattern < patternsPerBank && step < steps && track < tracks && subStep < subSteps;
}

bool VXDPatternAction::Write (uint32_t value)
{
    // The word is read both ways up front and each case uses the reading that suits its type. The
    // limit makes an integer of 300 into 255, where a cast alone would give 44.
    const auto byte = (uint8_t) std::min<uint32_t> (value, 255);
    const float lane = FloatOf (value);
    switch (type)
    {
        case patternLength:
            eventManager.SetParameter (P::patternLength, (float) value, false, true, false, false, false, false, false);
            // The reader's length is held to 1 to 64: 0 becomes 1 and 100 becomes 64.
            reader.SetPatternLength (bank, pattern, (uint8_t) std::clamp<uint32_t> (value, minLength, maxLength));
            return true;
        case patternResolution:
            eventManager.SetParameter (P::patternResolution, (float) value, false, true, false, false, false, false, false);
            reader.SetPatternResolution (bank, pattern, (uint8_t) std::min<uint32_t> (value, maxResolutionIndex));
            return true;
        case trig: reader.SetStepVelocity (bank, pattern, step, track, byte); return true;
        case accent: reader.SetStepAccent (bank, pattern, step, track, byte); return true;
        case repeat: reader.SetStepRepeat (bank, pattern, step, track, byte); return true;
        case stepPosition: reader.SetStepShift (bank, pattern, step, track, byte); return true;
        case songLength: reader.SetSongChainLength ((uint8_t) std::min<uint32_t> (value, SongChain::maxLength)); return true;
        // The automation setters take track before step, the step setters above take step before
        // track. Both are bytes, so the compiler would not notice a swap.
        case panAutomation: reader.SetPanAutomation (bank, pattern, track, step, subStep, lane); break;
        case cutoffAutomation: reader.SetCutoffAutomation (bank, pattern, track, step, subStep, lane); break;
        case resonanceAutomation: reader.SetResonanceAutomation (bank, pattern, track, step, subStep, lane); break;
        case volumeAutomation: reader.SetVolumeAutomation (bank, pattern, track, step, subStep, lane); break;
        case aux1Automation: reader.SetAux1Automation (bank, pattern, track, step, subStep, lane); break;
        case aux2Automation: reader.SetAux2Automation (bank, pattern, track, step, subStep, lane); break;
        default:
            if (type >= firstParameterAutomation && type < firstParameterAutomation + 6)
                reader.SetParameterAutomation ((uint8_t) (type - firstParameterAutomation), bank, pattern, track, step, subStep, lane);
            else if (type >= firstFx1Automation && type <= lastType)
            {
                // Both effects share one run of types, 12 to an effect: index 13 is effect 1,
                // parameter 1.
                const int index = type - firstFx1Automation;
                reader.SetFxAutomation (bank, pattern, track, (uint8_t) (index / lanesPerFx), (uint8_t) (index % lanesPerFx), step, subStep, lane);
            }
            else
                return false;
            break;
    }
    // Only types with a lane get this far, so the shift is never negative. Each lane has its own
    // bit: pan, lane 3, gives 8.
    reader.UpdateLaneMask (bank, pattern, track, step, (uint64_t) 1 << GetLane (type), lane);
    return true;
}

bool VXDPatternAction::perform()
{
    if (type < 0 || type > lastType || ! IsInsideStore() || ! Write (newValue))
        return false;
    juce::String text;
    // The first perform shows an empty text and sends no lane command; after an undo, every later
    // perform counts as a redo.
    if (undone)
    {
        if (GetLane (type) >= 0)
            eventManager.SendLaneCommand (track, GetLane (type));
        text = "Redo " + GetName();
    }
    ShowStatus (text, IsStepEdit());
    return true;
}

bool VXDPatternAction::undo()
{
    if (type < 0 || type > lastType || ! IsInsideStore() || ! Write (oldValue))
        return false;
    // The lane command follows Write, so the old value is already in the store when it goes out.
    if (GetLane (type) >= 0)
        eventManager.SendLaneCommand (track, GetLane (type));
    undone = true;
    ShowStatus ("Undo " + GetName(), IsStepEdit());
    return true;
}

// Runs after a successful Write, so the refresh for the track comes when the store already holds
// the new state.
void VXDPatternAction::ShowStatus (const juce::String& text, bool stepEdit)
{
    eventManager.ShowStatus (text, true, stepEdit, 0, 0);
    SendRefresh (track);
}

} // namespace NORVELL_VEXEL
