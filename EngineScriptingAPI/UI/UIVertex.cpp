#include "EngineScriptingAPI/UI/UIVertex.h"

#include <cstddef>

namespace ZuvevEngine
{
    constinit Color32 UIVertex::defaultColor = Color32(255, 255, 255, 255);
    constinit Vector4 UIVertex::defaultTangent = Vector4(1.0F, 0.0F, 0.0F, -1.0F);
    constinit UIVertex UIVertex::defaultVertex = {Vector3(0.0F, 0.0F, 0.0F), Vector3(0.0F, 0.0F, -1.0F), Color32(255, 255, 255, 255),
                                                  Vector2(0.0F, 0.0F),      Vector2(0.0F, 0.0F),       Vector4(1.0F, 0.0F, 0.0F, -1.0F)};
}

// The canvas renderer copies the record field by field in this packed order.
static_assert(offsetof(ZuvevEngine::UIVertex, position) == 0 && offsetof(ZuvevEngine::UIVertex, normal) == 12 &&
              offsetof(ZuvevEngine::UIVertex, color) == 24 && offsetof(ZuvevEngine::UIVertex, uv0) == 28 &&
              offsetof(ZuvevEngine::UIVertex, uv1) == 36 && offsetof(ZuvevEngine::UIVertex, tangent) == 44 &&
              sizeof(ZuvevEngine::UIVertex) == 60);

VU2RID_DESCRIBE(ZuvevEngine::UIVertex)
{
    VU2RID_FIELD(position);
    VU2RID_FIELD(normal);
    VU2RID_FIELD(color);
    VU2RID_FIELD(uv0);
    VU2RID_FIELD(uv1);
    VU2RID_FIELD(tangent);
    VU2RID_STATIC_FIELD(defaultColor);
    VU2RID_STATIC_FIELD(defaultTangent);
    VU2RID_STATIC_FIELD(defaultVertex);
}
