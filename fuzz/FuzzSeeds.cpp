// Writes the target's seeds into the last corpus folder on the command line
// before libFuzzer reads it, so every run starts from well-formed inputs.

#include "FuzzSeeds.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    for (int i = *argc - 1; i >= 1; --i)
    {
        const std::string argument = (*argv)[i];
        if (argument.empty() || argument[0] == '-' || ! std::filesystem::is_directory (argument))
            continue;

        std::vector<std::vector<uint8_t>> seeds;
        VexelFuzzSeeds (seeds);
        for (size_t n = 0; n < seeds.size(); ++n)
        {
            std::ofstream out (std::filesystem::path (argument) / ("seed-" + std::to_string (n)), std::ios::binary);
            out.write (reinterpret_cast<const char*> (seeds[n].data()), (std::streamsize) seeds[n].size());
        }
        break;
    }
    return 0;
}
