#pragma once

namespace NORVELL_VEXEL
{
struct PortBuffer;

/** The output ports of the project's global module instances, as the bus
    stages reach them: each entry a buffer, the shared silent audio buffer until
    a stage binds its own. */
class ModulePortTable
{
public:
    /** Groups of 8, 6, 2, 2 and 2 ports for the global instances, plus a group of 4. */
    static constexpr int portCount = 24;

    ModulePortTable() noexcept { Init(); }
    ModulePortTable (const ModulePortTable&) = delete;
    ModulePortTable& operator= (const ModulePortTable&) = delete;

    /** Every port back to the silent audio buffer. */
    void Init() noexcept;

    PortBuffer* Get (int port) const noexcept;
    /** False for a port outside the table. */
    [[nodiscard]] bool Set (int port, PortBuffer* buffer) noexcept;

private:
    PortBuffer* ports[portCount] {};
};

} // namespace NORVELL_VEXEL
