#pragma once

namespace NORVELL_VEXEL
{
/** Where the sample loader reads the engine's sample rate at the moment it
    loads a sample: the engine globals implement it; tests use a fixed value. */
class EngineSampleRateSource
{
public:
    virtual ~EngineSampleRateSource() = default;
    virtual double GetEngineSampleRate() const = 0;
};

} // namespace NORVELL_VEXEL
