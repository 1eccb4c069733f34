/*
 * The message thread edits the covers and the motion's target, the animation thread steps the
 * motion, and the GL thread uploads, draws and picks. A change is stored under the lock and a
 * repaint asked for; PrepareFrame then takes it up on the GL thread and copies what Render needs.
 * A click travels from mouseDown through QueuePick to the GL thread and returns as a message to
 * HandlePick, which sets a new target or starts a bump and wakes the animation thread.
 * StartAnimation has to run once before the row moves by itself.
 */
#include "CoverFlowContext.h"

#include "platform/win/ThreadPriority.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
using namespace juce::gl;

CoverFlowContext::CoverFlowContext (VXDCoverContextListener* listenerToUse)
    : juce::Component (viewName), juce::Thread (viewName), listener (listenerToUse)
{
    setOpaque (true);
    openGL.setRenderer (this);
    // The fixed-function pipeline: textured quads and selection-mode picking.
    openGL.setOpenGLVersionRequired (juce::OpenGLContext::defaultGLVersion);
    // Painting is left to renderOpenGL, and a frame is drawn when triggerRepaint asks for one, so
    // a change to what is shown has to request it.
    openGL.setComponentPaintingEnabled (false);
    openGL.setContinuousRepainting (false);
    // Attached last: the renderer and the options must be in place before the context exists.
    openGL.attachTo (*this);
}

CoverFlowContext::~CoverFlowContext()
{
    JUCE_ASSERT_MESSAGE_THREAD
    listener = nullptr;
    // The exit flag goes up before the notify, so a thread woken from its endless wait sees it.
    // The thread has to end before the detach because its loop uses the GL context object.
    signalThreadShouldExit();
    notify();
    waitForThreadToExit (-1);
    // Closing the context deletes the textures on the GL thread.
    openGL.detach();
}

void CoverFlowContext::StartAnimation (int priority)
{
    using P = platform::ThreadPriority;
    switch (platform::PriorityFromToolkitLevel (priority))
    {
        case P::background: startThread (juce::Thread::Priority::background); break;
        case P::low: startThread (juce::Thread::Priority::low); break;
        case P::normal: startThread (juce::Thread::Priority::normal); break;
        case P::high: startThread (juce::Thread::Priority::high); break;
        case P::highest: startThread (juce::Thread::Priority::highest); break;
    }
}

void CoverFlowContext::SetListener (VXDCoverContextListener* newListener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listener = newListener;
}

// The cover starts with texture name 0, which is what makes PrepareFrame upload it. An invalid
// image stays without a texture but still takes up an index.
void CoverFlowContext::AddCover (const juce::String& author, const juce::String& name, juce::Image image)
{
    JUCE_ASSERT_MESSAGE_THREAD
    {
        const juce::ScopedLock sl (lock);
        covers.push_back ({ author, name, std::move (image), {} });
    }
    openGL.triggerRepaint();
}

// Texture names are only set aside here, as deleting them needs the GL thread; PrepareFrame or the
// closing of the context does it.
void CoverFlowContext::ClearCovers()
{
    JUCE_ASSERT_MESSAGE_THREAD
    {
        const juce::ScopedLock sl (lock);
        for (auto& cover : covers)
            if (cover.texture.name != 0)
                texturesToDelete.push_back (cover.texture);
        covers.clear();
    }
    // A double click after this finds no earlier press to refer to.
    hits.Clear();
    openGL.triggerRepaint();
}

// Only the last picture set before a frame is uploaded. The image shares its pixels with the
// caller's, so they should stay unchanged until then.
void CoverFlowContext::SetBackground (const juce::Image& image)
{
    JUCE_ASSERT_MESSAGE_THREAD
    {
        const juce::ScopedLock sl (lock);
        pendingBackground = image;
        backgroundPending = true;
    }
    openGL.triggerRepaint();
}

int CoverFlowContext::GetCoverCount() const
{
    const juce::ScopedLock sl (lock);
    return (int) covers.size();
}

// The cover the row is heading for; GetPosition tells where it is on the way there.
int CoverFlowContext::GetCurrentIndex() const
{
    const juce::ScopedLock sl (lock);
    return motion.target;
}

float CoverFlowContext::GetPosition() const
{
    const juce::ScopedLock sl (lock);
    return motion.position;
}

int CoverFlowContext::GetCoversBefore() const
{
    const juce::ScopedLock sl (lock);
    return coversBefore;
}

int CoverFlowContext::GetCoversAfter() const
{
    const juce::ScopedLock sl (lock);
    return coversAfter;
}

int CoverFlowContext::GetBump() const
{
    const juce::ScopedLock sl (lock);
    return motion.bump;
}

bool CoverFlowContext::IsAtRest() const
{
    const juce::ScopedLock sl (lock);
    return motion.IsAtRest();
}

void CoverFlowContext::SetCurrentIndex (int index)
{
    {
        const juce::ScopedLock sl (lock);
        // With no covers the upper bound would be -1, below the lower one, which std::clamp does
        // not allow. With five covers, 9 becomes 4.
        if (covers.empty())
            return;
        motion.target = std::clamp (index, 0, (int) covers.size() - 1);
    }
    Wake();
}

juce::String CoverFlowContext::GetCoverName (int index) const
{
    const juce::ScopedLock sl (lock);
    return index >= 0 && index < (int) covers.size() ? covers[(size_t) index].name : juce::String();
}

juce::String CoverFlowContext::GetCoverAuthor (int index) const
{
    const juce::ScopedLock sl (lock);
    return index >= 0 && index < (int) covers.size() ? covers[(size_t) index].author : juce::String();
}

// One request waits at a time: a second one made before the next frame replaces the first, whose
// callback then never runs.
void CoverFlowContext::CaptureFrame (std::function<void (const juce::Image&)> done)
{
    JUCE_ASSERT_MESSAGE_THREAD
    {
        const juce::ScopedLock sl (lock);
        captureDone = std::move (done);
    }
    openGL.triggerRepaint();
}

void CoverFlowContext::Wake()
{
    notify();
    openGL.triggerRepaint();
}

void CoverFlowContext::StepAnimation (double nowMs)
{
    const juce::ScopedLock sl (lock);
    motion.Step (nowMs);
}

void CoverFlowContext::run()
{
    while (! threadShouldExit())
    {
        int sleepMs = 0;
        bool resting = false;
        {
            // The state is copied so that the waits below happen without the lock, which the other
            // two threads need.
            const juce::ScopedLock sl (lock);
            resting = motion.IsAtRest();
            sleepMs = motion.SleepMs();
        }
        // At rest nothing changes on screen: the thread sleeps until a move or a bump wakes it.
        if (resting)
        {
            // A notify sent between reading the state and this wait is kept, so a move made in
            // that gap is not slept through.
            wait (-1);
            continue;
        }
        wait (sleepMs);
        if (threadShouldExit())
            break;
        const double now = juce::Time::getMillisecondCounterHiRes();
        openGL.triggerRepaint();
        StepAnimation (now);
    }
}

// Only records the sizes, since the GL viewport can be changed on the GL thread alone. A view of
// 400 x 200 gets a viewport of 400 x 233, while the frame keeps 200.
void CoverFlowContext::resized()
{
    const juce::ScopedLock sl (lock);
    viewWidth = getWidth();
    viewHeight = getHeight();
    viewportHeight = getHeight() + resizeHeightExtra;
    viewportChanged = true;
}

void CoverFlowContext::newOpenGLContextCreated()
{
    int width = 0, height = 0;
    {
        const juce::ScopedLock sl (lock);
        width = viewWidth;
        height = viewHeight;
        coversBefore = renderer.GetStrategy().GetCoversBefore();
        coversAfter = renderer.GetStrategy().GetCoversAfter();
        // Covers added before the context existed keep no texture names of it.
        for (auto& cover : covers)
            cover.texture = {};
    }
    const double scale = openGL.getRenderingScale();
    renderer.InitGL (juce::roundToInt (width * scale), juce::roundToInt (height * scale));
    contextReady = true;
    // The listener belongs to the message thread, and the view may be gone by the time the message
    // runs.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<CoverFlowContext> (this)] {
        if (safe != nullptr && safe->listener != nullptr)
            safe->listener->ContextCreated();
    });
}

// The last moment the context's textures can be freed: those of cleared covers still waiting as
// well as those of covers in the list.
void CoverFlowContext::openGLContextClosing()
{
    const juce::ScopedLock sl (lock);
    for (auto& texture : texturesToDelete)
        CoverFlowOpenGL::DeleteTexture (texture);
    texturesToDelete.clear();
    for (auto& cover : covers)
        CoverFlowOpenGL::DeleteTexture (cover.texture);
    renderer.ReleaseBackground();
    liveTextures = 0;
    contextReady = false;
}

void CoverFlowContext::PrepareFrame()
{
    const juce::ScopedLock sl (lock);
    for (auto& texture : texturesToDelete)
    {
        CoverFlowOpenGL::DeleteTexture (texture);
        --liveTextures;
    }
    texturesToDelete.clear();
    if (backgroundPending)
    {
        const CoverTexture made = CoverFlowOpenGL::CreateTexture (pendingBackground);
        renderer.SetBackgroundTexture (made);
        // Unlike a cover's image, the background is not kept after its upload; a new context needs
        // SetBackground again.
        pendingBackground = {};
        backgroundPending = false;
    }
    for (auto& cover : covers)
        if (cover.texture.name == 0 && cover.image.isValid())
        {
            // The image stays with the cover, so a later context can upload it anew. A failed
            // upload leaves the name 0 and is tried again at the next frame.
            cover.texture = CoverFlowOpenGL::CreateTexture (cover.image);
            if (cover.texture.name != 0)
                ++liveTextures;
        }
    if (viewportChanged)
    {
        const double scale = openGL.getRenderingScale();
        renderer.Resize (juce::roundToInt (viewWidth * scale), juce::roundToInt (viewportHeight * scale));
        viewportChanged = false;
    }
    frame.position = motion.position;
    frame.target = motion.target;
    frame.bump = motion.bump;
    frame.coversBefore = coversBefore;
    frame.coversAfter = coversAfter;
    frame.width = viewWidth;
    frame.height = viewHeight;
    frame.covers.clear();
    // Covers without a texture are copied too, so an index in the frame is the same index in the
    // cover list.
    for (const auto& cover : covers)
        frame.covers.push_back (cover.texture);
}

void CoverFlowContext::renderOpenGL()
{
    PrepareFrame();
    renderer.Render (frame);
    ++frames;
    std::function<void (const juce::Image&)> done;
    {
        const juce::ScopedLock sl (lock);
        done = std::move (captureDone);
        // A moved-from function has no defined content; without this the next frame might capture
        // again.
        captureDone = nullptr;
    }
    if (done == nullptr)
        return;
    const double scale = openGL.getRenderingScale();
    const int w = juce::roundToInt (frame.width * scale), h = juce::roundToInt (frame.height * scale);
    // An image needs at least one pixel each way, even when the view has no size yet.
    juce::Image image (juce::Image::ARGB, std::max (1, w), std::max (1, h), false);
    {
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        // GL rows count from the foot: read them bottom-up into the picture's rows.
        glPixelStorei (GL_PACK_ALIGNMENT, 4);
        // With a height of 200, picture row 0 is GL row 199.
        for (int row = 0; row < h; ++row)
            glReadPixels (0, h - 1 - row, w, 1, GL_BGRA_EXT, GL_UNSIGNED_BYTE, pixels.getLinePointer (row));
    }
    // The message holds the picture and the callback but not the view, so it does not depend on
    // the view still existing.
    juce::MessageManager::callAsync ([image, done = std::move (done)] { done (image); });
}

void CoverFlowContext::QueuePick (juce::Point<int> at, bool doubleClick)
{
    if (! contextReady)
        return;
    // Queued without blocking, so the message thread carries on and gets the answer later.
    openGL.executeOnGLThread (
        [this, at, doubleClick, safe = juce::Component::SafePointer<CoverFlowContext> (this)] (juce::OpenGLContext&) {
            CoverFlowHits result;
            if (! doubleClick)
            {
                // Brings the frame up to date, so the pick tests the present covers and position,
                // not those last drawn.
                PrepareFrame();
                renderer.Pick (at.x, at.y, frame, result);
            }
            juce::MessageManager::callAsync ([safe, result, doubleClick] {
                if (safe != nullptr)
                    safe->HandlePick (result, doubleClick);
            });
        },
        false);
}

void CoverFlowContext::mouseDown (const juce::MouseEvent& event)
{
    mousePosition = event.getPosition();
    QueuePick (mousePosition, false);
}

void CoverFlowContext::mouseDoubleClick (const juce::MouseEvent& event)
{
    juce::ignoreUnused (event);
    // No new pick: the answer follows the press's in the GL thread's queue.
    QueuePick (mousePosition, true);
}

// A press replaces the stored hits; a double click brings none of its own and relies on those of
// the press before it.
void CoverFlowContext::HandlePick (const CoverFlowHits& result, bool doubleClick)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (doubleClick)
    {
        if (hits.IsEmpty() || listener == nullptr)
            return;
        int target = 0;
        float position = 0.0f;
        int count = 0;
        {
            const juce::ScopedLock sl (lock);
            target = motion.target;
            position = motion.position;
            count = (int) covers.size();
        }
        // The target can outlive a cleared list, hence the count check. With cover 3 hit, position
        // 2.4 is 0.6 away and passes; 1.8 is 1.2 away and is ignored, as the row is still
        // travelling.
        if (target < count && std::abs (position - (float) hits.Nearest()) < 1.0f)
            listener->CoverDoubleClicked (target, GetCoverName (target), GetCoverAuthor (target));
        return;
    }
    hits = result;
    if (hits.IsEmpty())
        return;
    const int index = hits.Nearest();
    bool clickedCurrent = false;
    {
        const juce::ScopedLock sl (lock);
        // Picked from a list that has changed since.
        if (index >= (int) covers.size())
            return;
        // A click on the target bumps it, even while the row is still easing towards it.
        clickedCurrent = index == motion.target;
        if (clickedCurrent)
            motion.bump = CoverFlowMotion::bumpStart;
        else
            motion.target = index;
    }
    Wake();
    // Called after the lock is released, so the listener's work does not hold up the other
    // threads.
    if (! clickedCurrent && listener != nullptr)
        listener->CoverClicked (index, GetCoverName (index), GetCoverAuthor (index));
}

} // namespace NORVELL_VEXEL
