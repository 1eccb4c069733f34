// vexel-host making instances of the plug-in in a process whose address
// space is limited: when the memory runs out while an instance is made, the
// making fails cleanly and the host is told; nothing ends the process.

#include "BadInputHostFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using vexel_test::HostRun;

class VexelRtasMemoryLimitTest : public vexel_test::BadInputHostFixture
{
};
} // namespace

TEST_F (VexelRtasMemoryLimitTest, AnInstanceThatFindsNoMemoryIsNotMadeAndTheHostIsTold)
{
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves terabytes of shadow memory at start, which no
    // limited address space holds: the host could not even begin.
    GTEST_SKIP() << "an AddressSanitizer build cannot start under a limited address space";
#endif
    InstallLibrary();
    int refused = 0;
    for (const long megabytes : { 256L, 512L, 768L, 1024L, 1536L })
    {
        SCOPED_TRACE (std::to_string (megabytes) + " MB of address space");
        const HostRun run = Run ({ "--instances", "3", "--blocks", "4" }, {}, "--as=" + std::to_string (megabytes << 20), 60);
        EXPECT_EQ (run.err.find ("terminate called"), std::string::npos) << run.err;
        EXPECT_NE (run.exitCode, -1) << "the host ended on its own";
        EXPECT_NE (run.out.find ("lifecycle library-closed"), std::string::npos) << run.out << run.err;
        if (run.err.find ("refused to make a process") != std::string::npos)
        {
            ++refused;
            EXPECT_NE (run.err.find ("no memory left"), std::string::npos) << "the plug-in says why: " << run.err;
        }
    }
    EXPECT_GT (refused, 0) << "the smallest limit leaves no room for an instance";
}
