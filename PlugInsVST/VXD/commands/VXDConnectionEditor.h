#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
class ConnectionManager;
struct VXDUIEventParts;

/** The connections of the track programs (tracks 1 to 16): added with their
    starting amount, removed, their amount and polarity set and read, and
    the keyboard's velocity into the envelope that drives an amplifier; each
    change is sent to the kernel. Connections are named by their connection
    word (only its ends count). Message thread. */
class VXDConnectionEditor
{
public:
    /** A quarter of full scale: where a filter's cutoff is modulated. */
    static constexpr int quarterAmount = 4064;

    explicit VXDConnectionEditor (VXDUIEventParts& instanceParts) noexcept : parts (instanceParts) {}

    /** The new connection's index, or -1. */
    int Add (int track, int source, int output, int destination, int input);
    bool Remove (int track, int source, int output, int destination, int input);
    bool SetAmount (int track, uint32_t connectionWord, int amount);
    bool SetPolarity (int track, uint32_t connectionWord, int polarity);
    float GetAmount (int track, uint32_t connectionWord);
    int GetAmountRaw (int track, uint32_t connectionWord);
    int GetPolarity (int track, uint32_t connectionWord);

    /** Track 0 to 15: the first envelope (instance) whose output drives an amplifier, or -1. */
    int FindEnvelopeFeedingAmplifier (int track) const;
    /** Track 0 to 15: the keyboard's velocity output into that envelope. */
    void ConnectKeyboardToAmpEnvelope (int track);
    void DisconnectKeyboardFromAmpEnvelope (int track);

private:
    ConnectionManager* Connections (int track) const;
    int Find (int track, uint32_t connectionWord) const;

    VXDUIEventParts& parts;
};

} // namespace NORVELL_VEXEL
