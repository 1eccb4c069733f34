#pragma once

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class NJKernelListener;

/** Mix-in of views that send GUI messages and kernel requests: it keeps the
    editor interface (not owned) and registers the view's kernel listeners
    through it, by the low 16 bits of the kind, the width of a kernel event
    kind. */
class UIEventSender
{
public:
    explicit UIEventSender (NJGuiInterface* gui) noexcept : guiInterface (gui) {}
    virtual ~UIEventSender() = default;

    UIEventSender (const UIEventSender&) = delete;
    UIEventSender& operator= (const UIEventSender&) = delete;

    void AddKernelListener (int kind, NJKernelListener* listener);
    void RemoveKernelListener (int kind, NJKernelListener* listener);

    NJGuiInterface* GetGuiInterface() const noexcept { return guiInterface; }

    static constexpr int NarrowKind (int kind) noexcept { return (int) (kind & 0xffff); }

private:
    NJGuiInterface* guiInterface;
};

} // namespace NORVELL_VEXEL
