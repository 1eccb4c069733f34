#pragma once

#include <vector>

namespace vexel_bench
{
/** The effect kinds the benchmarks time one by one: every kind an effect slot
    offers (a track's, a return's or the master's), each once, in kind order. */
namespace EffectKindBench
{
std::vector<int> Kinds();
} // namespace EffectKindBench

} // namespace vexel_bench
