#pragma once

#include <array>
#include <map>
#include <mutex>

namespace NORVELL_MINI
{
/** What the program knows of the small controller's configuration: six
    integer parameters per item and the two global curves. The MIDI input
    thread writes it from the controller's replies while the message thread
    reads it for the editors, the file and the transfers, so every access
    takes the model's own lock, and a file's contents go in as one step. */
class VexelMiniSettings
{
public:
    enum Parameter
    {
        mode = 1,
        chan = 2,
        num = 3,
        minLsb = 4,
        maxMsb = 5,
        modeOption = 6
    };
    static constexpr int firstParameter = mode;
    static constexpr int parameterCount = 6;
    static constexpr int noValue = -1;

    static constexpr int padVelocityCurve = 3;
    static constexpr int knobAccelerationCurve = 4;

    static constexpr int defaultMode = 1;
    static constexpr int defaultMaxMsb = 127;

    static bool IsItemParameter (int parameter) noexcept { return parameter >= firstParameter && parameter < firstParameter + parameterCount; }
    static bool IsGlobal (int number) noexcept { return number == padVelocityCurve || number == knobAccelerationCurve; }

    /** One item's six values in parameter order; noValue where it has none. */
    using ItemValues = std::array<int, parameterCount>;
    /** A copy of the model, or what a file holds. */
    struct Contents
    {
        std::map<int, ItemValues> items;
        std::map<int, int> globals;
    };

    VexelMiniSettings();

    /** Empties the numbers, then gives every item with defaults Mode 1, Chan 0,
        Num = its id, MinLSB 0, MaxMSB 127, ModeOption 0, and both curves 0. */
    void SetDefaults();

    /** The stored value, noValue when the item has none (or the parameter is no item parameter). */
    int GetItemValue (int parameter, int item) const;
    /** A parameter outside 1 to 6 changes nothing. */
    void SetItemValue (int parameter, int item, int value);
    /** The stored value; when there is none, 0, which is entered. */
    int TakeItemValue (int parameter, int item);
    /** noValue when absent. */
    int GetGlobal (int number) const;
    void SetGlobal (int number, int value);
    int TakeGlobal (int number);

    Contents GetContents() const;
    /** Every value `contents` holds replaces the model's; the rest is kept. */
    void Merge (const Contents& contents);

private:
    using Map = std::map<int, int>;
    Map& MapOf (int parameter) { return values[(size_t) (parameter - firstParameter)]; }
    const Map& MapOf (int parameter) const { return values[(size_t) (parameter - firstParameter)]; }

    mutable std::mutex lock;
    std::array<Map, parameterCount> values;
    Map globals;
};

} // namespace NORVELL_MINI
