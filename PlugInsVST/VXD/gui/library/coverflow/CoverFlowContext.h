#pragma once

#include "CoverFlowFrame.h"
#include "CoverFlowHits.h"
#include "CoverFlowMotion.h"
#include "CoverFlowOpenGL.h"
#include "VXDCoverContextListener.h"

#include <juce_opengl/juce_opengl.h>

#include <functional>
#include <vector>

namespace NORVELL_VEXEL
{
/** The OpenGL view of the cover flow: the covers and their textures, the
    animated position and an animation thread named "CoverFlow".

    The toolkit renders on a GL thread of its own; every GL call of the view
    runs there with the context current: textures of covers added on the
    message thread are uploaded at the next frame, and those of cleared
    covers deleted there; a click is picked there and answered on the
    message thread. The lock guards what both threads read (covers, motion,
    sizes, textures waiting to be made or deleted). */
class CoverFlowContext : public juce::Component,
                         private juce::OpenGLRenderer,
                         private juce::Thread
{
public:
    static constexpr const char* viewName = "CoverFlow";
    static constexpr int animationPriority = 5;
    /** Added to the view's height in the viewport of a resize, which lifts the row. */
    static constexpr int resizeHeightExtra = 33;

    explicit CoverFlowContext (VXDCoverContextListener* listener);
    ~CoverFlowContext() override;

    /** Starts the animation thread at a priority of the old toolkit's scale (0..10, 5 normal). */
    void StartAnimation (int priority);
    void SetListener (VXDCoverContextListener* newListener);

    void AddCover (const juce::String& author, const juce::String& name, juce::Image image);
    void ClearCovers();
    void SetBackground (const juce::Image& image);

    int GetCoverCount() const;
    int GetCurrentIndex() const;
    float GetPosition() const;
    int GetCoversBefore() const;
    int GetCoversAfter() const;
    int GetBump() const;
    /** Clamped to the covers; nothing with no covers. */
    void SetCurrentIndex (int index);
    juce::String GetCoverName (int index) const;
    juce::String GetCoverAuthor (int index) const;
    bool IsAtRest() const;

    /** Whether the GL context has been set up. */
    bool IsContextReady() const noexcept { return contextReady; }
    /** Frames rendered so far. */
    int GetFrameCount() const noexcept { return frames.load(); }
    /** Cover textures alive in the GL context. */
    int GetLiveTextureCount() const noexcept { return liveTextures.load(); }
    /** The next frame as drawn, handed to `done` on the message thread. */
    void CaptureFrame (std::function<void (const juce::Image&)> done);
    /** Asks the GL thread for one frame. */
    void RequestFrame() { openGL.triggerRepaint(); }
    /** Runs one animation step at once (what the thread does each period). */
    void StepAnimation (double nowMs);

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void resized() override;
    void paint (juce::Graphics&) override {}

private:
    struct Cover
    {
        juce::String author;
        juce::String name;
        juce::Image image;
        CoverTexture texture;
    };

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;
    void run() override;

    /** Under the lock on the GL thread: textures to delete and to make, then the frame's copy. */
    void PrepareFrame();
    void QueuePick (juce::Point<int> at, bool doubleClick);
    void HandlePick (const CoverFlowHits& result, bool doubleClick);
    void Wake();

    juce::OpenGLContext openGL;
    juce::CriticalSection lock;
    std::vector<Cover> covers;
    std::vector<CoverTexture> texturesToDelete;
    juce::Image pendingBackground;
    bool backgroundPending = false;
    CoverFlowMotion motion;
    int coversBefore = 15;
    int coversAfter = 15;
    int viewWidth = 0;
    int viewHeight = 0;
    int viewportHeight = 0;
    bool viewportChanged = false;
    std::function<void (const juce::Image&)> captureDone;

    // GL thread only.
    CoverFlowOpenGL renderer;
    CoverFlowFrame frame;
    CoverFlowHits pickHits;

    // Message thread only.
    VXDCoverContextListener* listener = nullptr;
    CoverFlowHits hits;
    juce::Point<int> mousePosition;
    std::atomic<bool> contextReady { false };
    std::atomic<int> frames { 0 };
    std::atomic<int> liveTextures { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CoverFlowContext)
};

} // namespace NORVELL_VEXEL
