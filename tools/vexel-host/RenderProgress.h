#pragma once

#include <cstdint>
#include <ostream>

namespace vexel_host
{
/** Tells the user of a long render how far it has come: a line at each
    tenth of the run, on the error stream, so the output lines stay what
    they are. Runs shorter than a minute of audio say nothing. Main thread. */
class RenderProgress
{
public:
    static constexpr double longRunSeconds = 60.0;
    static constexpr int steps = 10;

    RenderProgress (int64_t totalFrames, double sampleRate) noexcept : total (totalFrames), rate (sampleRate) {}

    /** Prints every tenth that `rendered` frames have reached since the last call. */
    void Update (int64_t rendered, std::ostream& out);

private:
    int64_t total;
    double rate;
    int shown = 0;
};

} // namespace vexel_host
