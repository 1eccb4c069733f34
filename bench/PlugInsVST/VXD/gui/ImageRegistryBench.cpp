#include "VXD/gui/shell/ImageRegistry.h"

#include "resources/PictureCatalogue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <set>

using namespace NORVELL_VEXEL;

namespace
{
/** Every id the controller picture and the screens show for a model, as the
    editor asks for them when it opens. */
std::set<int> IdsOf (int model)
{
    std::set<int> ids;
    for (const auto& spec : vexel_resources::RegistryPictures())
        if (spec.key.model == model)
            ids.insert (spec.key.id);
    return ids;
}

void AskForAll (const std::set<int>& ids, int skin, int model)
{
    for (const int id : ids)
        benchmark::DoNotOptimize (ImageRegistry::GetImage (ImageKey::Of (id, skin, model)));
}
} // namespace

// An editor opens with skin 0, then the user switches to another skin: the
// open decodes every skin of each id it shows, so the switch finds its
// pictures ready. Reported: the decoded pixel memory after the open and what
// the switch adds, and the time of the open and of the switch.
static void BM_OpenThenSwitchSkin (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    const int model = (int) state.range (0);
    const int skin = (int) state.range (1);
    const std::set<int> ids = IdsOf (model);
    size_t afterOpen = 0, afterSwitch = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        ImageRegistry::ReleaseInstance();
        juce::ImageCache::releaseUnusedImages();
        state.ResumeTiming();

        AskForAll (ids, 0, model);
        state.PauseTiming();
        afterOpen = ImageRegistry::GetDecodedImageBytes();
        state.ResumeTiming();
        AskForAll (ids, skin, model);
        afterSwitch = ImageRegistry::GetDecodedImageBytes();
    }
    ImageRegistry::ReleaseInstance();
    state.counters["decoded_MiB_after_open"] = (double) afterOpen / (1024.0 * 1024.0);
    state.counters["MiB_added_by_switch"] = (double) (afterSwitch - afterOpen) / (1024.0 * 1024.0);
}
BENCHMARK (BM_OpenThenSwitchSkin)->Args ({ 0, 2 })->Args ({ 0, 3 })->Args ({ 1, 2 })->Unit (benchmark::kMillisecond)->Iterations (3);

// The switch alone, with every picture decoded already.
static void BM_SwitchSkinWhenDecoded (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    const std::set<int> ids = IdsOf (0);
    ImageRegistry::ReleaseInstance();
    AskForAll (ids, 0, 0);
    int skin = 0;
    for (auto _ : state)
    {
        skin = (skin + 1) % vexel_resources::skinCount;
        AskForAll (ids, skin, 0);
    }
    state.SetItemsProcessed (state.iterations() * (int64_t) ids.size());
    ImageRegistry::ReleaseInstance();
}
BENCHMARK (BM_SwitchSkinWhenDecoded);
