// Reading an XML document of many children (a parameter list is 2984
// elements): the time per child stays the same as the count grows, so the
// reported complexity is linear.

#include "platform/folders/StrictXmlReader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
std::string ManyChildren (int64_t count)
{
    std::string text = "<VstParams>";
    for (int64_t i = 0; i < count; ++i)
        text += "<VstParam id=\"" + std::to_string (i) + "\" value=\"0.5\"/>";
    return text + "</VstParams>";
}
} // namespace

static void BM_StrictXmlReaderManyChildren (benchmark::State& state)
{
    const std::string text = ManyChildren (state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (platform::StrictXmlReader::Parse (text.data(), text.size()));
    state.SetComplexityN (state.range (0));
}
BENCHMARK (BM_StrictXmlReaderManyChildren)->RangeMultiplier (4)->Range (1 << 9, 1 << 15)->Complexity (benchmark::oN);
