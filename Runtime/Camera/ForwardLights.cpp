#include "Runtime/Camera/ForwardLights.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightMatrix.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SharedLightData.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"

namespace
{
    // The built-in values written here, by their place in the device's table.
    enum
    {
        kVecLightColor0 = 0,      // "zuvev_LightColor0" .. 7
        kVecLightPosition0 = 8,   // "zuvev_LightPosition0" .. 7
        kVecSpotDirection0 = 16,  // "zuvev_SpotDirection0" .. 7
        kVecLightAtten0 = 24,     // "zuvev_LightAtten0" .. 7
        kVecVertexLightParams = 32,
        kVecWorldSpaceLightPos0 = 34,
        kVecForwardLightColor = 35,  // "_LightColor0"
        kVec4LightPosX0 = 75,
        kVec4LightPosY0 = 76,
        kVec4LightPosZ0 = 77,
        kVec4LightAtten0 = 78,
    };
    enum { kMatView = 0, kMatLightMatrix0 = 14 };
    // The light keywords, then the vertex-light one, among the built-in keywords.
    enum { kKeywordSpot = 0, kKeywordDirectional = 1, kKeywordDirectionalCookie = 2, kKeywordPoint = 3, kKeywordPointCookie = 4 };
    enum { kKeywordVertexLightOn = 24 };

    const int kMaxBaseVertexLights = 4;
    const int kMaxVertexLitLights = 8;
    // Keys this far apart belong to different render modes: no cross-fade.
    const float kRenderModeKeyGap = 1000.0F;

    const DadedoRoz::FastPropertyName& LightTexture0()
    {
        static const DadedoRoz::FastPropertyName name("_LightTexture0");
        return name;
    }

    BuiltinShaderParamValues& BuiltinValues() { return GetGfxDevice().GetBuiltinParamValues(); }

    float Clamp01(float x) { return std::min(std::max(x, 0.0F), 1.0F); }

    // The blend of the light at i between its neighbours' keys, or 1 when it
    // has not both or they are a render mode apart.
    bool NeighbourBlend(const CulledLight* lights, int count, int i, float& blend)
    {
        if (i < 1 || i >= count - 1)
            return false;
        const float span = lights[i - 1].key - lights[i + 1].key;
        if (span >= kRenderModeKeyGap)
            return false;
        blend = Clamp01((lights[i].key - lights[i + 1].key) / (span + 0.001F));
        return true;
    }

    void AddLightToSH(const VisibleNode& node, const ActiveLight& active, SphericalHarmonicsL2& sh, float weight)
    {
        const SharedLightData& light = *active.light;
        const ColorRGBAf& linear = light.m_ConvertedFinalColor;
        Vector3f direction;
        ColorRGBAf color;
        if (light.m_Type == kLightDirectional)
        {
            direction = -light.GetForward();
            color = ColorRGBAf(linear.r * weight, linear.g * weight, linear.b * weight, linear.a * weight);
        }
        else
        {
            const Vector3f& centre = node.worldAABB.GetCenter();
            const Vector3f toLight = active.position - centre;
            const float length = Magnitude(toLight);
            direction = length > 0.00001F ? toLight / length : Vector3f(0.0F, 0.0F, 0.0F);
            const float e2 = SqrMagnitude(node.localAABB.GetExtent());
            const float d2 = length * length;
            const float r2 = active.range * active.range;
            float a = 1.0F / (1.0F + 25.0F * std::max(d2, e2) / r2);
            if (e2 > r2)
                a *= r2 / e2;
            a *= weight;
            color = ColorRGBAf(linear.r * a, linear.g * a, linear.b * a, linear.a * a);
        }
        sh.AddDirectionalLight(direction, color);
    }
}

void FindForwardLightsForObject(dynamic_array<uint8_t>& buffer, const CulledLight* lights, int lightCount,
                                const ActiveLights& activeLights, const VisibleNode& node, const FindForwardLightsParams& params)
{
    const BaseRenderer& renderer = *node.renderer;
    const uint32_t layerBit = 1u << (renderer.GetLayer() & 31);
    const bool lightmapped = (params.flags & FindForwardLightsParams::kLightmapped) != 0;
    const bool vertexLit = (params.flags & FindForwardLightsParams::kVertexLitFallback) != 0;
    const bool noAddPass = (params.flags & FindForwardLightsParams::kAllLightsInBasePass) != 0;
    const bool probes = IsUsingLightProbesForRendering(renderer, (params.flags & FindForwardLightsParams::kHasLightProbeTetrahedra) != 0,
                                                       (params.flags & FindForwardLightsParams::kLightProbesBaked) != 0);
    const ActiveLight* active = activeLights.lights.data();

    // Off-screen lights light vertex-lit objects only.
    dynamic_array<CulledLight> onScreen(kMemTempAlloc);
    if (!vertexLit && node.hasOffScreenLights)
    {
        onScreen.reserve((size_t)lightCount);
        for (int j = 0; j < lightCount; ++j)
            if (!active[lights[j].activeLightIndex].offScreen)
                onScreen.push_back(lights[j]);
        lights = onScreen.data();
        lightCount = (int)onScreen.size();
    }

    // Room for every light once and the cross-faded one twice; trimmed at
    // the end.
    const size_t offset = buffer.size();
    const size_t most = (size_t)lightCount + 1;
    buffer.resize_uninitialized(offset + sizeof(ForwardLightsBlock) + most * sizeof(const ActiveLight*), true);
    ForwardLightsBlock& block = *reinterpret_cast<ForwardLightsBlock*>(buffer.data() + offset);
    const ActiveLight** out = reinterpret_cast<const ActiveLight**>(&block + 1);
    // The block's counts and pointers are kept in locals and written once:
    // stores through the light pointers could otherwise reach them.
    const ActiveLight* mainLight = nullptr;
    int addCount = 0;
    int vertexCount = 0;
    float addBlend = 1.0F;
    float vertexBlend = 1.0F;

    if (vertexLit)
    {
        block.sh.SetZero();
        vertexCount = std::min(lightCount, kMaxVertexLitLights);
        for (int j = 0; j < vertexCount; ++j)
            out[j] = &active[lights[j].activeLightIndex];
    }
    else
    {
        if (activeLights.hasMainLight && !activeLights.lights.empty())
        {
            const ActiveLight& main = active[0];
            if ((main.cullingMask & layerBit) != 0 && !main.hasCookie && (!probes || main.lightmapState != 1))
                mainLight = &main;
        }
        if (probes)
            block.sh.SetZero();
        else
            block.sh = params.ambientProbe;

        const ActiveLight* vertex[kMaxBaseVertexLights];
        int lastAutoPixelLight = -1;
        for (int j = 0; j < lightCount; ++j)
        {
            const ActiveLight& light = active[lights[j].activeLightIndex];
            if (&light == mainLight)
                continue;
            const bool realtimeOnLightmapped = lightmapped && light.lightmapState == 0;
            if (mainLight == nullptr && light.type == kLightDirectional && light.renderMode != kLightRenderModeNotImportant &&
                !light.hasCookie && !realtimeOnLightmapped)
            {
                mainLight = &light;
                continue;
            }
            bool perPixel;
            if (light.renderMode == kLightRenderModeImportant)
                perPixel = !noAddPass;
            else if (light.renderMode == kLightRenderModeNotImportant)
                perPixel = false;
            else
                perPixel = addCount < params.pixelLightCount && !noAddPass;
            if (perPixel)
            {
                out[addCount++] = &light;
                if (light.renderMode == kLightRenderModeAuto && addCount == params.pixelLightCount)
                    lastAutoPixelLight = j;
                continue;
            }
            if (lightmapped)
                continue;
            if (light.type == kLightDirectional || vertexCount == kMaxBaseVertexLights)
                AddLightToSH(node, light, block.sh, 1.0F);
            else
                vertex[vertexCount++] = &light;
        }

        // The last automatic pixel light fades out into the vertex lights or
        // SH as its neighbours' keys close in.
        const int lightsBeforeFade = addCount + vertexCount;
        bool pushedOut = false;
        float blend;
        if (NeighbourBlend(lights, lightCount, lastAutoPixelLight, blend))
        {
            addBlend = blend;
            if (!lightmapped)
            {
                const ActiveLight& light = active[lights[lastAutoPixelLight].activeLightIndex];
                if (light.type == kLightDirectional)
                    AddLightToSH(node, light, block.sh, 1.0F - blend);
                else
                {
                    pushedOut = vertexCount == kMaxBaseVertexLights;
                    const int kept = pushedOut ? vertexCount - 1 : vertexCount;
                    for (int i = kept; i > 0; --i)
                        vertex[i] = vertex[i - 1];
                    vertex[0] = &light;
                    vertexCount = kept + 1;
                }
            }
        }
        if (vertexCount > 0 && NeighbourBlend(lights, lightCount, lightsBeforeFade - (pushedOut ? 2 : 1), blend))
            vertexBlend = blend;
        for (int i = 0; i < vertexCount; ++i)
            out[addCount + i] = vertex[i];
        SphericalHarmonicsL2 probeSH;
        if (probes && GetLightProbeCoefficients(renderer, node.worldAABB, probeSH))
            block.sh += probeSH;
    }

    block.mainLight = mainLight;
    block.addLightCount = addCount;
    block.vertexLightCount = vertexCount;
    block.lastAddLightBlend = addBlend;
    block.lastVertexLightBlend = vertexBlend;
    buffer.resize_uninitialized(offset + sizeof(ForwardLightsBlock) + (size_t)(addCount + vertexCount) * sizeof(const ActiveLight*));
}

void SetupLightShaderKeyword(const SharedLightData& light, ShaderPassContext& context)
{
    ShaderKeywordSet& keywords = context.m_Keywords;
    for (int keyword = kKeywordSpot; keyword <= kKeywordPointCookie; ++keyword)
        keywords.Disable(keyword);
    switch (light.m_Type)
    {
        case kLightSpot: keywords.Enable(kKeywordSpot); break;
        case kLightDirectional: keywords.Enable(light.m_HasCookie ? kKeywordDirectionalCookie : kKeywordDirectional); break;
        case kLightPoint: keywords.Enable(light.m_HasCookie ? kKeywordPointCookie : kKeywordPoint); break;
        default: break;
    }
}

void SetupLightShaderProperties(const SharedLightData& light, float scale, ShaderPassContext& context)
{
    BuiltinValues().SetVectorParam(kVecForwardLightColor, light.m_VertexLight.color * scale);
    Texture* cookie = light.m_HasCookie ? light.GetCookie() : nullptr;
    Texture* texture = nullptr;
    switch (light.m_Type)
    {
        case kLightPoint: texture = cookie != nullptr ? cookie : builtintex::GetAttenuationTexture(); break;
        case kLightDirectional: texture = cookie; break;
        case kLightSpot:
            texture = cookie;
            if (texture == nullptr)
                if (const RenderSettings* settings = GetRenderSettingsPtr())
                    texture = settings->GetDefaultSpotCookie();
            break;
        default: break;
    }
    if (texture != nullptr)
        context.m_GlobalProperties.SetTexture(LightTexture0(), texture);
}

namespace
{
    void SetupLightPositionAndMatrix(const SharedLightData& light, ShaderPassContext& context)
    {
        BuiltinShaderParamValues& values = BuiltinValues();
        if (light.m_Type == kLightDirectional)
        {
            const Vector3f forward = light.GetForward();
            values.SetVectorParam(kVecWorldSpaceLightPos0, Vector4f(-forward.x, -forward.y, -forward.z, 0.0F));
        }
        else
        {
            const Vector3f position = light.GetPosition();
            values.SetVectorParam(kVecWorldSpaceLightPos0, Vector4f(position.x, position.y, position.z, 1.0F));
        }
        CalculateLightMatrix(light, values.GetWritableMatrixParam(kMatLightMatrix0));
        SetupLightShaderKeyword(light, context);
    }
}

void SetupForwardBaseLights(const ForwardLightsBlock& block, ShaderPassContext& context)
{
    BuiltinShaderParamValues& values = BuiltinValues();
    const int count = std::min((int)block.vertexLightCount, kMaxBaseVertexLights);
    const ActiveLight* const* lights = block.GetLights() + block.addLightCount;
    float x[4] = { 0, 0, 0, 0 }, y[4] = { 0, 0, 0, 0 }, z[4] = { 0, 0, 0, 0 }, atten[4] = { 1, 1, 1, 1 };
    Vector4f colors[4] = { Vector4f(0, 0, 0, 0), Vector4f(0, 0, 0, 0), Vector4f(0, 0, 0, 0), Vector4f(0, 0, 0, 0) };
    for (int i = 0; i < count; ++i)
    {
        const ActiveLight& light = *lights[i];
        float weight = 1.0F;
        if (i == 0 && block.lastAddLightBlend != 1.0F)
            weight = 1.0F - block.lastAddLightBlend;
        else if (i == count - 1)
            weight = block.lastVertexLightBlend;
        const Vector3f position = light.light->GetPosition();
        x[i] = position.x;
        y[i] = position.y;
        z[i] = position.z;
        atten[i] = light.light->m_Range != 0.0F ? 25.0F / (light.light->m_Range * light.light->m_Range) : 0.0F;
        colors[i] = light.light->m_VertexLight.color * weight;
    }
    if (count > 0)
    {
        values.SetVectorParam(kVec4LightPosX0, Vector4f(x[0], x[1], x[2], x[3]));
        values.SetVectorParam(kVec4LightPosY0, Vector4f(y[0], y[1], y[2], y[3]));
        values.SetVectorParam(kVec4LightPosZ0, Vector4f(z[0], z[1], z[2], z[3]));
        values.SetVectorParam(kVec4LightAtten0, Vector4f(atten[0], atten[1], atten[2], atten[3]));
        for (int i = 0; i < kMaxBaseVertexLights; ++i)
            values.SetVectorParam(kVecLightColor0 + i, colors[i]);
        context.m_Keywords.Enable(kKeywordVertexLightOn);
    }
    else
        context.m_Keywords.Disable(kKeywordVertexLightOn);

    if (block.mainLight != nullptr)
    {
        const SharedLightData& main = *block.mainLight->light;
        SetupLightPositionAndMatrix(main, context);
        SetupLightShaderProperties(main, 1.0F, context);
    }
    else
        values.SetVectorParam(kVecForwardLightColor, Vector4f(0.0F, 0.0F, 0.0F, 0.0F));
}

void SetupForwardAddLight(const SharedLightData& light, float scale, ShaderPassContext& context)
{
    SetupLightPositionAndMatrix(light, context);
    SetupLightShaderProperties(light, scale, context);
}

void SetupVertexLights(int count, const ActiveLight* const* lights, ShaderPassContext& context)
{
    GfxVertexLight records[kMaxVertexLitLights];
    for (GfxVertexLight& record : records)
    {
        record.position = Vector4f(0.0F, 0.0F, 0.0F, 1.0F);
        record.spotDirection = Vector4f(0.0F, 0.0F, 1.0F, 1.0F);
        record.color = Vector4f(0.0F, 0.0F, 0.0F, 1.0F);
        record.range = 0.0F;
        record.quadAtten = 0.0F;
        record.spotAngle = 0.0F;
        record.type = kLightDirectional;
    }
    const int used = std::min(count, kMaxVertexLitLights);
    for (int i = 0; i < used; ++i)
    {
        records[i] = lights[i]->light->m_VertexLight;
        const float fade = lights[i]->fade;
        records[i].color = Vector4f(records[i].color.x * fade, records[i].color.y * fade, records[i].color.z * fade, 1.0F);
    }
    SetupVertexLightShaderParams(used, records, context);
}

void SetupVertexLightShaderParams(int count, const GfxVertexLight* lights, ShaderPassContext& context)
{
    BuiltinShaderParamValues& values = BuiltinValues();
    const Matrix4x4f& view = values.GetMatrixParam(kMatView);
    bool anySpot = false, anyLocal = false;
    const int used = std::min(count, kMaxVertexLitLights);
    for (int i = 0; i < used; ++i)
    {
        const GfxVertexLight& light = lights[i];
        values.SetVectorParam(kVecLightColor0 + i, light.color);
        const Vector3f position(light.position.x, light.position.y, light.position.z);
        if (light.type == kLightDirectional)
        {
            const Vector3f direction = view.MultiplyVector3(position);
            values.SetVectorParam(kVecLightPosition0 + i, Vector4f(-direction.x, -direction.y, -direction.z, 0.0F));
        }
        else
        {
            const Vector3f p = view.MultiplyPoint3(position);
            values.SetVectorParam(kVecLightPosition0 + i, Vector4f(p.x, p.y, p.z, 1.0F));
            anyLocal = true;
        }
        const float rangeSquared = light.range * light.range;
        if (light.spotAngle > 0.0F)
        {
            anySpot = true;
            const Vector3f spot = view.MultiplyVector3(Vector3f(light.spotDirection.x, light.spotDirection.y, light.spotDirection.z));
            values.SetVectorParam(kVecSpotDirection0 + i, Vector4f(-spot.x, -spot.y, -spot.z, 0.0F));
            const float radians = light.spotAngle * (float)M_PI / 180.0F;
            const float c = std::cos(radians * 0.5F);
            const float q = std::cos(radians * 0.25F);
            const float inverse = q - c != 0.0F ? 1.0F / (q - c) : 1.0F;
            values.SetVectorParam(kVecLightAtten0 + i, Vector4f(c, inverse, light.quadAtten, rangeSquared));
        }
        else
        {
            values.SetVectorParam(kVecSpotDirection0 + i, Vector4f(0.0F, 0.0F, 1.0F, 0.0F));
            values.SetVectorParam(kVecLightAtten0 + i, Vector4f(-1.0F, 1.0F, light.quadAtten, rangeSquared));
        }
    }
    for (int i = used; i < kMaxVertexLitLights; ++i)
    {
        values.SetVectorParam(kVecLightPosition0 + i, Vector4f(0.0F, 0.0F, 1.0F, 0.0F));
        values.SetVectorParam(kVecLightColor0 + i, Vector4f(0.0F, 0.0F, 0.0F, 0.0F));
    }
    values.SetVectorParam(kVecVertexLightParams, Vector4f((float)used, 0.0F, 1.0F, 0.0F));
    ShaderKeywordSet& keywords = context.m_Keywords;
    for (int keyword = kKeywordSpot; keyword <= kKeywordPointCookie; ++keyword)
        keywords.Disable(keyword);
    if (anySpot)
        keywords.Enable(kKeywordSpot);
    else if (anyLocal)
        keywords.Enable(kKeywordPoint);
}

void SetLightScissorRect(const Rectf& lightRect, const Rectf& viewport, bool viewportIsOrigin, GfxDevice& device)
{
    Rectf pixels(lightRect.x * viewport.width, lightRect.y * viewport.height, lightRect.width * viewport.width,
                 lightRect.height * viewport.height);
    if (!viewportIsOrigin)
    {
        pixels.x += viewport.x;
        pixels.y += viewport.y;
    }
    device.SetScissorRect(RectfToRectInt(pixels));
}

void ClearScissorRect(bool wasEnabled, const RectInt& savedRect, GfxDevice& device)
{
    if (wasEnabled)
        device.SetScissorRect(savedRect);
    else
        device.DisableScissor();
}

void CalculateVertexLightData(const SharedLightData& light, GfxVertexLight& out)
{
    out.type = light.m_Type;
    const Vector3f position = light.GetPosition();
    const Vector3f forward = light.GetForward();
    const float quadAtten = light.m_Range != 0.0F ? 25.0F / (light.m_Range * light.m_Range) : 0.0F;
    switch (light.m_Type)
    {
        case kLightSpot:
            out.position = Vector4f(position.x, position.y, position.z, 1.0F);
            out.spotDirection = Vector4f(forward.x, forward.y, forward.z, 0.0F);
            out.spotAngle = light.m_SpotAngle;
            out.quadAtten = quadAtten;
            break;
        case kLightDirectional:
            out.position = Vector4f(forward.x, forward.y, forward.z, 0.0F);
            out.spotDirection = Vector4f(1.0F, 0.0F, 0.0F, 0.0F);
            out.spotAngle = -1.0F;
            out.quadAtten = 0.0F;
            break;
        case kLightPoint:
            out.position = Vector4f(position.x, position.y, position.z, 1.0F);
            out.spotDirection = Vector4f(1.0F, 0.0F, 0.0F, 0.0F);
            out.spotAngle = -1.0F;
            out.quadAtten = quadAtten;
            break;
        case kLightArea:
            break;
        default:
            DebugStringToFile("Unsupported light type", 0, __FILE__, __LINE__, kError, light.m_LightInstanceID);
            break;
    }
    const float intensity = light.m_Intensity;
    ColorRGBAf color(intensity * light.m_Color.r, intensity * light.m_Color.g, intensity * light.m_Color.b, intensity * light.m_Color.a);
    if (GetActiveColorSpace() == kLinearColorSpace)
    {
        color.r = GammaToLinearSpace(color.r);
        color.g = GammaToLinearSpace(color.g);
        color.b = GammaToLinearSpace(color.b);
    }
    out.color = Vector4f(color.r, color.g, color.b, color.a);
    out.range = light.m_Range;
}

bool IsLightValidToRender(const SharedLightData& light)
{
    if (light.m_Type == kLightPoint)
        return light.m_Range >= 0.00000001F;
    if (light.m_Type == kLightSpot)
        return light.m_Range >= 0.001F && light.m_SpotAngle >= 0.001F;
    return true;
}

float LightAttenuateNormalized(float d)
{
    const float kFadeStart = 0.64000005F;
    const float kFadeLength = 0.35999995F;
    if (d > 1.0F)
        return 0.0F;
    float value = 1.0F / (1.0F + 25.0F * d);
    if (d >= kFadeStart)
        value *= 1.0F - (d - kFadeStart) / kFadeLength;
    return value;
}

float LightAttenuateApprox(float squaredDistance, float range)
{
    return 1.0F / (1.0F + 25.0F * squaredDistance / (range * range));
}

float GetRenderModeSortBias(int renderMode)
{
    switch (renderMode)
    {
        case kLightRenderModeImportant: return 1000.0F;
        case kLightRenderModeNotImportant: return -1000.0F;
        default: return 0.0F;
    }
}
