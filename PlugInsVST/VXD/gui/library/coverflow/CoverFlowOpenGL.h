#pragma once

#include "CoverFlowFrame.h"
#include "CoverFlowHits.h"
#include "CoverFlowPluginInterface.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <memory>

namespace NORVELL_VEXEL
{
/** The cover flow's drawing: GL state, the frame (background, mirror images,
    covers), picking in selection mode and the textures. Every operation runs
    on the GL thread with the view's context current. */
class CoverFlowOpenGL
{
public:
    static constexpr float cameraX = -0.9f;
    static constexpr float cameraY = 0.0f;
    static constexpr float cameraZ = 0.4f;
    static constexpr int reflectionHeight = 35;
    static constexpr int selectBufferWords = 4096;
    static constexpr double fieldOfView = 45.0;
    static constexpr double nearPlane = 1.0;
    static constexpr double farPlane = 300.0;

    CoverFlowOpenGL();

    void InitGL (int width, int height);
    void Resize (int width, int height);
    int GetViewportWidth() const noexcept { return viewportWidth; }
    int GetViewportHeight() const noexcept { return viewportHeight; }
    const CoverFlowPluginInterface& GetStrategy() const noexcept { return *strategy; }

    static CoverTexture CreateTexture (const juce::Image& image);
    static void DeleteTexture (CoverTexture& texture);
    /** Replaces the background texture, deleting the old one. */
    void SetBackgroundTexture (CoverTexture texture);
    void ReleaseBackground();

    void Render (const CoverFlowFrame& frame);
    /** The covers under (x, y), view pixels from the top left, into `hits`. */
    void Pick (int x, int y, const CoverFlowFrame& frame, CoverFlowHits& hits);

private:
    void ApplyProjection();
    void BeginOrtho();
    void EndOrtho();
    void DrawBackground();
    void ApplyCamera();
    void DrawCovers (const CoverFlowFrame& frame, bool reflection, bool picking);
    void DrawCover (const CoverFlowFrame& frame, int index, bool reflection, bool picking);
    static void DrawCoverQuad (float width, float height, float alpha, bool reflection);

    std::unique_ptr<CoverFlowPluginInterface> strategy;
    CoverTexture background;
    int viewportWidth = 0;
    int viewportHeight = 0;
    std::array<unsigned int, selectBufferWords> selectBuffer {};
};

} // namespace NORVELL_VEXEL
