#pragma once
// Test code only: an animation module interface that keeps every binding
// registration, for the tests of the components that register animation
// bindings (install it with SetIAnimation).

#include <vector>

#include "Runtime/Interfaces/ModuleInterfaces.h"

class RecordingAnimation : public IAnimation
{
public:
    struct Registration
    {
        int classID;
        int type;
        IAnimationBinding* binding;
    };
    void RegisterIAnimationBinding(int classID, int type, IAnimationBinding* binding) override
    {
        registrations.push_back({ classID, type, binding });
    }
    std::vector<Registration> registrations;
};
