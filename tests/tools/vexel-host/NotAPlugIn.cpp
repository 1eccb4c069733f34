// A shared library with none of the plug-in entry points, for the host's
// refusal test.
extern "C" int NotAPlugInValue()
{
    return 42;
}
