#pragma once

#include <filesystem>
#include <string>

namespace vexel_test
{
/** The folder of the running test: VEXEL_TEST_ROOT/SUITE/TEST[/name], inside
    the private folder the test main made for this process, so no other test
    process can share it. Made when missing; what it holds is kept. */
std::filesystem::path TestFolder (const std::string& name = {});

/** The same folder, emptied first. */
std::filesystem::path FreshTestFolder (const std::string& name = {});

} // namespace vexel_test
