#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** One typed field of a module kind's record payload. */
struct ModuleParamDescriptor
{
    uint16_t type = 0;   // the typed-value type code
    uint16_t size = 0;   // bytes
    uint16_t offset = 0; // byte offset in the payload (the DSP value block)
};

/** The constant tables of the module library that the kernel core reads: the
    fixed instance list (kind, level and number of each instance), the output
    ports of each kind, the module-state class of each kind and the typed-field
    tables. The module library implements it over its own tables; the kernel
    only asks through this interface. Every query is safe for any argument:
    codes outside the tables give -1, 0 or false. */
class ModuleCatalogue
{
public:
    static constexpr int instanceCount = 1175;
    static constexpr int kindCount = 105;
    static constexpr int maxOutputPorts = 15;
    /** Module-state class of a kind that is never allocated from a pool. */
    static constexpr int noStateClass = 255;

    virtual ~ModuleCatalogue() = default;

    /** Kind, level (0 voice, 1 program, 2 global) and full number within its
        kind and level of an instance 0 to 1174; -1 outside the list. */
    virtual int GetInstanceKind (int instance) const = 0;
    virtual int GetInstanceLevel (int instance) const = 0;
    virtual int GetInstanceNumber (int instance) const = 0;

    /** Output ports of a kind (0 to 15) and the port kind of one of them
        (0 Env Modulation, 1 Audio, 2 Medium, 3 Slow, 4 Trig, 5 Sync; -1 for none). */
    virtual int GetOutputPortCount (int kind) const = 0;
    virtual int GetOutputPortKind (int kind, int port) const = 0;

    /** Module-state class 0 to 6 of a kind, or noStateClass. */
    virtual int GetModuleStateClass (int kind) const = 0;

    /** The typed field `field` of a kind; false when the kind has no such field. */
    virtual bool GetParamDescriptor (int kind, int field, ModuleParamDescriptor& out) const = 0;

    /** The first instance of the run of (level, kind) in the list, or -1. The
        default walks the list; an implementation may answer from a table. */
    virtual int FindFirstInstance (int level, int kind) const;
};

/** Instance 0 to 1174 named by (level, kind, number within kind and level), or
    -1 when the kind has no instance of that number on that level. */
int GetModuleInstanceIndex (const ModuleCatalogue& catalogue, int level, int kind, int number);

/** A catalogue that knows no kind and no instance: a kernel built without the
    module library resolves nothing and drops every record. */
class EmptyModuleCatalogue final : public ModuleCatalogue
{
public:
    int GetInstanceKind (int) const override { return -1; }
    int GetInstanceLevel (int) const override { return -1; }
    int GetInstanceNumber (int) const override { return -1; }
    int GetOutputPortCount (int) const override { return 0; }
    int GetOutputPortKind (int, int) const override { return -1; }
    int GetModuleStateClass (int) const override { return noStateClass; }
    bool GetParamDescriptor (int, int, ModuleParamDescriptor&) const override { return false; }
    int FindFirstInstance (int, int) const override { return -1; }

    static const EmptyModuleCatalogue& Get() noexcept;
};

} // namespace NORVELL_VEXEL
