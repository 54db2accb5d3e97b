#include "Runtime/Camera/LightCulling.h"

#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"

bool IsValidRenderingLight(const SharedLightData& light, uint32_t cullingMask)
{
    if (light.m_Type == kLightArea)
        return false;
    if (light.m_ActuallyLightmapped && light.m_Lightmapping != kLightmappingRealtimeOnly)
        return false;
    if ((light.m_CullingMask & cullingMask) == 0)
        return false;
    if (light.m_Intensity < 0.001F)
        return false;
    return IsLightValidToRender(light);
}

namespace
{
    // The main-light key; false for lights that never become the main light.
    bool DirectionalLightKey(const SharedLightData& light, float& key)
    {
        if (light.m_RenderMode == kLightRenderModeNotImportant)
            return false;
        key = light.GetLuminance() * (light.m_Shadows.m_Type != kShadowNone ? 16.0F : 1.0F);
        return true;
    }
}

int GetBrightestDirectionalLightIndex(const SharedLightData* const* lights, int count)
{
    int best = -1;
    float bestKey = 0.0F;
    for (int i = 0; i < count; ++i)
    {
        float key;
        if (DirectionalLightKey(*lights[i], key) && (best < 0 || key > bestKey))
        {
            bestKey = key;
            best = i;
        }
    }
    return best;
}

Light* FindBrightestDirectionalLight(bool onlyValid)
{
    Light* best = nullptr;
    float bestKey = 0.0F;
    for (ListNode<Light>& node : GetLightManager().GetAllLights())
    {
        Light* light = node.GetData();
        const SharedLightData& data = light->GetLightData();
        if (data.m_Type != kLightDirectional || (onlyValid && !IsValidRenderingLight(data, 0xFFFFFFFFu)))
            continue;
        float key;
        if (DirectionalLightKey(data, key) && (best == nullptr || key > bestKey))
        {
            bestKey = key;
            best = light;
        }
    }
    return best;
}
