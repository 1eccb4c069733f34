// vexel-studio: the configuration program of the full-size controller.

#include "vexel-studio/AppClass.h"

namespace
{
juce::JUCEApplicationBase* CreateStudio()
{
    return new NORVELL_STUDIO::AppClass();
}
} // namespace

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &CreateStudio;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
