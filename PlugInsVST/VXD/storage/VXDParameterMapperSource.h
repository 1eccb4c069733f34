#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
class PatternInfoReader;
class VXDParameterHandler;

/** What the parameter mapper needs of the instance's preset chunk manager:
    the parameter handler (values and names), the stored module records of the
    project and the track programs, the stored base values of the assignable
    knobs, and the project's pattern store. The chunk manager implements it;
    tests use a fake.

    The record and value accessors are called on the audio thread while the
    kernel resolves parameters: they must not allocate, lock or wait. */
class VXDParameterMapperSource
{
public:
    virtual ~VXDParameterMapperSource() = default;

    virtual VXDParameterHandler& GetParameterHandler() = 0;

    /** The stored record of (track, instance), header included, and its length
        in 16-bit words; null when there is none. Track 0 holds the project's
        global instances (its effect records 1164 to 1167 included), tracks 1
        to 16 the programs of tracks 0 to 15. */
    virtual const int16_t* GetModuleRecord (int track, int instance, int& lengthWords) const = 0;

    /** The stored base value of assignment entry (knob 0..5, entry 0..3) of the
        program of track 1..16. */
    virtual float GetAssignmentValue (int track, int knob, int entry) const = 0;

    /** The project's pattern store reader; null when there is none. */
    virtual const PatternInfoReader* GetPatternReader() const = 0;
};

} // namespace NORVELL_VEXEL
