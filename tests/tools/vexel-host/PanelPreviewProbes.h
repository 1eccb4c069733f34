#pragma once

#include "platform/uidriver/PngFile.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace vexel_test
{
/** A place on the full-size controller panel (its own coordinates) where the
    window must show what the art's preview of the controller shows. */
struct PanelProbe
{
    const char* name;
    int x, y;
};

/** The script that opens the editor without looking for the controller (so no
    popup dims the panel) and takes "panel.png" once it has settled. */
inline std::vector<std::string> PanelShotScript()
{
    return { "0 parameter 3035 0", "0.3s close-view", "0.6s open-view", "2.4s screenshot panel.png" };
}

/** The mean colour of the 5 x 5 pixels around (x, y). */
inline std::array<int, 3> MeanAround (const platform::RgbImage& image, int x, int y)
{
    std::array<int, 3> sum {};
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
        {
            const auto p = image.At (x + dx, y + dy);
            sum[0] += p.red;
            sum[1] += p.green;
            sum[2] += p.blue;
        }
    return { sum[0] / 25, sum[1] / 25, sum[2] / 25 };
}

/** Each probe of the window's screenshot against the preview, within `tolerance`
    per channel: the panel lies under the toolbar (32) and draws the controller
    picture, which the preview is, at (11, 8). */
inline void ExpectPanelMatchesPreview (const platform::RgbImage& shot, const std::vector<PanelProbe>& probes, int tolerance)
{
    platform::RgbImage preview;
    std::string error;
    ASSERT_TRUE (platform::PngFile::Read (VEXEL_CONTROLLER_PREVIEW_PATH, preview, error)) << error;
    constexpr int panelTop = 32, pictureX = 11, pictureY = 8;
    for (const auto& p : probes)
    {
        const auto seen = MeanAround (shot, p.x, panelTop + p.y), drawn = MeanAround (preview, p.x - pictureX, p.y - pictureY);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR (seen[(size_t) c], drawn[(size_t) c], tolerance) << p.name << ", channel " << c;
    }
}
} // namespace vexel_test
