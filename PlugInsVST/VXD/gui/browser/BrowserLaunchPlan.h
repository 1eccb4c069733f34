#pragma once

namespace NORVELL_VEXEL
{
/** What the browser's launcher does once the window has closed, from the
    page shown, whether "Open" ended it and the chosen row. A row of -1 (a
    jog push with nothing selected) loads nothing: it would name the preview
    copy, not a listed item. */
class BrowserLaunchPlan
{
public:
    enum class Action
    {
        none,
        loadProject,
        loadKit,
        loadInstrument,
        restoreInstrument,
        loadSample
    };

    static constexpr int projectPage = 0;
    static constexpr int kitPage = 1;
    static constexpr int instrumentPage = 2;
    static constexpr int diskPage = 3;

    /** `previewIndex`: the row the instrument page already loaded to audition (-1 none). */
    static Action After (int page, bool confirmed, int index, int previewIndex, bool hasFile) noexcept;

    BrowserLaunchPlan() = delete;
};

} // namespace NORVELL_VEXEL
