#include "EffectSlotRecord.h"

#include "ModuleRecordDefaults.h"

#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleRecordHeader.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
namespace K = ModuleKinds;

constexpr int nestedKinds[] {
    K::reverb2, K::bypass, K::bitCrusher, K::chorus, K::delay, K::reverb, K::plateReverb, K::distortion,
    K::paramEq, K::analogDualPhaser, K::compressor, K::mdaDegrade, K::mdaFlanger, K::mdaRoundPanner,
    K::mdaSubBass, K::mdaLimiter, K::kestrelModularChorus, K::mdaDubDelay, K::mdaDetune, K::mdaLeslie,
    K::vocalFilter, K::paramEq10 };

constexpr bool EveryNestedRecordFits()
{
    for (int kind : nestedKinds)
        if (ModuleKindTable::UsesLongHeader (kind)
            || ModuleKindTable::GetWordCount (kind) + ModuleRecordHeader::shortHeaderWords > EffectSlotRecord::nestedWords)
            return false;
    return true;
}
static_assert (EveryNestedRecordFits(), "every nested default fits the container's nested area");

// Words 3 to 9 of a fresh container: present, bypass off, mix 0.
constexpr int16_t ownWords[] { 1, 0, 0, 0, 0, -1, 0 };
static_assert (3 + (int) std::size (ownWords) == EffectSlotRecord::nestedFirstWord);
} // namespace

bool EffectSlotRecord::HasNestedDefault (int effectKind) noexcept
{
    return std::find (std::begin (nestedKinds), std::end (nestedKinds), effectKind) != std::end (nestedKinds);
}

bool EffectSlotRecord::Init (std::span<int16_t> record, int number, int effectKind, int level) noexcept
{
    if (record.size() < (size_t) lengthWords || number < 0 || number > 0xff || level < 0 || level > 0xff)
        return false;

    ModuleRecordHeader::WriteShort (record.data(), level, ModuleKindTable::GetVersion (K::effect), K::effect, number,
                                    lengthWords);
    std::copy (std::begin (ownWords), std::end (ownWords), record.begin() + ModuleRecordHeader::shortHeaderWords);

    const auto nested = record.subspan ((size_t) nestedFirstWord, (size_t) nestedWords);
    std::fill (nested.begin(), nested.end(), int16_t { 0 });
    if (HasNestedDefault (effectKind))
        ModuleRecordDefaults::Write (effectKind, number, nestedLevel, nested);
    return true;
}

} // namespace NORVELL_VEXEL
