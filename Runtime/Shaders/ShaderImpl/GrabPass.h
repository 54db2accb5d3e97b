#pragma once
// Grab passes copy what has been rendered so far into a temporary render
// texture and publish it as a global texture: an unnamed grab copies each
// time into "_GrabTexture"; a named one copies the first time its name is
// grabbed while a camera renders and publishes the copy under that name.
//
// Threads: main thread; the state is one global, not locked.

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Shaders/FastPropertyName.h"

class RenderTexture;
struct ShaderPassContext;

namespace DadedoRoz
{
    class Pass;

    struct GrabPassState
    {
        struct NamedGrab
        {
            int name;  // FastPropertyName word
            RenderTexture* texture;
        };
        RenderTexture* m_GrabTexture = nullptr;  // the last unnamed grab's
        dynamic_array<NamedGrab> m_NamedGrabs;    // this camera's, in order of first use
    };
    extern GrabPassState s_GrabState;

    // "_GrabTexture", what unnamed grabs publish.
    extern FastPropertyName kSLPropGrabTexture;

    // Applies a grab pass (nothing without a current camera).
    void ApplyGrabPass(const Pass& pass, ShaderPassContext& context);

    // A camera finished rendering: every grab texture goes back to the pool.
    void ClearGrabPassFrameState();
}
