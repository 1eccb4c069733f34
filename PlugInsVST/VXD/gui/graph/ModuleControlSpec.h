#pragma once

#include <span>

namespace NORVELL_VEXEL
{
/** One control of a module panel: what it looks like, which parameter word
    of the module's stored record it edits, its range and how a raw word
    (16256 = full scale) becomes its value and back. */
struct ModuleControlSpec
{
    enum class Type
    {
        linearVertical,
        rotary,
        combo,
        toggle
    };
    enum class Law
    {
        /** raw / 16256 and int (value x 16256). */
        normalised,
        /** -24 to 24 semitones over the whole raw range. */
        coarse,
        /** -1 to 1 over the whole raw range. */
        bipolar,
        /** A combo's items carry the raw values; the shown item is where the raw value is listed. */
        items,
        /** 1 or 0. */
        toggle
    };
    struct Item
    {
        const char* text;
        int value;
    };
    struct Bounds
    {
        int x, y, w, h;
    };

    Type type;
    const char* caption;
    int index;
    Law law;
    float minimum = 0.0f, maximum = 1.0f, interval = 0.001f, skew = 1.0f;
    Bounds bounds {};
    std::span<const Item> items {};
};

} // namespace NORVELL_VEXEL
