#pragma once
// Turns the engine's device-independent enumerations and the layer's own
// small ones into GL values. The driver-dependent tables (format
// descriptions, texture targets, vertex types, label namespaces, framebuffer
// targets) are computed by Init from the capability record, at every Init;
// the rest are constant. An entry without a GL value is gl::kInvalidEnum.
//
// Threads: the device's thread; lookups are table reads.

#include <cstdint>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/ApiConstantsGLES.h"
#include "Runtime/Graphics/TextureFormat.h"

struct GraphicsCaps;

namespace gl
{
    // One row of the format table.
    struct FormatDesc
    {
        uint32_t internalFormat;
        uint32_t externalFormat;
        uint32_t type;
        uint32_t flags;  // TexFormatFlags
        uint32_t swizzle;  // TextureSwizzleFunc
    };

    struct TextureSwizzle
    {
        uint32_t red, green, blue, alpha;
    };

    // The flags of a row of gGL's translator.
    bool IsFormatDepthStencil(TexFormat format);
    bool IsFormatIEEE754(TexFormat format);
    bool IsFormatInteger(TexFormat format);
}

class TranslateGLES
{
public:
    TranslateGLES();
    void Init(const GraphicsCaps& caps, GfxDeviceLevelGL level);

    uint32_t GetTextureTarget(TextureDimension dimension) const;
    const gl::TextureSwizzle& GetTextureSwizzle(gl::TextureSwizzleFunc func) const;
    // An invalid row reads as row 0 (all zero), which surface creation refuses.
    const gl::FormatDesc& GetFormatDesc(gl::TexFormat format) const;
    // Rows of the engine's formats; a colour space other than linear gives
    // the row's sRGB counterpart.
    gl::TexFormat GetFormat(TextureFormat format, TextureColorSpace colorSpace) const;
    gl::TexFormat GetFormat(RenderTextureFormat format, TextureColorSpace colorSpace) const;
    gl::TexFormat GetFormat(DepthBufferFormat format) const;
    const gl::FormatDesc& GetFormatDesc(TextureFormat format, TextureColorSpace colorSpace) const { return GetFormatDesc(GetFormat(format, colorSpace)); }
    const gl::FormatDesc& GetFormatDesc(RenderTextureFormat format, TextureColorSpace colorSpace) const { return GetFormatDesc(GetFormat(format, colorSpace)); }
    // The row of a GL internal format (row 3 for any format it does not name);
    // describes surfaces made by the app shell.
    gl::TexFormat GetFormatGLES(uint32_t internalFormat) const;
    static gl::TexFormat MakeSRGB(gl::TexFormat format);

    uint32_t GetBufferTarget(gl::BufferTarget target) const;
    uint32_t Func(int compareFunction) const;
    uint32_t StencilOperation(int stencilOp) const;
    uint32_t BlendFactor(int blendMode) const;
    uint32_t BlendEquation(int blendOp) const;
    uint32_t VertexType(VertexChannelFormat format) const;
    uint32_t ObjectType(gl::ObjectType type) const;
    uint32_t GetShaderStage(gl::ShaderStage stage) const;
    // The stage of a GL shader type; kInvalidEnum when it is none of the six.
    uint32_t GetShaderStage(uint32_t glStage) const;
    const char* GetShaderTitle(gl::ShaderStage stage) const;
    uint32_t Topology(GfxPrimitiveType type) const;
    uint32_t FramebufferTarget(gl::FramebufferTarget target) const;
    uint32_t FramebufferRead(gl::FramebufferRead read) const;
    uint32_t FilterMin(TextureFilterMode mode, bool hasMipmaps) const;
    uint32_t FilterMag(TextureFilterMode mode) const;
    uint32_t Wrap(TextureWrapMode mode) const;
    uint32_t FramebufferMask(gl::FramebufferMask mask) const;
    uint32_t Enable(gl::EnabledCap cap) const;
    uint32_t MemoryBarrierBits(int barrierType) const;
    // The packed byte of a vertex-attribute record: kind, component count, type.
    static uint8_t VertexArrayKindBitfield(gl::VertexArrayAttribKind kind);
    static uint8_t VertexArraySizeBitfield(int componentCount);
    static uint8_t VertexArrayTypeBitfield(VertexChannelFormat format);

private:
    void InitFormat(const GraphicsCaps& caps, GfxDeviceLevelGL level);

    gl::FormatDesc m_FormatDescs[gl::kTexFormatCount];
    uint32_t m_TextureTargets[6];  // by TextureDimension 0 to 5
    uint32_t m_ObjectTypes[gl::kObjectTypeCount];
    uint32_t m_FramebufferTargets[gl::kFramebufferTargetCount];
};
