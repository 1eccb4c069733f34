#pragma once

// vexel-host --gui on an X server of the test's own: the plug-in's editor in
// a real window, driven by UI commands, its screenshots read back.

#include "RtasHostFixture.h"

#include "platform/uidriver/PngFile.h"
#include "tests/support/PrivateXServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexel_test
{
class EditorWindowFixture : public RtasHostFixture
{
protected:
    void SetUp() override
    {
        RtasHostFixture::SetUp();
        if (! server.IsRunning())
            GTEST_SKIP() << server.GetError();
    }

    /** vexel-host --gui with `args` on `plugIn` (the real plug-in unless
        told), a script line per `at`, in the test's folder with its private
        data folders. The leak check is left to the other end-to-end tests: the
        real editor's and the MIDI ports' threads are about at the exit. */
    HostRun GuiRun (std::vector<std::string> args, const std::vector<std::string>& at, const std::string& plugIn = VEXEL_RTAS_PATH)
    {
        AppendScript (args, at);
        std::string command = "env " + std::string (quietLeakCheck) + " DISPLAY=" + server.GetName() + " "
                            + PrivateDataEnvironment (folder) + " " + Quote (VEXEL_HOST_PATH) + " --gui";
        for (const auto& arg : args)
            command += " " + Quote (arg);
        return RunInFolder (command + " " + Quote (plugIn));
    }

    /** A screenshot the script took, by its file name in the test's folder. */
    platform::RgbImage Picture (const std::string& name)
    {
        platform::RgbImage image;
        std::string error;
        EXPECT_TRUE (platform::PngFile::Read ((folder / name).string(), image, error)) << error;
        return image;
    }

    PrivateXServer server;
};
} // namespace vexel_test
