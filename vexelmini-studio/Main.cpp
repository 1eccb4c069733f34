// vexelmini-studio: the configuration program of the small controller.

#include "vexelmini-studio/AppClass.h"

namespace
{
juce::JUCEApplicationBase* CreateMini()
{
    return new NORVELL_MINI::AppClass();
}
} // namespace

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &CreateMini;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
