#pragma once
// One vertex of a user-interface mesh as the engine keeps it, field for field
// the script-side UIVertex: the canvas renderer's vertex streams, the canvas
// job chain's output (one stream, 60 bytes) and the text generator's results
// share it.

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

namespace UI
{
    struct UIVertex
    {
        Vector3f position;
        Vector3f normal;
        ColorRGBA32 color;
        Vector2f uv0;
        Vector2f uv1;
        Vector4f tangent;
    };
    static_assert(sizeof(UIVertex) == 60);
}
