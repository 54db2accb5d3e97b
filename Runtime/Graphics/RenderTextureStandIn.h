#pragma once
// Stand-in for the render texture (class 84) until the texture code exists:
// its size, its RGBA32 pixels (what a render can show without a device) and
// which render target is active. The texture code replaces it here.
//
// Threads: main thread.

#include <cstdint>
#include <vector>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

struct ShaderPassContext;

class RenderTexture : public Texture
{
public:
    RenderTexture(MemLabelIdentifier label, ObjectCreationMode mode) : Texture(label, mode) {}
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 84; }

    int GetDimension() const override { return kTexDim2D; }
    // No device resources are held: nothing to unload, upload or extract.
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    bool ExtractImageImpl(ImageReference*, ImageReference::BlitMode, bool, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    void SetWidth(int width) { m_Width = width; }
    void SetHeight(int height) { m_Height = height; }
    // The width and the height under the render texture's own field names;
    // read ones are kept within [1, kMaxEdge].
    DECLARE_OBJECT_SERIALIZE()
    static constexpr int kMaxEdge = 16384;

    // The pixels: width x height RGBA32, rows from the bottom, transparent
    // black until something draws. A change of size clears them.
    const std::vector<uint8_t>& GetPixels();
    // Every pixel to the colour (a camera clearing its target).
    void Fill(const ColorRGBA32& color);
    // Transparent black outside the texture.
    ColorRGBA32 GetPixel(int x, int y);

    // Makes the texture (null: the default target) the active render target
    // for a mip level, a cubemap face (-1 none) and flags.
    static void SetActive(RenderTexture* texture, int mipLevel, int face, unsigned flags);
    // The active render texture; null while the default target is active or
    // when the active one was destroyed.
    static RenderTexture* GetActive();
    // Releases every render texture's device resources (stand-in: counted, none are held).
    static void ReleaseAll();

    // Copies that area of the current target into the texture (clipped to
    // it). Stand-in: the area and the number of grabs are recorded.
    void GrabPixels(int x, int y, int width, int height);
    int GetGrabCount() const { return m_GrabCount; }
    const RectT<int>& GetLastGrabRect() const { return m_LastGrabRect; }
    // Whether the texel size's vertical sign follows the device (stand-in: nothing to correct).
    void CorrectVerticalTexelSize(bool) {}
    // The texture as a global texture property of the context, scale (1, 1), offset (0, 0).
    void SetGlobalProperty(int name, ShaderPassContext& context);

private:
    int m_Width = 256;
    int m_Height = 256;
    std::vector<uint8_t> m_Pixels;
    int m_GrabCount = 0;
    RectT<int> m_LastGrabRect;
};
