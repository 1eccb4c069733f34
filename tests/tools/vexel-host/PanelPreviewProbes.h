#pragma once

#include "platform/uidriver/PngFile.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace vexel_test
{
/** A place on a controller panel (its own coordinates) where the window must
    show what the art's preview of that controller shows. */
struct PanelProbe
{
    const char* name;
    int x, y;
};

/** The art's preview of a controller model's panel, and where the panel draws
    the controller picture the preview is made of. */
struct ControllerPreview
{
    const char* path;
    int pictureX, pictureY;
};

/** Model 0 the full-size controller, 1 the small one. */
inline ControllerPreview PreviewOfModel (int model)
{
    return model == 1 ? ControllerPreview { VEXEL_SMALL_CONTROLLER_PREVIEW_PATH, 11, 8 }
                      : ControllerPreview { VEXEL_CONTROLLER_PREVIEW_PATH, 11, 8 };
}

/** The script that opens the editor on controller model `model` without
    looking for the controller (so no popup dims the panel) and takes
    "panel.png" once it has settled. The model is read as the editor opens,
    so it is written before the view is opened anew. */
inline std::vector<std::string> PanelShotScript (int model = 0)
{
    std::vector<std::string> at = { "0 parameter 3035 0" };
    if (model != 0)
        at.push_back ("0 parameter 4480 " + std::to_string (model));
    for (const char* line : { "0.3s close-view", "0.6s open-view", "2.4s screenshot panel.png" })
        at.push_back (line);
    return at;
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

/** Each probe of the window's screenshot against model `model`'s preview,
    within `tolerance` per channel: the panel lies under the toolbar (32) and
    draws the controller picture, which the preview is, at its origin. */
inline void ExpectPanelMatchesPreview (const platform::RgbImage& shot, const std::vector<PanelProbe>& probes, int tolerance, int model = 0)
{
    const ControllerPreview of = PreviewOfModel (model);
    platform::RgbImage preview;
    std::string error;
    ASSERT_TRUE (platform::PngFile::Read (of.path, preview, error)) << error;
    constexpr int panelTop = 32;
    for (const auto& p : probes)
    {
        const auto seen = MeanAround (shot, p.x, panelTop + p.y), drawn = MeanAround (preview, p.x - of.pictureX, p.y - of.pictureY);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR (seen[(size_t) c], drawn[(size_t) c], tolerance) << p.name << ", channel " << c;
    }
}
} // namespace vexel_test
