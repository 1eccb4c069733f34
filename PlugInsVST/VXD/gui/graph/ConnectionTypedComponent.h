#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** The connection kind of a pin or a wire: its name and colour. Input
    kinds and output kinds are numbered apart (the input flag says which);
    an unknown kind keeps the name and colour it had. A new wire is untyped:
    black, without a name. */
class ConnectionTypedComponent
{
public:
    virtual ~ConnectionTypedComponent() = default;

    void SetType (int kind, bool input);
    int GetKind() const noexcept { return kind; }
    bool IsInputKind() const noexcept { return input; }
    bool IsTyped() const noexcept { return typed; }
    juce::Colour GetTypeColour() const noexcept { return colour; }
    const juce::String& GetKindName() const noexcept { return kindName; }

    /** Name and colour of a kind; false for an unknown kind. */
    static bool Describe (int kind, bool input, juce::String& name, juce::Colour& colour);

private:
    int kind = -1;
    bool input = false;
    bool typed = false;
    juce::Colour colour = juce::Colours::black;
    juce::String kindName;
};

} // namespace NORVELL_VEXEL
