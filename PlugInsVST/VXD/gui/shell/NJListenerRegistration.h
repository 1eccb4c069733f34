#pragma once

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class NJGuiMessageListener;
class NJKernelListener;
class NJParameterListener;

/** One listener registered with the editor interface for one key (a
    parameter id, a GUI message type or a kernel event kind), held for as
    long as this object lives: the destructor removes it again, so a view
    that is gone is never called back. Move-only; an empty registration
    (default-made, moved from or reset) holds nothing. Message thread only. */
class NJListenerRegistration
{
public:
    NJListenerRegistration() noexcept = default;
    ~NJListenerRegistration() { Reset(); }

    NJListenerRegistration (NJListenerRegistration&& other) noexcept;
    NJListenerRegistration& operator= (NJListenerRegistration&& other) noexcept;
    NJListenerRegistration (const NJListenerRegistration&) = delete;
    NJListenerRegistration& operator= (const NJListenerRegistration&) = delete;

    /** Each registers at once; with a null interface or listener the result is empty. */
    static NJListenerRegistration Parameter (NJGuiInterface* gui, int id, NJParameterListener* listener);
    static NJListenerRegistration GuiMessage (NJGuiInterface* gui, int type, NJGuiMessageListener* listener);
    static NJListenerRegistration Kernel (NJGuiInterface* gui, int kind, NJKernelListener* listener);

    /** Removes the registration now; nothing when empty. */
    void Reset();

    bool IsActive() const noexcept { return gui != nullptr; }
    /** The key, or -1 when empty. */
    int GetKey() const noexcept { return gui != nullptr ? key : -1; }

private:
    enum class Table
    {
        parameter,
        guiMessage,
        kernel
    };

    NJListenerRegistration (NJGuiInterface* gui, Table table, int key, void* listener) noexcept;

    NJGuiInterface* gui = nullptr;
    Table table = Table::parameter;
    int key = -1;
    void* listener = nullptr;
};

} // namespace NORVELL_VEXEL
