#pragma once

#include "PlugInTypes.h"

namespace platform
{
/** A plug-in's own view inside a host window. The host gives it a port while
    the window is shown and takes it away (null) before closing. */
class CCustomView
{
public:
    CCustomView() = default;
    virtual ~CCustomView() = default;

    CCustomView (const CCustomView&) = delete;
    CCustomView& operator= (const CCustomView&) = delete;

    virtual void SetViewPort (PlugInViewPort* port) { viewPort = port; }
    PlugInViewPort* GetViewPort() const noexcept { return viewPort; }

    void SetRect (const PlugInRect& rect) noexcept { bounds = rect; }
    PlugInRect GetRect() const noexcept { return bounds; }

    /** The host asks for the given area to be drawn. */
    virtual void Draw (const PlugInRect& area) {}

    /** The host's window was resized by its user: the view takes what it
        allows of `width` x `height` and returns its size then. This view
        keeps its size. */
    virtual PlugInRect RequestSize (int32_t width, int32_t height) { return GetRect(); }

    /** The view takes in what its window system sent it and puts its
        painting there, for about `milliseconds` (PlugInRoutines::SettleView).
        Nothing to do for this view. */
    virtual void Settle (int32_t milliseconds) {}

private:
    PlugInViewPort* viewPort = nullptr;
    PlugInRect bounds;
};

/** The native window of a view port (0 when the port has none): the host
    extension a plug-in uses to attach its own toolkit's window. */
void* GetNativeWindowOfViewPort (const PlugInViewPort* port) noexcept;

} // namespace platform
