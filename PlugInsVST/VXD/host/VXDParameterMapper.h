#pragma once

#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/ParameterIdTable.h"
#include "VXD/parameters/ParameterMapperInterface.h"
#include "VXD/parameters/ParameterTarget.h"
#include "ParameterValueFormatter.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;
class VXDModuleParameterSetter;
class VXDParameterMapperSource;

/** Turns a parameter (id and value) into what the engine changes: up to four
    engine targets, the value to show and its unit code. Keeps the last shown
    value and unit of every id and answers the host's name and text queries.
    One per plug-in instance.

    ResolveParameter, ApplyModuleParameter, StoreDisplayValue and the selected
    drum run on the audio thread (the kernel resolves every parameter it
    applies here) as well as on the message thread: they allocate nothing,
    take no lock and read ids, values and record words only after checking
    them. Each display entry is one atomic 64-bit word, so a reader always
    sees a shown value together with the unit stored with it. The text and
    name queries build strings and belong to the host's and the editor's
    threads. */
class VXDParameterMapper : public ParameterMapperInterface
{
public:
    /** The index that makes a resolution's shown value and unit final. */
    static constexpr int finalDisplay = -1;

    VXDParameterMapper();

    VXDParameterMapper (const VXDParameterMapper&) = delete;
    VXDParameterMapper& operator= (const VXDParameterMapper&) = delete;

    /** The chunk manager through which records, values and names are reached
        (null until it exists). */
    void SetChunkManager (VXDParameterMapperSource* source) noexcept { chunkManager = source; }
    /** The kernel's globals, handed to every module parameter handler. */
    void SetEngineData (const KernelGlobals* globals) noexcept { engineData = globals; }
    /** The module parameter handlers (null: ApplyModuleParameter fails). */
    void SetModuleParameterSetter (const VXDModuleParameterSetter* setter) noexcept { moduleSetter = setter; }

    /** The selected drum as the kernel applies parameter 3116: (int)(v x 15 +
        0.5); a value that is no drum 0..15 leaves the selection unchanged. */
    void SetSelectedDrumValue (float value) noexcept override;
    void SetSelectedDrum (int drum) noexcept;
    int GetSelectedDrum() const noexcept { return selectedDrum.load (std::memory_order_relaxed); }

    /** Fills the targets of `id` for `value` (all four are emptied first; the
        list ends at the first target that is not valid). `displayIndex` is
        finalDisplay when `shown` and `unit` are final, else the target whose
        application gives them. */
    void ResolveParameter (ParameterId id, float value, ParameterTargetList& targets, int& displayIndex, float& shown,
                           int& unit) noexcept override;

    /** Resolves `id` and runs the SET handler of the display target's kind on
        the stored record. False when the display target is not a valid module
        parameter, has no stored record or no handler answers; `shown` and
        `unit` then hold the resolution's. */
    bool ApplyModuleParameter (ParameterId id, float value, float& shown, int& unit) noexcept override;

    /** Writes the display table; ids outside the id space are ignored. */
    void StoreDisplayValue (ParameterId id, float shown, int unit) noexcept override;
    /** The stored pair; false (and 0, 0) for ids outside the id space. */
    bool GetDisplayValue (ParameterId id, float& shown, int& unit) const noexcept;

    /** The host-visible name of `id`, from the parameter handler; empty
        without a chunk manager. */
    juce::String GetParameterName (ParameterId id);
    /** The same into a caller's buffer of VXDParameterHandler::nameBufferSize
        characters; `*length` is left alone when there is no name. */
    void GetParameterNameChars (ParameterId id, char* buffer, int* length);

    /** Text of the stored shown value and unit, with the id's special text
        where it has one. The host's text query for ids 0 to 768. */
    juce::String GetParameterText (ParameterId id);

    /** Text of `value` for `id` as its module would show it; for ids whose
        resolution shows a final value, that value's text; empty otherwise.
        Changes no stored display value. */
    juce::String GetParameterTextForValue (ParameterId id, float value);

    static juce::String FormatParameterValue (int unit, float value) { return ParameterValueFormatter::Format (unit, value); }

private:
    void Resolve (ParameterId id, float value, ParameterTargetList& targets, int& displayIndex, float& shown, int& unit,
                  bool storeFinal) noexcept;

    /** One id being resolved: its value, its place in the id space and what Resolve hands back. */
    struct Resolution
    {
        ParameterId id;
        float v;
        ParameterIdInfo info;
        ParameterTargetList& targets;
        int& displayIndex;
        float& shown;
        int& unit;
        bool storeFinal;
    };
    /** A shown value that is final; stored as the id's display value too when
        `store` is set and the resolution stores final values. */
    void ShowFinal (Resolution& r, float value, int displayUnit, bool store) noexcept;
    // The steps of Resolve by the id's range, each true when the range is one
    // of its own and the id resolved there: a track's mix and filter, a
    // track's assignable knobs and samples, the effects, the master section.
    bool ResolveTrackMix (Resolution& r) noexcept;
    bool ResolveTrackSound (Resolution& r) noexcept;
    bool ResolveEffects (Resolution& r) noexcept;
    bool ResolveMaster (Resolution& r) noexcept;
    bool Apply (ParameterId id, float value, float& shown, int& unit, bool storeFinal, int& displayIndex) noexcept;

    void ResolveEffectKnob (int channel, int slot, int knob, bool mainPage, float value, ParameterTarget& target) const noexcept;
    void ResolveAssignableKnob (int track, int knob, float value, ParameterTargetList& targets, int& displayIndex,
                                float& shown) const noexcept;
    void ResolveAssignmentEntry (int track, int knob, int entry, const int16_t* words, float value,
                                 ParameterTarget& target, float& shown) const noexcept;

    float GetValue (ParameterId id) const noexcept;
    const int16_t* GetRecord (int track, int instance, int& lengthWords) const noexcept;
    int GetCurrentPatternLength() const noexcept;

    juce::String TextOf (ParameterId id, float shown, int unit) const;

    VXDParameterMapperSource* chunkManager = nullptr;
    const VXDModuleParameterSetter* moduleSetter = nullptr;
    const KernelGlobals* engineData = nullptr;
    std::atomic<uint8_t> selectedDrum { 0 };
    std::array<std::atomic<uint64_t>, ParameterIds::count> displayTable;

    static_assert (std::atomic<uint64_t>::is_always_lock_free, "display entries are lock-free words");
};

} // namespace NORVELL_VEXEL
