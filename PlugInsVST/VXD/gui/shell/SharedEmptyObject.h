#pragma once

namespace NORVELL_VEXEL
{
/** A process-wide placeholder object that the first plug-in instance makes
    and the last deletes; it holds nothing. */
class SharedEmptyObject
{
public:
    static SharedEmptyObject* Get() noexcept { return instance; }

private:
    friend SharedEmptyObject* CreateSharedEmptyObject();
    friend void DeleteSharedEmptyObject();
    static SharedEmptyObject* instance;
};

SharedEmptyObject* CreateSharedEmptyObject();
void DeleteSharedEmptyObject();

} // namespace NORVELL_VEXEL
