#pragma once

#include <cstdint>
#include <vector>

/** Each fuzz target gives its seeds, written by the writer of the format it reads. */
void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds);
