#pragma once

namespace NORVELL_VEXEL
{
class NorvellPreset;

/** How a parameter write of the editor reaches the kernel and the views. */
struct EditorWrite
{
    bool notify = true;
    bool toKernel = true;
    bool f0 = true;
    bool f1 = true;
};

/** What the editor's GUI message handlers ask of the editor itself: its
    screens, its views' refresh, its render popup and its parameter writes.
    The editor implements it. Message thread only. */
class EditorActions
{
public:
    virtual ~EditorActions() = default;

    virtual void ShowUpperScreen (bool open, int page) = 0;
    virtual void ShowLowerScreen (bool open, int page) = 0;
    virtual void ScrollToPanel() = 0;
    /** Every view reads the current preset again. */
    virtual void RefreshViews() = 0;
    /** The render popup's "hold" line. */
    virtual void ShowRenderHoldLine (bool shown) = 0;
    /** A write through the GUI event manager, stored, then announced to the views when asked. */
    virtual void SetParameter (int id, float value, EditorWrite write) = 0;
    virtual float GetParameter (int id) = 0;
    virtual NorvellPreset* GetShownPreset() = 0;
};

} // namespace NORVELL_VEXEL
