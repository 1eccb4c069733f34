#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace NORVELL_VEXEL
{
/** One engine target of a resolved parameter: a module parameter word, a
    typed field of a module, or the amount of a connection in a track program.
    Unused 16-bit fields are -1. */
struct ParameterTarget
{
    enum Kind : int32_t
    {
        connectionAmount = 0,
        moduleParameter = 1,
        typedField = 2,
    };

    /** Type codes of the typed value block. */
    static constexpr int32_t typedInt8 = 0;
    static constexpr int32_t typedFloat = 8;

    /** The 16-byte value of a typed target: type code, a zero word, the value
        (an 8-bit integer in its low byte, or a float), 4 bytes not written. */
    struct TypedValueBlock
    {
        int32_t type = 0;
        int32_t zero = 0;
        uint8_t value[4] {};
        uint8_t unused[4] {};

        void SetInt8 (int v) noexcept
        {
            type = typedInt8;
            zero = 0;
            std::memset (value, 0, sizeof (value));
            value[0] = (uint8_t) (v & 0xff);
        }
        void SetFloat (float v) noexcept
        {
            type = typedFloat;
            zero = 0;
            std::memcpy (value, &v, sizeof (v));
        }
        int GetInt8() const noexcept { return value[0]; }
        float GetFloat() const noexcept
        {
            float v;
            std::memcpy (&v, value, sizeof (v));
            return v;
        }
    };
    static_assert (sizeof (TypedValueBlock) == 16, "the typed value block is 16 bytes");

    int32_t kind = moduleParameter;
    int16_t track = -1;               // 0 the project's global instances, 1..16 the program of track 0..15
    int16_t value = -1;               // the parameter word or connection amount; -1 for typed fields
    int16_t instance = -1;            // module instance; the source instance of a connection
    int16_t column = -1;              // record column, typed field number, or source port
    int16_t destinationInstance = -1; // connections only
    int16_t destinationPort = -1;     // connections only
    TypedValueBlock typed;            // typed fields only

    /** A target ends the list when any of these is negative. */
    bool IsValid() const noexcept { return track >= 0 && instance >= 0 && column >= 0; }

    void Clear() noexcept { *this = ParameterTarget(); }
};

/** The up to four targets one resolution fills. */
inline constexpr int maxParameterTargets = 4;
using ParameterTargetList = std::array<ParameterTarget, maxParameterTargets>;

} // namespace NORVELL_VEXEL
