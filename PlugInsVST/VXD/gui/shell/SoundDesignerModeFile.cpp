/*
 * Stores the mode as one key of a settings file; switching it off deletes the whole file rather
 * than the key alone.
 */
#include "SoundDesignerModeFile.h"

#include "VXD/storage/VXDSettingsFile.h"

namespace NORVELL_VEXEL
{
float SoundDesignerModeFile::Read() const
{
    return VXDSettingsFile (file).GetValue (key, "0").getFloatValue();
}

bool SoundDesignerModeFile::Toggle()
{
    VXDSettingsFile settings (file);
    if (file.existsAsFile() && settings.GetValue (key) == "1")
    {
        file.deleteFile();
        return false;
    }
    return settings.SetValue (key, "1");
}

} // namespace NORVELL_VEXEL
