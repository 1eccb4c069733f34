#pragma once

namespace NORVELL_VEXEL
{
struct ModuleInstance;

/** Reads the float values of a module's engine record that the curve views
    and panels picture. A missing record or word reads as the fallback, and a
    value that is not finite reads as the fallback too: nothing drawn from a
    record ever carries a NaN or an infinity into pixel arithmetic. */
struct EngineRecordValue
{
    static float Read (ModuleInstance* record, int word, float fallback = 0.0f) noexcept;
    static int ReadInt (ModuleInstance* record, int word, int fallback = 0) noexcept;

    /** A finite value, else the fallback. */
    static float Finite (float value, float fallback = 0.0f) noexcept;
    /** The integer part of a value, clamped to a range pixels can use; NaN gives the fallback. */
    static int ToPixel (double value, int fallback = 0) noexcept;

    EngineRecordValue() = delete;
};

} // namespace NORVELL_VEXEL
