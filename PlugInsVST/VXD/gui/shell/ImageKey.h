#pragma once

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** The controller model a picture is drawn for. */
enum class ControllerModel : int
{
    fullSize = 0,
    small = 1
};

/** The registry's picture ids the editor names; the views pick the others
    (button groups of five states, step buttons) from tables, as
    RegistryImageId (first + offset). */
enum class RegistryImageId : int
{
    aboutButton = 0,
    panelBackground = 1,
    panelBackgroundAlternate = 2,
    openCloseHoverOn = 3,
    openCloseHoverOff = 4,
    openCloseNormalOn = 5,
    openCloseNormalOff = 6,
    lowerScreenFrame = 7,
    upperScreenFrame = 8,
    upperScreenFrameAlternate = 9,
    aboutBoxBackground = 17,
    encoderStrip = 26,
    jogWheelStrip = 27,
    patternRecallFirst = 80,
    last = 368
};

/** A key of the image registry: a picture, a skin and a controller model.
    Lookups resolve it with the registry's fallbacks. */
struct ImageKey
{
    RegistryImageId image = RegistryImageId::aboutButton;
    int skin = 0;
    ControllerModel model = ControllerModel::fullSize;

    /** A key from the raw numbers of the registry's table. */
    static constexpr ImageKey Of (int id, int skin, int model) noexcept
    {
        return { (RegistryImageId) id, skin, (ControllerModel) model };
    }
    /** The picture for the skin and controller model the editor shows now. */
    static ImageKey ForEditor (RegistryImageId image, NJGuiInterface& gui);

    constexpr int Id() const noexcept { return (int) image; }
    constexpr int Model() const noexcept { return (int) model; }
    constexpr bool operator== (const ImageKey&) const noexcept = default;
};

} // namespace NORVELL_VEXEL
