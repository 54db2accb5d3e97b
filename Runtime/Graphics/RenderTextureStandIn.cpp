#include "Runtime/Graphics/RenderTextureStandIn.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Utilities/StandInCallLog.h"

namespace
{
    // By instance ID, so that a destroyed texture is not reached.
    PPtr<RenderTexture> s_Active;
}

template<class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    // Loading keeps at least one texel; the pixels are made at that size on first use.
    if (transfer.IsReading())
    {
        m_Width = std::clamp(m_Width, 1, kMaxEdge);
        m_Height = std::clamp(m_Height, 1, kMaxEdge);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(RenderTexture)

const std::vector<uint8_t>& RenderTexture::GetPixels()
{
    const size_t size = (size_t)std::max(m_Width, 0) * (size_t)std::max(m_Height, 0) * 4;
    if (m_Pixels.size() != size)
        m_Pixels.assign(size, 0);
    return m_Pixels;
}

void RenderTexture::Fill(const ColorRGBA32& color)
{
    GetPixels();
    for (size_t i = 0; i < m_Pixels.size(); i += 4)
        std::memcpy(&m_Pixels[i], &color.r, 4);
}

ColorRGBA32 RenderTexture::GetPixel(int x, int y)
{
    const std::vector<uint8_t>& pixels = GetPixels();
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return ColorRGBA32();
    const uint8_t* pixel = &pixels[((size_t)y * (size_t)m_Width + (size_t)x) * 4];
    return ColorRGBA32(pixel[0], pixel[1], pixel[2], pixel[3]);
}

void RenderTexture::ReleaseAll()
{
    StandInCallLog::Note("RenderTexture::ReleaseAll");
}

void RenderTexture::SetActive(RenderTexture* texture, int, int, unsigned)
{
    s_Active = texture;
}

RenderTexture* RenderTexture::GetActive()
{
    Object* active = Object::IDToPointer(s_Active.GetInstanceID());
    return active != nullptr ? static_cast<RenderTexture*>(active) : nullptr;
}

void RenderTexture::GrabPixels(int x, int y, int width, int height)
{
    ++m_GrabCount;
    m_LastGrabRect = RectT<int>(x, y, width, height);
}

void RenderTexture::SetGlobalProperty(int name, ShaderPassContext& context)
{
    context.m_GlobalProperties.SetTextureWithPlacement(DadedoRoz::FastPropertyName(name), this, Vector2f(1.0F, 1.0F), Vector2f(0.0F, 0.0F));
}
