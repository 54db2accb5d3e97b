#pragma once
// ZuvevEngine.Texture with Texture2D and RenderTexture: script wrappers of the
// engine's textures.

#include "EngineScriptingAPI/Objects/Object.h"

namespace ZuvevEngine
{
    class Texture : public Object
    {
        VU2RID_CLASS(Texture, Object)
    };

    class Texture2D : public Texture
    {
        VU2RID_CLASS(Texture2D, Texture)
    };

    class RenderTexture : public Texture
    {
        VU2RID_CLASS(RenderTexture, Texture)
    };
}
