#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
class VXDDisplayValues;
struct VXDUIEventParts;

/** The module and effect-slot records of the track programs (tracks 1 to 16)
    and of the project's global records (track 0): a column written, an
    effect kind changed or refreshed, a module added or removed, and each
    change sent to the kernel as the records or engine words it makes.
    Message thread. */
class VXDModuleRecordEditor
{
public:
    static constexpr int firstInsertEffect = 49;
    static constexpr int insertEffectSlots = 2;
    /** The project's slots in instance order: master 1, master 2, return 1, return 2. */
    static constexpr int firstGlobalEffect = 1164;
    static constexpr int globalEffectSlots = 4;
    static constexpr int firstAmplifier = 20;
    static constexpr int secondAmplifier = 21;

    VXDModuleRecordEditor (VXDUIEventParts& instanceParts, VXDDisplayValues& displayValues) noexcept
        : parts (instanceParts), shown (displayValues)
    {
    }

    static bool IsTrack (int track) noexcept;
    /** A stored record that holds a module (its valid word is not negative). */
    static bool IsPresent (const int16_t* record, int length) noexcept;

    /** Writes a column of an instance's stored record and, with `send`, the
        engine words the column's handler changes; the two amplifiers always
        go together, and the result is true only when both went. */
    bool SetModuleParameter (int track, int instance, int column, int rawValue, bool send);
    /** The same for the effect container of a slot, always sent. */
    bool SetEffectParameter (int track, int slot, int column, int rawValue);
    /** Changes (with `resetRecord`: re-initialises for `kind`, -1 keeps the
        record's) or refreshes the effect of a slot: its kind and knob values
        are stored from the record, and the record is sent. */
    bool SetEffectType (int track, int slot, bool blockFlag, bool resetRecord, int kind);
    /** The slot of `instance` takes `kind` unless it holds it already. */
    void ChangeEffectKind (int track, int instance, int kind);
    bool AddModule (int track, int instance);
    bool RemoveModule (int track, int instance);

    /** The stored record of an instance, sent whole as a module data block. */
    bool SendRecord (int track, int instance, bool flag);
    bool SendStoredRecord (int track, int instance, const int16_t* record, int length, bool flag);
    /** The pads' program header with the track's note range. */
    bool SendPlayingHeader (int track);
    /** One field of an instance's record of track 1 to 16 as a typed value. */
    bool SendTypedValue (int track, int instance, int field, const uint8_t* bytes, int size);

private:
    bool SendWordsOf (int track, int instance, int column, int rawValue);
    int16_t* EffectRecord (int track, int slot, int& lengthWords, int& instance) const;
    /** Makes the empty record of a track's insert slot that has none, for a kind the track offers. */
    bool MakeInsertRecord (int track, int slot, int kind);

    VXDUIEventParts& parts;
    VXDDisplayValues& shown;
};

} // namespace NORVELL_VEXEL
