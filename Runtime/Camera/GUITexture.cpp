#include "Runtime/Camera/GUITexture.h"

#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/DefaultMeshVertexFormat.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
    // Position, colour, first texture-coordinate set.
    const unsigned kGUIChannelMask = 13;
    const int kUsageModeAlwaysPadded = 6;
    const int kHideFlagsBuiltin = 61;

    struct GUIVertex
    {
        float x, y, z;
        ColorRGBA32 color;
        float u, v;
    };
    static_assert(sizeof(GUIVertex) == 24, "the GUI vertex format's stride");

    const DadedoRoz::FastPropertyName& MainTex()
    {
        static const DadedoRoz::FastPropertyName name("_MainTex");
        return name;
    }

    bool s_Initialized = false;
    int s_ShaderID = 0;
    int s_MaterialID = 0;

    bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

    float SnapToPixel(float value) { return std::floor(value + 0.5F); }

    void SetVertex(GUIVertex& vertex, float x, float y, float u, float v, const ColorRGBA32& color)
    {
        vertex.x = x;
        vertex.y = y;
        vertex.z = 0.0F;
        vertex.color = color;
        vertex.u = u;
        vertex.v = v;
    }
}

void InitializeGUIShaders()
{
    if (s_Initialized)
        return;
    s_Initialized = true;
    Shader* shader = GetBuiltinResource<Shader>("Internal-GUITexture.shader");
    if (shader == nullptr)
        return;
    s_ShaderID = shader->GetInstanceID();
    s_MaterialID = Zuvev::Material::CreateMaterial(shader, kHideFlagsBuiltin)->GetInstanceID();
}

Zuvev::Material* GetGUITextureMaterial()
{
    InitializeGUIShaders();
    return dynamic_cast<Zuvev::Material*>(Object::IDToPointer(s_MaterialID));
}

void CleanupGUIShaders()
{
    s_Initialized = false;
    s_ShaderID = 0;
    s_MaterialID = 0;
}

void HandleGUITextureProps(ShaderPropertySheet& properties, Texture* texture)
{
    properties.SetTexture(MainTex(), texture);
    if (texture == nullptr)
        return;
    const int dataWidth = texture->GetDataWidth();
    const int dataHeight = texture->GetDataHeight();
    if (texture->GetDimension() == kTexDim2D && (!IsPowerOfTwo(dataWidth) || !IsPowerOfTwo(dataHeight)) && !texture->IsNPOTAllowed() &&
        texture->GetUsageMode() != kUsageModeAlwaysPadded)
    {
        const int limit = texture->HasMipMap() ? Texture::GetMasterTextureLimit() : 0;
        const auto axisScale = [limit](int dataSize, int gpuSize) {
            int gpu = gpuSize >> limit;
            if (gpu < 1)
                gpu = 1;
            return (float)(dataSize >> limit) / (float)gpu;
        };
        properties.SetTextureUnscaled(MainTex(), texture, Vector2f(axisScale(dataWidth, texture->GetGLWidth()), axisScale(dataHeight, texture->GetGLHeight())),
                                      Vector2f(0.0F, 0.0F));
        return;
    }
    properties.SetTextureWithPlacement(MainTex(), texture, Vector2f(1.0F, 1.0F), Vector2f(0.0F, 0.0F));
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder, int rightBorder, int topBorder,
                    int bottomBorder, const ColorRGBA32& color, Zuvev::Material* material)
{
    InitializeGUIShaders();
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    if (!IsGfxDevice())
        return;

    const float left = SnapToPixel(screenRect.x);
    const float right = SnapToPixel(screenRect.x + screenRect.width);
    const float top = SnapToPixel(screenRect.y);
    const float bottom = SnapToPixel(screenRect.y + screenRect.height);
    const float uL = sourceRect.x;
    const float uR = sourceRect.x + sourceRect.width;
    const float vB = sourceRect.y;
    const float vT = sourceRect.y + sourceRect.height;
    const bool bordered = leftBorder != 0 || rightBorder != 0 || topBorder != 0 || bottomBorder != 0;
    const unsigned vertexCount = bordered ? 16 : 4;
    const unsigned indexCount = bordered ? 54 : 6;

    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    if (!vbo.GetChunk(sizeof(GUIVertex), vertexCount, indexCount, kPrimitiveTriangles, &chunk))
        return;
    GUIVertex* vertices = static_cast<GUIVertex*>(chunk.vbPtr);
    uint16_t* indices = chunk.ibPtr;
    if (!bordered)
    {
        SetVertex(vertices[0], left, bottom, uL, vB, color);
        SetVertex(vertices[1], right, bottom, uR, vB, color);
        SetVertex(vertices[2], left, top, uL, vT, color);
        SetVertex(vertices[3], right, top, uR, vT, color);
        const uint16_t quad[6] = {0, 2, 1, 1, 2, 3};
        std::memcpy(indices, quad, sizeof(quad));
    }
    else
    {
        const float width = (float)texture->GetDataWidth();
        const float height = (float)texture->GetDataHeight();
        const float xs[4] = {left, left + (float)leftBorder, right - (float)rightBorder, right};
        const float us[4] = {uL, uL + (float)leftBorder / width, uR - (float)rightBorder / width, uR};
        const float ys[4] = {bottom, bottom - (float)bottomBorder, top + (float)topBorder, top};
        const float vs[4] = {vB, vB + (float)bottomBorder / height, vT - (float)topBorder / height, vT};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                SetVertex(vertices[4 * row + column], xs[column], ys[row], us[column], vs[row], color);
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 3; ++column)
            {
                const uint16_t i = (uint16_t)(4 * row + column);
                const uint16_t cell[6] = {i, (uint16_t)(i + 4), (uint16_t)(i + 1), (uint16_t)(i + 1), (uint16_t)(i + 4), (uint16_t)(i + 5)};
                std::memcpy(indices, cell, sizeof(cell));
                indices += 6;
            }
        }
    }
    vbo.ReleaseChunk(chunk, vertexCount, indexCount);

    if (material == nullptr)
        material = GetGUITextureMaterial();
    if (material == nullptr)
        return;
    SharedMaterialData& data = material->GetSharedMaterialData();
    if (!data.HasFlag(SharedMaterialData::kPropertiesBuilt))
        material->BuildProperties();
    material->UnshareMaterialData();
    SharedMaterialData& owned = material->GetSharedMaterialData();
    owned.SetFlag(SharedMaterialData::kDisplayListsDirty, true);
    HandleGUITextureProps(owned.m_Properties, texture);

    DefaultMeshVertexFormat& format = DefaultMeshVertexFormat::GetVertexFormat(kGUIChannelMask);
    Shader* shader = material->GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    const int passCount = material->GetPassCount();
    for (int pass = 0; pass < passCount; ++pass)
        if (const ChannelAssigns* channels = material->SetPassSlow(pass, GetSharedPassContext(), subShader))
            vbo.DrawChunk(chunk, *channels, format.GetAvailableChannels(), format.GetVertexDeclaration(device, channels->sourceMask));
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, int leftBorder, int rightBorder, int topBorder, int bottomBorder,
                    const ColorRGBA32& color, Zuvev::Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0.0F, 0.0F, 1.0F, 1.0F), leftBorder, rightBorder, topBorder, bottomBorder, color, material);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, const ColorRGBA32& color, Zuvev::Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0.0F, 0.0F, 1.0F, 1.0F), 0, 0, 0, 0, color, material);
}
