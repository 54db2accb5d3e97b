#include "Runtime/Camera/BasicShaderRenderState.h"

#include <cmath>

#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

void BasicShaderRenderState::Init(const RenderObjectData& object)
{
    material = object.material;
    shader = object.shader;
    const ShaderPropertySheet* sheet = object.visibleNode->renderer->GetCustomProperties();
    propertyBlockKey = sheet != nullptr ? (int32_t)sheet->GetHash() : 0;
    subShaderWord = object.subShaderIndex;
    lightmapIndices = object.lightmapIndices;
    lodFade = object.visibleNode->lodFade;
}

namespace
{
    int FadeSign(float fade) { return fade > 0.0F ? 1 : fade < 0.0F ? -1 : 0; }
}

bool BasicShaderRenderState::IsDifferent(const BasicShaderRenderState& other) const
{
    if (material != other.material || shader != other.shader || subShaderWord != other.subShaderWord ||
        propertyBlockKey != other.propertyBlockKey || lightmapIndices.staticIndex != other.lightmapIndices.staticIndex ||
        lightmapIndices.realtimeIndex != other.lightmapIndices.realtimeIndex)
        return true;
    const int sign = FadeSign(lodFade);
    if (sign != FadeSign(other.lodFade))
        return true;
    if (sign < 0)
        return std::fabs(lodFade - other.lodFade) > 1e-6F;
    return std::trunc(16.0F * lodFade) != std::trunc(16.0F * other.lodFade);
}
