#pragma once
// ZuvevEngine.UIVertex: one vertex of a user-interface mesh, as the UI
// framework builds it and the canvas renderer copies it field by field
// (position, normal, colour as four bytes, uv0, uv1, tangent). Script code
// that makes a vertex starts from a copy of defaultVertex.

#include "EngineScriptingAPI/Math/Color32.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Math/Vector4.h"

namespace ZuvevEngine
{
    struct UIVertex
    {
        VU2RID_STRUCT(UIVertex);
        Vector3 position;
        Vector3 normal;
        Color32 color;
        Vector2 uv0;
        Vector2 uv1;
        // w carries the handedness.
        Vector4 tangent;

        // Opaque white; (1, 0, 0, -1); and the vertex with position and uvs
        // zero, normal (0, 0, -1), defaultColor and defaultTangent. Constant
        // from start-up: a copy may be changed, these stay.
        static Color32 defaultColor;
        static Vector4 defaultTangent;
        static UIVertex defaultVertex;
    };
}
