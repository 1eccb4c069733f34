#pragma once

#include <initializer_list>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** The views' GUI messages that carry integers only, made and handed over
    in one call. */
class ViewMessages
{
public:
    /** Nothing without an interface. */
    static void Send (NJGuiInterface* gui, int type, std::initializer_list<int> ints, bool synchronous);

    ViewMessages() = delete;
};

} // namespace NORVELL_VEXEL
