// The fixtures' files on disk, in the running test's own folder. Apart from the
// byte builders, so the fuzz targets that share those link no test runner.

#include "SampleFileFixtures.h"

#include "tests/support/TestFolder.h"

#include <filesystem>
#include <fstream>

namespace fixtures
{
std::string MakeFolder (const std::string& name)
{
    return vexel_test::TestFolder (name).string();
}

std::string WriteFile (const std::string& folder, const std::string& name, const Bytes& bytes)
{
    const std::string path = (std::filesystem::path (MakeFolder (folder)) / name).string();
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
    return path;
}

} // namespace fixtures
