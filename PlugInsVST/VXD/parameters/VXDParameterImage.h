#pragma once

#include "ParameterId.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace NORVELL_VEXEL
{
/** The values of one parameter store as the 17,756-byte image that loads and
    undo actions copy whole. The message thread, the controller link and the
    audio thread read and write it without a lock, one 32-bit word per write:
    every word is an atomic, accessed relaxed, since each value stands alone.
    Nothing here allocates, locks or waits.

    Word layout (all floats unless noted):
      0    generator codes of tracks 1-16 (ids 3096-3111)
      16   drum icon numbers of tracks 1-16 (ids 3080-3095)
      32   tempo (id 3114)
      33   project-values-changed flag (integer)
      34   engine and editor state, ids 3116-4482 in id order
      1401 the settings-file slot: always 0 here, the file lives beside the image
      1402 global settings 0-53 (ids 2984-3037)
      1456 preset parameters, ids 0-2982 */
class VXDParameterImage
{
public:
    static constexpr int generatorWord = 0;
    static constexpr int drumIconWord = generatorWord + ParameterIds::trackCount;
    static constexpr int tempoWord = drumIconWord + ParameterIds::trackCount;
    static constexpr int projectChangedWord = tempoWord + 1;
    static constexpr int perInstanceWord = projectChangedWord + 1;
    static constexpr int perInstanceCount = ParameterIds::count - ParameterIds::selectedDrum;
    static constexpr int settingsFileWord = perInstanceWord + perInstanceCount;
    static constexpr int globalWord = settingsFileWord + 1;
    static constexpr int presetWord = globalWord + ParameterIds::globalSettingCount;
    static constexpr int wordCount = presetWord + ParameterIds::presetCount;
    static constexpr size_t byteCount = (size_t) wordCount * 4;

    static_assert (perInstanceWord * 4 == 136 && settingsFileWord * 4 == 5604
                       && globalWord * 4 == 5608 && presetWord * 4 == 5824,
                   "block offsets of the stored image");
    static_assert (byteCount == 17756, "a parameter store image is 17,756 bytes");

    /** Value read for ids the image has no place for. */
    static constexpr float noPlaceValue = 0.0f;
    static constexpr float unplacedValue = -1.0f; // ids 3112, 3113, 3115

    using GlobalValues = std::array<float, ParameterIds::globalSettingCount>;

    /** Every word 0. */
    VXDParameterImage() noexcept;

    VXDParameterImage (const VXDParameterImage&) = delete;
    VXDParameterImage& operator= (const VXDParameterImage&) = delete;

    /** The word that holds an id, or -1 when the id has no place. */
    static int WordOf (ParameterId id) noexcept;

    float GetValue (ParameterId id) const noexcept;

    /** Stores by the id's place (ids without one are ignored), then keeps the
        selected drum's mirrors 3117-3122 in step. A project value marks the
        project values changed. */
    void SetValue (ParameterId id, float value) noexcept;

    /** Generator codes and drum icons 0, tempo 120 bpm, changed flag clear. */
    void ResetProjectValues() noexcept;
    /** The engine and editor state 3116-4482 to their defaults; 3833 keeps the instance number. */
    void ResetKernelState (int instanceNumber) noexcept;
    /** The 2983 preset parameters to their defaults. */
    void ResetPresetParameters() noexcept;

    static float GetPresetDefault (ParameterId id) noexcept;
    static float GetKernelStateDefault (ParameterId id, int instanceNumber) noexcept;

    void GetGlobalValues (GlobalValues& values) const noexcept;
    void SetGlobalValues (const GlobalValues& values) noexcept;

    bool IsProjectValuesChanged() const noexcept;
    void SetProjectValuesChanged (bool changed) noexcept;

    /** Writes a value without the mirror rules or the changed flag (readers
        of stored attributes use it). Ids without a place are ignored. */
    void StoreValue (ParameterId id, float value) noexcept;

    /** Copies the whole image into `size` bytes; false, writing nothing,
        unless size is byteCount. */
    bool CopyTo (void* destination, size_t size) const noexcept;
    /** Takes every word back from an image made by CopyTo (the settings-file
        slot stays 0); false, changing nothing, unless size is byteCount. */
    bool RestoreFrom (const void* source, size_t size) noexcept;

    /** Word w of the image (0 for a word outside it). */
    uint32_t GetWord (int w) const noexcept;

private:
    float LoadWord (int w) const noexcept;
    void StoreWord (int w, float value) noexcept;
    void ApplySelectedDrumMirror (ParameterId id, float value) noexcept;

    std::array<std::atomic<uint32_t>, wordCount> words;
};

static_assert (sizeof (std::atomic<uint32_t>) == 4 && std::atomic<uint32_t>::is_always_lock_free,
               "one lock-free 32-bit word per value");
static_assert (sizeof (VXDParameterImage) == VXDParameterImage::byteCount,
               "the image in memory is exactly the stored image");

} // namespace NORVELL_VEXEL
