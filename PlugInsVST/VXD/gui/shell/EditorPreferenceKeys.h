#pragma once

namespace NORVELL_VEXEL
{
/** The editor's preference keys and their defaults. No preferences store is
    attached in this plug-in, so the defaults always hold. */
namespace EditorPreferenceKeys
{
    inline constexpr const char* popupDelayTime = "NorPopupDelayTime";
    inline constexpr int popupDelayTimeDefault = 1000;
    inline constexpr const char* showPopupOnClick = "NorEditShowPopupOnClic";
    inline constexpr const char* showPopupOnOver = "NorEditShowPopupOnOver";
    inline constexpr const char* yes = "yes";
} // namespace EditorPreferenceKeys

} // namespace NORVELL_VEXEL
