#pragma once

#include <optional>

namespace NORVELL_VEXEL
{
/** One press-and-drag over a step row: the press toggles its own column;
    moving on to other columns gives each the press column's new state once
    (columns already in that state are left alone), and coming back over
    the press column or the last one changes nothing. */
class StepPaintStroke
{
public:
    struct Toggle
    {
        int column;
        bool on;
    };

    void Begin (int column) noexcept
    {
        pressColumn = column;
        lastColumn = -1;
    }
    void End() noexcept { pressColumn = lastColumn = -1; }
    bool IsActive() const noexcept { return pressColumn >= 0; }
    int GetPressColumn() const noexcept { return pressColumn; }
    int GetLastColumn() const noexcept { return lastColumn; }

    /** The toggle the mouse at `column` asks for: `pressLit` is whether the
        press column is lit now, `columnLit` whether `column` is. */
    std::optional<Toggle> At (int column, bool pressLit, bool columnLit) noexcept;

private:
    int pressColumn = -1;
    int lastColumn = -1;
};

} // namespace NORVELL_VEXEL
