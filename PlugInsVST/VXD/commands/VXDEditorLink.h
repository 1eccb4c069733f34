#pragma once

namespace NORVELL_VEXEL
{
class NJParameterMessenger;

/** What the editing commands ask of the open editor: its messenger, which
    reaches the views, and a redraw of its preset display. The editor
    implements it and hands itself to the instance's GUI message relay while
    it is open. Message thread only. */
class VXDEditorLink
{
public:
    virtual ~VXDEditorLink() = default;
    virtual NJParameterMessenger& GetMessenger() = 0;
    /** Shows a track's preset again (-1: every track). */
    virtual void RefreshCurrentPreset (int track) = 0;
};

} // namespace NORVELL_VEXEL
