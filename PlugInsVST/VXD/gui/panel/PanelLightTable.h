#pragma once

#include <cstdint>
#include <optional>

namespace NORVELL_VEXEL
{
/** The controller's lights as the engine mirrors them to the panel (kernel
    event kind 2): which light a message names, whether it is on, and which
    section of the panel shows it. */
class PanelLightTable
{
public:
    static constexpr int kernelKind = 2;

    /** Who shows a light; `none` for ids the panel has no button for. */
    enum class Shower
    {
        none,
        stepStrip,
        patternRecall,
        sequencerSection,
        instrumentSelect,
        livePad,
        mainSection,
        transport,
        smallStepButtons
    };

    struct Light
    {
        int id = -1;
        bool on = false;
    };

    /** The light of a kind-2 message (word 0 the event's own word: the id
        in bits 16-23, read as a signed byte, on when bits 24-31 are not 0);
        nothing for a message without words. */
    static std::optional<Light> Decode (const int32_t* words, int wordCount) noexcept;

    static Shower ShowerOf (int id) noexcept;

    static constexpr int firstStep = 0, lastStep = 15;
    static constexpr int firstPattern = 16, lastPattern = 31;
    static constexpr int firstBank = 32, lastBank = 35;
    static constexpr int pageForward = 36, pageBack = 37;
    static constexpr int soloMode = 39, muteMode = 40;
    static constexpr int patternRecallButton = 45;
    static constexpr int eraseButton = 48, tapButton = 49, playPause = 50;
    static constexpr int firstPad = 53, lastPad = 60;

    PanelLightTable() = delete;
};

} // namespace NORVELL_VEXEL
