#pragma once

#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL::BrowserParameterIds
{
using namespace ParameterIds;
inline constexpr ParameterId padMode = shift;           // 1: the jog walks the filters
inline constexpr ParameterId sampleAutoPreview = 3865;  // 0 or 1
inline constexpr ParameterId inPatchPreview = 3866;     // 0 or 1
inline constexpr int filterPadMode = 1;
} // namespace NORVELL_VEXEL::BrowserParameterIds
