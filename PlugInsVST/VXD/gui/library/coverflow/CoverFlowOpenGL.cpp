/*
 * Draws a row of textured cover quads with fixed-function GL and finds the covers under a point by
 * replaying the same drawing in selection mode. Render() reapplies the projection, clears, paints
 * the background in pixel space, then draws the mirrored covers and the covers themselves, each
 * placed by the strategy. Pick() runs the same camera and cover code under a narrowed projection,
 * so its hits match what is shown. Both use the viewport size last stored by Resize().
 */
#include "CoverFlowOpenGL.h"

#include "CoverFlowGeometry.h"
#include "CoverFlowPluginOriginal.h"
#include "CoverFlowProjection.h"

#include <juce_opengl/juce_opengl.h>

namespace NORVELL_VEXEL
{
using namespace juce::gl;

CoverFlowOpenGL::CoverFlowOpenGL() : strategy (std::make_unique<CoverFlowPluginOriginal>()) {}

void CoverFlowOpenGL::InitGL (int width, int height)
{
    glClearColor (0.0f, 0.0f, 0.0f, 0.0f);
    glShadeModel (GL_SMOOTH);
    glHint (GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glDepthFunc (GL_LEQUAL);
    glClearDepth (1.0);
    glEnable (GL_LIGHT0);
    const GLfloat specular[] = { 1.0f, 1.0f, 1.0f, 1.0f };
    const GLfloat shininess[] = { 50.0f };
    const GLfloat lightPosition[] = { 0.0f, 0.0f, 5.0f, 0.0f };
    glMaterialfv (GL_FRONT, GL_SPECULAR, specular);
    glMaterialfv (GL_FRONT, GL_SHININESS, shininess);
    glLightfv (GL_LIGHT0, GL_POSITION, lightPosition);
    Resize (width, height);
}

void CoverFlowOpenGL::Resize (int width, int height)
{
    viewportWidth = width;
    viewportHeight = height;
    ApplyProjection();
}

void CoverFlowOpenGL::ApplyProjection()
{
    glViewport (0, 0, viewportWidth, viewportHeight);
    glMatrixMode (GL_PROJECTION);
    glLoadIdentity();
    const float aspect = viewportHeight > 0 ? (float) viewportWidth / (float) viewportHeight : 1.0f;
    CoverFlowProjection::Perspective (fieldOfView, (double) aspect, nearPlane, farPlane);
    glMatrixMode (GL_MODELVIEW);
    glLoadIdentity();
}

// An invalid picture yields a default CoverTexture; otherwise the caller owns the new GL name and
// must pass it to DeleteTexture() or hand it to SetBackgroundTexture().
CoverTexture CoverFlowOpenGL::CreateTexture (const juce::Image& image)
{
    CoverTexture texture;
    if (! image.isValid())
        return texture;
    // The upload reads four bytes a pixel in BGRA order, so other picture formats are converted
    // first.
    const juce::Image argb = image.convertedToFormat (juce::Image::ARGB);
    const juce::Image::BitmapData pixels (argb, juce::Image::BitmapData::readOnly);
    GLuint name = 0;
    glGenTextures (1, &name);
    glBindTexture (GL_TEXTURE_2D, name);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // No mipmaps are uploaded, and GL's default minifying filter would need them, leaving the
    // texture incomplete.
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // The toolkit's rows may be padded.
    glPixelStorei (GL_UNPACK_ROW_LENGTH, pixels.lineStride / pixels.pixelStride);
    glPixelStorei (GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D (GL_TEXTURE_2D, 0, GL_RGBA, pixels.width, pixels.height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, pixels.data);
    // Put back to 0, or later uploads in this context would use this picture's row length.
    glPixelStorei (GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture (GL_TEXTURE_2D, 0);
    texture.name = name;
    texture.width = pixels.width;
    texture.height = pixels.height;
    return texture;
}

void CoverFlowOpenGL::DeleteTexture (CoverTexture& texture)
{
    if (texture.name != 0)
    {
        GLuint name = texture.name;
        glDeleteTextures (1, &name);
    }
    texture = {};
}

// Takes over the given texture, which must not be the one already held, since the old name is
// deleted before the new one is stored.
void CoverFlowOpenGL::SetBackgroundTexture (CoverTexture texture)
{
    DeleteTexture (background);
    background = texture;
}

void CoverFlowOpenGL::ReleaseBackground()
{
    DeleteTexture (background);
}

// Switches to pixel coordinates with y running down from the top: the translation and flip turn y
// into height - y, so in a 300-pixel view y = 0 lands at 300, GL's top edge. It leaves a pushed
// matrix on both stacks and ends in model-view mode, so each call needs its EndOrtho().
void CoverFlowOpenGL::BeginOrtho()
{
    glMatrixMode (GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    CoverFlowProjection::Ortho2D (0.0, (double) viewportWidth, 0.0, (double) viewportHeight);
    glScalef (1.0f, -1.0f, 1.0f);
    glTranslatef (0.0f, (float) -viewportHeight, 0.0f);
    glMatrixMode (GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable (GL_BLEND);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable (GL_TEXTURE_2D);
}

void CoverFlowOpenGL::EndOrtho()
{
    glDisable (GL_TEXTURE_2D);
    glDisable (GL_BLEND);
    glPopMatrix();
    glMatrixMode (GL_PROJECTION);
    glPopMatrix();
    glMatrixMode (GL_MODELVIEW);
}

void CoverFlowOpenGL::DrawBackground()
{
    BeginOrtho();
    const float w = (float) viewportWidth, h = (float) viewportHeight;
    if (background.name != 0)
    {
        glBindTexture (GL_TEXTURE_2D, background.name);
        glColor4f (1.0f, 1.0f, 1.0f, 1.0f);
    }
    else
    {
        glDisable (GL_TEXTURE_2D);
        glColor4f (0.0f, 0.0f, 0.0f, 1.0f);
    }
    glBegin (GL_QUADS);
    glTexCoord2f (0.0f, 0.0f);
    glVertex2f (0.0f, 0.0f);
    glTexCoord2f (0.0f, 1.0f);
    glVertex2f (0.0f, h);
    glTexCoord2f (1.0f, 1.0f);
    glVertex2f (w, h);
    glTexCoord2f (1.0f, 0.0f);
    glVertex2f (w, 0.0f);
    glEnd();
    glBindTexture (GL_TEXTURE_2D, 0);
    EndOrtho();
}

void CoverFlowOpenGL::ApplyCamera()
{
    glTranslatef (cameraX, cameraY, cameraZ);
    glRotatef (0.0f, 0.0f, 1.0f, 0.0f);
    glRotatef (0.0f, 1.0f, 0.0f, 0.0f);
}

void CoverFlowOpenGL::Render (const CoverFlowFrame& frame)
{
    // The toolkit sets a viewport of the drawable's size before each frame.
    ApplyProjection();
    glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode (GL_MODELVIEW);
    glLoadIdentity();
    DrawBackground();
    if (frame.covers.empty())
        return;
    ApplyCamera();
    if (reflectionHeight > 0)
    {
        glPushMatrix();
        // Flip and shift map y to -(y + 2), mirroring about y = -1, the foot of each quad. With
        // CoverFlowPluginOriginal a mirrored foot at -1 - 0.05 lands at -0.95, where the upright
        // cover's foot at -1 + 0.05 also stands, so the two meet.
        glScalef (1.0f, -1.0f, 1.0f);
        glTranslatef (0.0f, 2.0f, 0.0f);
        DrawCovers (frame, true, false);
        glPopMatrix();
    }
    DrawCovers (frame, false, false);
}

void CoverFlowOpenGL::DrawCovers (const CoverFlowFrame& frame, bool reflection, bool picking)
{
    for (int i = 0; i < (int) frame.covers.size(); ++i)
        DrawCover (frame, i, reflection, picking);
}

void CoverFlowOpenGL::DrawCover (const CoverFlowFrame& frame, int index, bool reflection, bool picking)
{
    const float alpha = CoverFlowGeometry::VisibilityAlpha (index, frame.position, frame.coversBefore, frame.coversAfter);
    glPushMatrix();
    const CoverPlacement p = strategy->Place (reflection, frame.position, index, frame.target, frame.bump);
    glTranslatef (p.x, p.y, p.z);
    glRotatef (p.angleDegrees, 0.0f, 1.0f, 0.0f);
    glTranslatef (0.0f, 0.0f, p.bumpZ);
    // A cover whose picture is not uploaded (yet) borrows the first one's.
    const CoverTexture& texture = frame.covers[(size_t) index].name != 0 ? frame.covers[(size_t) index] : frame.covers.front();
    // The cover's index becomes its selection name, replacing the one Pick() pushed, so a hit
    // record leads back to the cover.
    if (picking)
        glLoadName ((GLuint) index);
    else
        glBindTexture (GL_TEXTURE_2D, texture.name);
    const auto size = CoverFlowGeometry::FitQuad (texture.width, texture.height);
    // Covers faded to pickableAlpha or below are still drawn but cannot be hit.
    if (! picking || alpha > CoverFlowGeometry::pickableAlpha)
        DrawCoverQuad (size.width, size.height, alpha, reflection);
    glPopMatrix();
}

void CoverFlowOpenGL::DrawCoverQuad (float width, float height, float alpha, bool reflection)
{
    const float hw = width / 2.0f;
    glPushMatrix();
    glEnable (GL_BLEND);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable (GL_DEPTH_TEST);
    glEnable (GL_TEXTURE_2D);
    glBegin (GL_QUADS);
    if (reflection)
    {
        // Only the lowest share of the picture is mirrored: were it 0.25 with a height of 2, the
        // quad would run from -1 to -0.5 and the texture from 1 to 0.75.
        const float share = CoverFlowGeometry::reflectionShare;
        glColor4f (1.0f, 1.0f, 1.0f, alpha * 0.5f);
        glTexCoord2f (0.0f, 1.0f);
        glVertex3f (-hw, -1.0f, 0.0f);
        glTexCoord2f (1.0f, 1.0f);
        glVertex3f (hw, -1.0f, 0.0f);
        // Smooth shading blends the colours of the corners, so the mirror image fades from half
        // the cover's alpha to nothing.
        glColor4f (1.0f, 1.0f, 1.0f, 0.0f);
        glTexCoord2f (1.0f, 1.0f - share);
        glVertex3f (hw, share * height - 1.0f, 0.0f);
        glTexCoord2f (0.0f, 1.0f - share);
        glVertex3f (-hw, share * height - 1.0f, 0.0f);
    }
    else
    {
        glColor4f (1.0f, 1.0f, 1.0f, alpha);
        glTexCoord2f (0.0f, 1.0f);
        glVertex3f (-hw, -1.0f, 0.0f);
        glTexCoord2f (1.0f, 1.0f);
        glVertex3f (hw, -1.0f, 0.0f);
        glTexCoord2f (1.0f, 0.0f);
        glVertex3f (hw, height - 1.0f, 0.0f);
        glTexCoord2f (0.0f, 0.0f);
        glVertex3f (-hw, height - 1.0f, 0.0f);
    }
    glEnd();
    glDisable (GL_TEXTURE_2D);
    glDisable (GL_DEPTH_TEST);
    glDisable (GL_BLEND);
    glPopMatrix();
}

void CoverFlowOpenGL::Pick (int x, int y, const CoverFlowFrame& frame, CoverFlowHits& hits)
{
    // Saves the viewport, clear colour and matrix mode; matrices are not attributes and have their
    // own pushes below.
    glPushAttrib (GL_ALL_ATTRIB_BITS);
    ApplyProjection();
    GLint viewport[4] = {};
    glGetIntegerv (GL_VIEWPORT, viewport);
    glSelectBuffer (selectBufferWords, selectBuffer.data());
    glRenderMode (GL_SELECT);
    glMatrixMode (GL_PROJECTION);
    glPushMatrix();
    // PickMatrix must come before Perspective: GL multiplies on the right, so the narrowing then
    // acts on projected coordinates.
    glLoadIdentity();
    // Window rows count from the drawable's foot, whatever the viewport's height.
    CoverFlowProjection::PickMatrix ((double) x, (double) (frame.height - y), 2.0, 2.0, viewport);
    const float aspect = viewportHeight > 0 ? (float) viewportWidth / (float) viewportHeight : 1.0f;
    CoverFlowProjection::Perspective (fieldOfView, (double) aspect, nearPlane, farPlane);
    glClearColor (0.0f, 0.0f, 0.0f, 0.0f);
    glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode (GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glInitNames();
    // glLoadName() replaces the top name and fails on an empty stack, so one must be pushed.
    glPushName (0);
    if (! frame.covers.empty())
    {
        ApplyCamera();
        DrawCovers (frame, false, true);
    }
    glPopName();
    glPopMatrix();
    glMatrixMode (GL_PROJECTION);
    glPopMatrix();
    glMatrixMode (GL_MODELVIEW);
    // Leaving selection mode returns the number of hit records, or a negative number when the
    // buffer was too small.
    const GLint hitCount = glRenderMode (GL_RENDER);
    hits.Collect (selectBuffer.data(), selectBufferWords, hitCount);
    glPopAttrib();
}

} // namespace NORVELL_VEXEL
