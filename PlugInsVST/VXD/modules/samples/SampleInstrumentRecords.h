#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The stored sample-instrument records of the track program being edited, as
    the linking of items sees them, and the road of a changed field to the
    kernel. The program image implements it; tests use a fake. */
class SampleInstrumentRecords
{
public:
    virtual ~SampleInstrumentRecords() = default;

    /** The stored record (long header, then the payload) of a sample-instrument
        instance 56 to 1152, and its length in words; null when there is none. */
    virtual int16_t* GetRecord (int instance, int& lengthWords) = 0;

    /** Sends one changed field of an instance's record to the kernel as a typed value. */
    virtual void SendTypedField (int instance, int kind, int field, const uint8_t* bytes, int size) = 0;
};

} // namespace NORVELL_VEXEL
