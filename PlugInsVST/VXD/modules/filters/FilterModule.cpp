#include "FilterModule.h"

#include "FilterCutoffLaws.h"
#include "FilterWords.h"

namespace NORVELL_VEXEL
{
namespace
{
struct ModelGains
{
    bool setsInputScale;
    float inputScale;
    float gain;
    float resonance;
};

ModelGains GainsOf (int model, int type, int subtype, float resonance) noexcept
{
    switch (model)
    {
        case 0: return { true, 0.01f, 0.5f, (type == 0 ? 2.9f : type == 1 ? 3.3f : 3.2f) * resonance };
        case 1: return { true, 0.02f, 1.7f, (type == 0 ? 1.3f : 2.2f) * resonance };
        case 2:
            if (type == 0)
                return { true, 0.04f, 1.6f, 1.8f * resonance };
            if (subtype == 0)
                return { true, 0.04f, 1.6f, resonance };
            return { false, 0.0f, 1.6f, 0.0f };
        case 3: return { true, -0.2f, 0.8f, 2.9f * resonance };
        case 7: return { false, 0.0f, 0.5f, (type == 0 || type == 1) ? 2.0f * resonance : 0.01f };
        default: return { true, 0.01f, 1.0f, 0.0f };
    }
}
} // namespace

void FilterModule::SetModelDefaults (ModuleStateWords& state) noexcept
{
    const int model = state.GetInt (FilterWords::model);
    const int type = state.GetInt (FilterWords::type);
    if (model == 1)
        state.SetFloat (FilterWords::inputScale, 0.2f);
    else if (model == 7 && (type == 0 || type == 1 || type == 4))
        state.SetFloat (FilterWords::inputScale, 0.1f);
}

float FilterModule::ComputeModelGains (ModuleStateWords& state) noexcept
{
    const ModelGains gains = GainsOf (state.GetInt (FilterWords::model), state.GetInt (FilterWords::type),
                                      state.GetInt (FilterWords::subtype), state.GetFloat (FilterWords::resonance));
    if (gains.setsInputScale)
        state.SetFloat (FilterWords::inputScale, gains.inputScale);
    state.SetFloat (FilterWords::gain, gains.gain);
    return gains.resonance;
}

float FilterModule::GetEffectiveResonance (const ModuleStateWords& state) noexcept
{
    return GainsOf (state.GetInt (FilterWords::model), state.GetInt (FilterWords::type),
                    state.GetInt (FilterWords::subtype), state.GetFloat (FilterWords::resonance)).resonance;
}

void FilterModule::SelectRoutine (ModuleStateWords& state) noexcept
{
    const int model = state.GetInt (FilterWords::model);
    if (model == 3)
        state.SetInt (FilterWords::type, 1);
    const int type = state.GetInt (FilterWords::type);
    const int subtype = state.GetInt (FilterWords::subtype);

    if (model == 2)
    {
        state.SetInt (FilterWords::weightSet, type == 0 ? (subtype == 0 ? 0 : 1) : (subtype == 0 ? 4 : 5));
        return;
    }
    if (type == 0 || type == 7)
        state.SetInt (FilterWords::weightSet, 0);
    else if (type >= 1 && type <= 6)
        state.SetInt (FilterWords::weightSet, type);
}

float FilterModule::ComputeCutoff (const ModuleStateWords& state) noexcept
{
    return FilterCutoffLaws::FilterCutoff (state.GetInt (FilterWords::model), state.GetInt (FilterWords::type),
                                           state.GetFloat (FilterWords::cutoff));
}

const float* FilterModule::GetStageWeights (const ModuleStateWords& state) noexcept
{
    return LadderTapTable::GetRow (state.GetInt (FilterWords::weightSet));
}

} // namespace NORVELL_VEXEL
