#pragma once

namespace NORVELL_VEXEL
{
/** The names the module-graph editor shows on the input and output ports of
    the module kinds, indexed from 0 as the connections number the ports. */
struct ModulePortNames
{
    static constexpr int maxPorts = 10;

    /** The name of an input or output port; null for kinds without names and
        for ports past the kind's list. */
    static const char* GetInput (int kind, int port) noexcept;
    static const char* GetOutput (int kind, int port) noexcept;

    /** Length of a kind's input or output list (0 when it has none). */
    static int GetInputCount (int kind) noexcept;
    static int GetOutputCount (int kind) noexcept;

    ModulePortNames() = delete;
};

inline const char* GetInputPortName (int kind, int port) noexcept { return ModulePortNames::GetInput (kind, port); }
inline const char* GetOutputPortName (int kind, int port) noexcept { return ModulePortNames::GetOutput (kind, port); }

} // namespace NORVELL_VEXEL
