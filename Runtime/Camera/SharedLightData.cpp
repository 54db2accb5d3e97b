#include "Runtime/Camera/SharedLightData.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorSpaceConversion.h"

namespace
{
    const int kCubemapClassID = 89;
}

void ShadowSettings::Reset()
{
    m_Type = kShadowNone;
    m_Resolution = -1;
    m_Strength = 1.0F;
    m_Bias = 0.05F;
    m_NormalBias = 0.4F;
    m_NearPlane = 0.2F;
}

SharedLightData::SharedLightData()
{
    Reset();
}

SharedLightData::SharedLightData(const SharedLightData& other)
    : ThreadSharedObject(),
      m_LightInstanceID(other.m_LightInstanceID),
      m_Color(other.m_Color),
      m_CullingMask(other.m_CullingMask),
      m_Type(other.m_Type),
      m_Intensity(other.m_Intensity),
      m_Range(other.m_Range),
      m_SpotAngle(other.m_SpotAngle),
      m_CookieSize(other.m_CookieSize),
      m_CotanHalfSpotAngle(other.m_CotanHalfSpotAngle),
      m_InvCosHalfSpotAngle(other.m_InvCosHalfSpotAngle),
      m_RenderMode(other.m_RenderMode),
      m_Lightmapping(other.m_Lightmapping),
      m_HasCookie(other.m_HasCookie),
      m_DrawHalo(other.m_DrawHalo),
      m_ActuallyLightmapped(other.m_ActuallyLightmapped),
      m_Flare(other.m_Flare),
      m_Cookie(other.m_Cookie),
      m_Shadows(other.m_Shadows),
      m_VertexLight(other.m_VertexLight),
      m_ConvertedFinalColor(other.m_ConvertedFinalColor),
      m_LocalToWorld(other.m_LocalToWorld),
      m_WorldToLocal(other.m_WorldToLocal),
      m_Events(other.m_Events != nullptr ? other.m_EventsFunctions->copy(*other.m_Events) : nullptr),
      m_EventsFunctions(other.m_EventsFunctions)
{
}

SharedLightData::~SharedLightData() { MainThreadCleanup(); }

void ExecuteLightEvent(const SharedLightData& light, int event, ShaderPassContext& passContext)
{
    if (light.m_Events != nullptr && light.m_EventsFunctions != nullptr && light.m_EventsFunctions->execute != nullptr)
        light.m_EventsFunctions->execute(*light.m_Events, event, passContext, light.m_LightInstanceID);
}

void SharedLightData::MainThreadCleanup()
{
    if (m_Events != nullptr)
        m_EventsFunctions->destroy(m_Events);
    m_Events = nullptr;
}

void SharedLightData::Reset()
{
    m_Shadows.Reset();
    m_RenderMode = kLightRenderModeAuto;
    m_Type = kLightPoint;
    m_Intensity = 1.0F;
    m_Range = 10.0F;
    m_SpotAngle = 30.0F;
    m_CookieSize = 10.0F;
    m_CotanHalfSpotAngle = 3.7320508F;
    m_InvCosHalfSpotAngle = 1.0352762F;
    m_Color = ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F);
    m_Lightmapping = kLightmappingBakedOnly;
    m_HasCookie = false;
    m_DrawHalo = false;
    m_CullingMask = 0xFFFFFFFFu;
    m_ConvertedFinalColor = ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F);
}

Texture* SharedLightData::GetCookie() const
{
    return m_Cookie;
}

float SharedLightData::GetLuminance() const
{
    return m_Intensity * (0.3F * m_Color.r + 0.59F * m_Color.g + 0.11F * m_Color.b);
}

void SharedLightData::CheckConsistency()
{
    if (Texture* cookie = GetCookie())
    {
        const bool cube = cookie->GetClassID() == kCubemapClassID;
        if ((m_Type == kLightPoint) != cube)
            m_Cookie = nullptr;
        else if (m_Type == kLightSpot && cookie->GetDataWidth() != cookie->GetDataHeight())
        {
            DebugStringToFile("Spotlight cookies must be square (width and height must be equal)", 0, __FILE__, __LINE__, kError,
                              m_LightInstanceID);
            m_Cookie = nullptr;
        }
    }
    m_Type = std::min(std::max(m_Type, 0), 3);
    const uint32_t lightmapping = (uint32_t)m_Lightmapping;
    const bool oneBit = lightmapping != 0 && (lightmapping & (lightmapping - 1)) == 0;
    if ((lightmapping & (kLightmappingRealtimeOnly | kLightmappingAuto | kLightmappingBakedOnly)) == 0 || !oneBit)
        m_Lightmapping = kLightmappingBakedOnly;
    m_Range = std::max(m_Range, 0.0F);
    m_SpotAngle = std::max(std::min(m_SpotAngle, 179.0F), 1.0F);
    m_CookieSize = std::max(m_CookieSize, 0.0F);
    m_Shadows.m_Bias = std::min(std::max(m_Shadows.m_Bias, 0.0F), 10.0F);
    m_Shadows.m_NormalBias = std::min(std::max(m_Shadows.m_NormalBias, 0.0F), 3.0F);
    const float nearest = std::min(0.01F * m_Range, 0.1F);
    if (m_Shadows.m_NearPlane < nearest)
        m_Shadows.m_NearPlane = nearest;
    else
        m_Shadows.m_NearPlane = std::min(m_Shadows.m_NearPlane, 10.0F);
}

void SharedLightData::Precalc()
{
    m_HasCookie = GetCookie() != nullptr;
    m_ConvertedFinalColor = ColorRGBAf(GammaToLinearSpace(m_Intensity * m_Color.r), GammaToLinearSpace(m_Intensity * m_Color.g),
                                       GammaToLinearSpace(m_Intensity * m_Color.b), m_Intensity * m_Color.a);
    const float halfAngle = m_SpotAngle * 0.5F / 360.0F * 2.0F * 3.1415927F;
    m_CotanHalfSpotAngle = std::cos(halfAngle) / std::sin(halfAngle);
    m_InvCosHalfSpotAngle = 1.0F / std::cos(halfAngle);
    CalculateVertexLightData(*this, m_VertexLight);
}

void SharedLightData::UpdateTransform(const Transform& transform)
{
    m_LocalToWorld = transform.GetLocalToWorldMatrixNoScale();
    m_WorldToLocal = transform.GetWorldToLocalMatrixNoScale();
}

int SharedLightData::GetFinalShadowResolution() const
{
    if (m_Shadows.m_Resolution != -1)
        return m_Shadows.m_Resolution;
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && quality->HasCurrentLevel() ? quality->GetCurrent().shadowResolution : 0;
}
