#pragma once

namespace NORVELL_VEXEL
{
/** A requester of sample loads. Called on the sample loader's thread: once per
    request handled or dropped, and once after a stop. Both do nothing here. */
class SampleLoaderListener
{
public:
    virtual ~SampleLoaderListener() = default;
    virtual void SampleLoaded() {}
    virtual void LoadingStopped() {}
};

} // namespace NORVELL_VEXEL
