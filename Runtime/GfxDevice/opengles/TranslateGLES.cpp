#include "Runtime/GfxDevice/opengles/TranslateGLES.h"

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    using gl::kInvalidEnum;

    const uint32_t kInvalidRow = 0xFFFFFFFF;

    // Engine TextureFormat (0 to 61) -> row.
    const uint32_t kTextureFormatRows[kGraphicsCapsTextureFormatCount] = {
        0, 13, 18, 1, 3, 9, 25, 15, 5, 14,       // 0-9
        33, 35, 37, 17, 7, 19, 20, 21, 22, 23,   // 10-19
        25, 0, 0, 24, 0, 0, 0, 0, 0, 0,          // 20-29
        39, 43, 41, 45, 49, 47, 48, 0, 0, 0,     // 30-39
        0, 57, 58, 59, 60, 51, 53, 55, 61, 63,   // 40-49
        65, 67, 69, 71, 61, 63, 65, 67, 69, 71,  // 50-59
        0, 0,                                    // 60-61
    };

    // Engine RenderTextureFormat (0 to 21) -> row; 21 has none.
    const uint32_t kRenderTextureFormatRows[kGraphicsCapsRenderTextureFormatCount] = {
        3, 0, 21, 0, 15, 17, 16, 0, 11, 0, 0, 25, 23, 20, 22, 19, 12, 28, 27, 26, 7, kInvalidRow,
    };

    const uint32_t kDepthFormatRows[3] = { 0, 29, 30 };

    const uint32_t kBufferTargets[gl::kBufferTargetCount] = {
        GL_ELEMENT_ARRAY_BUFFER, GL_ARRAY_BUFFER, GL_COPY_WRITE_BUFFER, GL_COPY_READ_BUFFER, GL_PIXEL_PACK_BUFFER,
        GL_PIXEL_UNPACK_BUFFER, GL_DISPATCH_INDIRECT_BUFFER, GL_DRAW_INDIRECT_BUFFER, kGL_PARAMETER_BUFFER, kGL_QUERY_BUFFER,
        GL_UNIFORM_BUFFER, GL_TRANSFORM_FEEDBACK_BUFFER, GL_SHADER_STORAGE_BUFFER, GL_ATOMIC_COUNTER_BUFFER,
    };

    const uint32_t kCompareFunctions[9] = { GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS };
    const uint32_t kStencilOps[8] = { GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP };
    const uint32_t kBlendFactors[11] = {
        GL_ZERO, GL_ONE, GL_DST_COLOR, GL_SRC_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA,
        GL_ONE_MINUS_SRC_COLOR, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA,
    };
    const uint32_t kBlendEquations[36] = {
        GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX,
        kInvalidEnum, kInvalidEnum, kInvalidEnum, kInvalidEnum, kInvalidEnum, kInvalidEnum, kInvalidEnum, kInvalidEnum,  // 5-12: logical
        kInvalidEnum, kInvalidEnum, kInvalidEnum, kInvalidEnum, kInvalidEnum, kInvalidEnum, kInvalidEnum, kInvalidEnum,  // 13-20
        GL_MULTIPLY_KHR, GL_SCREEN_KHR, GL_OVERLAY_KHR, GL_DARKEN_KHR, GL_LIGHTEN_KHR, GL_COLORDODGE_KHR, GL_COLORBURN_KHR,
        GL_HARDLIGHT_KHR, GL_SOFTLIGHT_KHR, GL_DIFFERENCE_KHR, GL_EXCLUSION_KHR, GL_HSL_HUE_KHR, GL_HSL_SATURATION_KHR,
        GL_HSL_COLOR_KHR, GL_HSL_LUMINOSITY_KHR,
    };
    const uint32_t kTopologies[6] = { GL_TRIANGLES, GL_TRIANGLE_STRIP, kInvalidEnum, GL_LINES, GL_LINE_STRIP, GL_POINTS };
    const uint32_t kShaderStages[gl::kShaderStageCount] = {
        GL_VERTEX_SHADER, GL_TESS_CONTROL_SHADER, GL_TESS_EVALUATION_SHADER, GL_GEOMETRY_SHADER, GL_FRAGMENT_SHADER, GL_COMPUTE_SHADER,
    };
    const char* const kShaderTitles[gl::kShaderStageCount] = {
        "vertex shader", "tessellation control shader", "tessellation evaluation shader",
        "geometry evaluation shader", "fragment evaluation shader", "compute evaluation shader",
    };
    const uint32_t kFramebufferReads[gl::kFramebufferReadCount] = {
        GL_NONE, kInvalidEnum, GL_BACK, GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2, GL_COLOR_ATTACHMENT3,
        GL_COLOR_ATTACHMENT4, GL_COLOR_ATTACHMENT5, GL_COLOR_ATTACHMENT6, GL_COLOR_ATTACHMENT7,
    };
    const uint32_t kFramebufferMasks[gl::kFramebufferMaskCount] = {
        GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
    };
    const uint32_t kEnabledCaps[gl::kEnabledCapCount] = {
        GL_BLEND, kGL_COLOR_LOGIC_OP, GL_CULL_FACE, GL_DEBUG_OUTPUT, GL_DEBUG_OUTPUT_SYNCHRONOUS, kGL_DEPTH_CLAMP,
        GL_DEPTH_TEST, GL_DITHER, kGL_FRAMEBUFFER_SRGB, kGL_LINE_SMOOTH, kGL_MULTISAMPLE, GL_POLYGON_OFFSET_FILL,
        kGL_POLYGON_OFFSET_LINE, kGL_POLYGON_OFFSET_POINT, kGL_POLYGON_SMOOTH, kGL_PRIMITIVE_RESTART,
        GL_PRIMITIVE_RESTART_FIXED_INDEX, GL_RASTERIZER_DISCARD, GL_SAMPLE_ALPHA_TO_COVERAGE, kGL_SAMPLE_ALPHA_TO_ONE,
        GL_SAMPLE_COVERAGE, GL_SAMPLE_SHADING, GL_SAMPLE_MASK, GL_SCISSOR_TEST, GL_STENCIL_TEST,
        kGL_TEXTURE_CUBE_MAP_SEAMLESS, kGL_PROGRAM_POINT_SIZE,
    };
    const uint32_t kMemoryBarriers[gl::kMemoryBarrierTypeCount] = {
        0x1, 0x2, 0x4, 0x8, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000,
    };
    const gl::TextureSwizzle kSwizzles[gl::kTextureSwizzleFuncCount] = {
        { GL_ZERO, GL_ZERO, GL_ZERO, GL_ONE }, { GL_RED, GL_ZERO, GL_ZERO, GL_ONE }, { GL_RED, GL_GREEN, GL_ZERO, GL_ONE },
        { GL_RED, GL_GREEN, GL_BLUE, GL_ONE }, { GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA }, { GL_BLUE, GL_GREEN, GL_RED, GL_ONE },
        { GL_BLUE, GL_GREEN, GL_RED, GL_ALPHA }, { GL_ZERO, GL_ZERO, GL_ZERO, GL_RED }, { GL_ALPHA, GL_RED, GL_GREEN, GL_BLUE },
    };

    template <typename T, size_t N>
    uint32_t Lookup(const T (&table)[N], int index)
    {
        return index >= 0 && (size_t)index < N ? table[index] : kInvalidEnum;
    }
}

TranslateGLES::TranslateGLES()
{
    Init(GraphicsCaps(), kGfxLevelUninitialized);
}

void TranslateGLES::Init(const GraphicsCaps& caps, GfxDeviceLevelGL level)
{
    // Computed at every Init: a device re-made at another level gets its own rows.
    InitFormat(caps, level);
    m_TextureTargets[kTexDimNone] = kInvalidEnum;
    m_TextureTargets[1] = kInvalidEnum;
    m_TextureTargets[kTexDim2D] = GL_TEXTURE_2D;
    m_TextureTargets[kTexDim3D] = caps.has3DTextures ? (uint32_t)GL_TEXTURE_3D : (uint32_t)kInvalidEnum;
    m_TextureTargets[kTexDimCube] = GL_TEXTURE_CUBE_MAP;
    m_TextureTargets[kTexDimAny] = kInvalidEnum;
    const bool khr = caps.gles.hasDebugKHR;
    const uint32_t labels[gl::kObjectTypeCount] = {
        khr ? (uint32_t)GL_BUFFER : GL_BUFFER_OBJECT_EXT, khr ? (uint32_t)GL_SHADER : GL_SHADER_OBJECT_EXT,
        khr ? (uint32_t)GL_PROGRAM : GL_PROGRAM_OBJECT_EXT, khr ? (uint32_t)GL_VERTEX_ARRAY : GL_VERTEX_ARRAY_OBJECT_EXT,
        khr ? (uint32_t)GL_QUERY : GL_QUERY_OBJECT_EXT, khr ? (uint32_t)GL_PROGRAM_PIPELINE : GL_PROGRAM_PIPELINE_OBJECT_EXT,
        GL_TRANSFORM_FEEDBACK, GL_SAMPLER, GL_TEXTURE, GL_RENDERBUFFER, GL_FRAMEBUFFER,
    };
    for (int i = 0; i < gl::kObjectTypeCount; ++i)
        m_ObjectTypes[i] = labels[i];
    const bool separate = caps.gles.hasReadDrawFramebuffers;
    m_FramebufferTargets[gl::kDrawFramebuffer] = separate ? GL_DRAW_FRAMEBUFFER : GL_FRAMEBUFFER;
    m_FramebufferTargets[gl::kReadFramebuffer] = separate ? GL_READ_FRAMEBUFFER : GL_FRAMEBUFFER;
}

void TranslateGLES::InitFormat(const GraphicsCaps& caps, GfxDeviceLevelGL level)
{
    const GraphicsCapsGLES& gles = caps.gles;
    const bool es2 = IsGfxLevelES2(level);
    const bool core = IsGfxLevelCore(level);
    const bool sized = !es2 || gles.hasTextureStorage;
    const uint32_t S = gles.hasTextureStorage ? (uint32_t)gl::kTexFormatFlagStorage : 0u;
    const bool srgb = gles.hasSRGBTextures;
    gl::FormatDesc* f = m_FormatDescs;
    auto row = [f](int index, uint32_t internal, uint32_t external, uint32_t type, uint32_t flags, uint32_t swizzle) {
        f[index] = gl::FormatDesc{ internal, external, type, flags, swizzle };
    };

    row(0, 0, 0, 0, 0, 0);
    row(1, GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, S, 3);
    const uint32_t srgbInternal = srgb ? (sized ? GL_SRGB8 : GL_SRGB_EXT) : (sized ? GL_RGB8 : GL_RGB);
    const uint32_t srgbExternal = srgb && !sized ? GL_SRGB_EXT : GL_RGB;
    row(2, srgbInternal, srgbExternal, GL_UNSIGNED_BYTE, S, 3);
    row(3, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, S, 4);
    const uint32_t srgbAlphaInternal = srgb ? (sized ? GL_SRGB8_ALPHA8 : GL_SRGB_ALPHA_EXT) : (sized ? GL_RGBA8 : GL_RGBA);
    const uint32_t srgbAlphaExternal = srgb && !sized ? GL_SRGB_ALPHA_EXT : GL_RGBA;
    row(4, srgbAlphaInternal, srgbAlphaExternal, GL_UNSIGNED_BYTE, S, 4);
    row(5, f[1].internalFormat, f[1].externalFormat, GL_UNSIGNED_BYTE, S, 5);
    row(6, f[2].internalFormat, f[2].externalFormat, GL_UNSIGNED_BYTE, S, 5);
    uint32_t bgraInternal, bgraExternal;
    if (gles.bgraTextureMode == 1)
    {
        bgraInternal = core ? GL_RGBA8 : (gles.hasTextureStorage ? GL_BGRA8_EXT : GL_BGRA_EXT);
        bgraExternal = GL_BGRA_EXT;
    }
    else
    {
        bgraInternal = sized ? GL_RGBA8 : GL_RGBA;
        bgraExternal = GL_RGBA;
    }
    row(7, bgraInternal, bgraExternal, GL_UNSIGNED_BYTE, S, 6);
    row(8, f[4].internalFormat, bgraExternal, GL_UNSIGNED_BYTE, S, 6);
    row(9, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, S, 8);
    row(10, sized ? GL_SRGB8_ALPHA8 : GL_SRGB_ALPHA_EXT, GL_RGBA, GL_UNSIGNED_BYTE, S, 8);
    row(11, GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, S, 4);
    row(12, GL_R8, GL_RED, GL_UNSIGNED_BYTE, S, 1);
    const bool alphaAsRed = gles.bgraTextureMode == 2;
    const uint32_t alphaFlags = !es2 && gles.hasTextureStorage && gles.bgraTextureMode != 0 ? (uint32_t)gl::kTexFormatFlagStorage : 0u;
    row(13, alphaAsRed ? GL_R8 : GL_ALPHA, alphaAsRed ? GL_RED : GL_ALPHA, GL_UNSIGNED_BYTE, alphaFlags, 7);
    row(14, kGL_R16, GL_RED, GL_UNSIGNED_SHORT, S, 7);
    row(15, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, S, 3);
    row(16, GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, S, 4);
    row(17, GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, S, 4);
    row(18, GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, S, 6);
    const uint32_t half = es2 ? GL_HALF_FLOAT_OES : GL_HALF_FLOAT;
    row(19, GL_R16F, GL_RED, half, S | gl::kTexFormatFlagHalf, 1);
    row(20, GL_RG16F, GL_RG, half, S | gl::kTexFormatFlagHalf, 2);
    row(21, GL_RGBA16F, GL_RGBA, half, S | gl::kTexFormatFlagHalf, 4);
    row(22, GL_R32F, GL_RED, GL_FLOAT, S | gl::kTexFormatFlagFloat, 1);
    row(23, GL_RG32F, GL_RG, GL_FLOAT, S | gl::kTexFormatFlagFloat, 2);
    row(24, GL_RGB32F, GL_RGB, GL_FLOAT, S | gl::kTexFormatFlagFloat, 3);
    row(25, GL_RGBA32F, GL_RGBA, GL_FLOAT, S | gl::kTexFormatFlagFloat, 4);
    row(26, GL_R32I, GL_RED_INTEGER, GL_INT, S | gl::kTexFormatFlagInteger, 1);
    row(27, GL_RG32I, GL_RG_INTEGER, GL_INT, S | gl::kTexFormatFlagInteger, 2);
    row(28, GL_RGBA32I, GL_RGBA_INTEGER, GL_INT, S | gl::kTexFormatFlagInteger, 4);
    const uint32_t depth16 = gles.hasNVDepthNonlinear ? GL_DEPTH_COMPONENT16_NONLINEAR_NV : GL_DEPTH_COMPONENT16;
    row(29, depth16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, S | gl::kTexFormatFlagDepth, 4);
    // Packed depth-stencil formats carry stencil: the stencil bit follows them.
    const uint32_t stencil = gles.hasPackedDepthStencil ? (uint32_t)gl::kTexFormatFlagStencil : 0u;
    if (gles.hasPackedDepthStencil)
        row(30, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, S | gl::kTexFormatFlagDepth | stencil, 4);
    else if (gles.hasDepth24)
        row(30, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, S | gl::kTexFormatFlagDepth, 4);
    else
        row(30, depth16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, S | gl::kTexFormatFlagDepth, 4);
    row(31, GL_STENCIL_INDEX8, 0, 0, S | stencil, 4);
    row(32, GL_COVERAGE_COMPONENT4_NV, 0, 0, S, 4);

    const uint32_t compressed = S | gl::kTexFormatFlagCompressed;
    const bool srgbDXT = gles.hasSRGBDXTFormats;
    const uint32_t s3tc[6] = {
        GL_COMPRESSED_RGB_S3TC_DXT1_EXT, srgbDXT ? (uint32_t)GL_COMPRESSED_SRGB_S3TC_DXT1_NV : GL_COMPRESSED_RGB_S3TC_DXT1_EXT,
        GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, srgbDXT ? (uint32_t)GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_NV : GL_COMPRESSED_RGBA_S3TC_DXT3_EXT,
        GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, srgbDXT ? (uint32_t)GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_NV : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT,
    };
    const uint32_t s3tcSwizzles[6] = { 3, 3, 4, 4, 4, 4 };
    for (int i = 0; i < 6; ++i)
        row(33 + i, s3tc[i], 0, 0, compressed, s3tcSwizzles[i]);
    const bool srgbPVRTC = gles.hasSRGBPVRTC;
    const uint32_t pvrtc[8] = {
        GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, srgbPVRTC ? (uint32_t)GL_COMPRESSED_SRGB_PVRTC_2BPPV1_EXT : GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG,
        GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, srgbPVRTC ? (uint32_t)GL_COMPRESSED_SRGB_PVRTC_4BPPV1_EXT : GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG,
        GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, srgbPVRTC ? (uint32_t)GL_COMPRESSED_SRGB_ALPHA_PVRTC_2BPPV1_EXT : GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG,
        GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, srgbPVRTC ? (uint32_t)GL_COMPRESSED_SRGB_ALPHA_PVRTC_4BPPV1_EXT : GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG,
    };
    for (int i = 0; i < 8; ++i)
        row(39 + i, pvrtc[i], 0, 0, compressed, i < 4 ? 3 : 4);
    row(47, GL_ATC_RGB_AMD, 0, 0, compressed, 3);
    row(48, GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 0, 0, compressed, 4);
    const uint32_t blocks = S | gl::kTexFormatFlagCompressed | gl::kTexFormatFlagCompressed4x4;
    row(49, es2 ? GL_ETC1_RGB8_OES : GL_COMPRESSED_RGB8_ETC2, 0, 0, blocks, 3);
    row(50, es2 ? GL_ETC1_RGB8_OES : GL_COMPRESSED_SRGB8_ETC2, 0, 0, blocks, 3);
    const uint32_t etc2[10] = {
        GL_COMPRESSED_RGB8_ETC2, GL_COMPRESSED_SRGB8_ETC2, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2,
        GL_COMPRESSED_SRGB8_PUNCHTHROUGH_ALPHA1_ETC2, GL_COMPRESSED_RGBA8_ETC2_EAC, GL_COMPRESSED_SRGB8_ALPHA8_ETC2_EAC,
        GL_COMPRESSED_R11_EAC, GL_COMPRESSED_SIGNED_R11_EAC, GL_COMPRESSED_RG11_EAC, GL_COMPRESSED_SIGNED_RG11_EAC,
    };
    const uint32_t etc2Swizzles[10] = { 3, 3, 4, 4, 4, 4, 1, 1, 2, 2 };
    for (int i = 0; i < 10; ++i)
        row(51 + i, etc2[i], 0, 0, blocks, etc2Swizzles[i]);
    const uint32_t astcLinear[6] = { 0x93B0, 0x93B2, 0x93B4, 0x93B7, 0x93BB, 0x93BD };
    const uint32_t astcSRGB[6] = { 0x93D0, 0x93D2, 0x93D4, 0x93D7, 0x93DB, 0x93DD };
    for (int i = 0; i < 6; ++i)
    {
        row(61 + 2 * i, astcLinear[i], 0, 0, compressed, 4);
        row(62 + 2 * i, astcSRGB[i], 0, 0, compressed, 4);
    }
}

uint32_t TranslateGLES::GetTextureTarget(TextureDimension dimension) const { return Lookup(m_TextureTargets, dimension); }

const gl::TextureSwizzle& TranslateGLES::GetTextureSwizzle(gl::TextureSwizzleFunc func) const
{
    return kSwizzles[func >= 0 && func < gl::kTextureSwizzleFuncCount ? func : gl::kTextureSwizzleRGBA];
}

const gl::FormatDesc& TranslateGLES::GetFormatDesc(gl::TexFormat format) const
{
    return m_FormatDescs[format >= 0 && format < gl::kTexFormatCount ? format : gl::kTexFormatNone];
}

gl::TexFormat TranslateGLES::MakeSRGB(gl::TexFormat format)
{
    switch (format)
    {
        case 1: case 3: case 5: case 7: case 9: case 33: case 35: case 37: case 39: case 41: case 43: case 45:
        case 49: case 51: case 53: case 55: case 61: case 63: case 65: case 67: case 69: case 71:
            return format + 1;
        default:
            return format;
    }
}

gl::TexFormat TranslateGLES::GetFormat(TextureFormat format, TextureColorSpace colorSpace) const
{
    const uint32_t row = Lookup(kTextureFormatRows, format);
    if (row >= (uint32_t)gl::kTexFormatCount)
        return gl::kTexFormatNone;
    return colorSpace != kTexColorSpaceLinear ? MakeSRGB((gl::TexFormat)row) : (gl::TexFormat)row;
}

gl::TexFormat TranslateGLES::GetFormat(RenderTextureFormat format, TextureColorSpace colorSpace) const
{
    // A format without a row (21) answers row 0, which surface creation refuses.
    const uint32_t row = Lookup(kRenderTextureFormatRows, format);
    if (row >= (uint32_t)gl::kTexFormatCount)
        return gl::kTexFormatNone;
    return colorSpace != kTexColorSpaceLinear ? MakeSRGB((gl::TexFormat)row) : (gl::TexFormat)row;
}

gl::TexFormat TranslateGLES::GetFormat(DepthBufferFormat format) const
{
    const uint32_t row = Lookup(kDepthFormatRows, format);
    return row < (uint32_t)gl::kTexFormatCount ? (gl::TexFormat)row : gl::kTexFormatNone;
}

gl::TexFormat TranslateGLES::GetFormatGLES(uint32_t internalFormat) const
{
    switch (internalFormat)
    {
        case GL_ALPHA: case kGL_ALPHA8: return 13;
        case kGL_ALPHA16: return 14;
        case kGL_R16: case GL_R16F: return 19;
        case GL_SRGB8: return 2;
        case GL_SRGB_ALPHA_EXT: case GL_SRGB8_ALPHA8: return 4;
        case GL_BGRA8_EXT: return 7;
        case GL_DEPTH_COMPONENT16: case GL_DEPTH_COMPONENT16_NONLINEAR_NV: return 29;
        case GL_DEPTH_COMPONENT24: case GL_DEPTH24_STENCIL8: return 30;
        case GL_ETC1_RGB8_OES: return 49;
        case GL_COMPRESSED_RGB8_ETC2: return 51;
        case GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2: return 53;
        case GL_COMPRESSED_RGBA8_ETC2_EAC: return 55;
        case GL_COMPRESSED_SRGB_S3TC_DXT1_NV: return 34;
        case GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_NV: return 36;
        case GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_NV: return 38;
        case GL_COMPRESSED_SRGB_PVRTC_2BPPV1_EXT: return 40;
        case GL_COMPRESSED_SRGB_PVRTC_4BPPV1_EXT: return 42;
        case GL_COMPRESSED_SRGB_ALPHA_PVRTC_2BPPV1_EXT: return 44;
        case GL_COMPRESSED_SRGB_ALPHA_PVRTC_4BPPV1_EXT: return 46;
        case 0x93D0: return 62;
        case 0x93D2: return 64;
        case 0x93D4: return 66;
        case 0x93D7: return 68;
        case 0x93DB: return 70;
        case 0x93DD: return 72;
        default: return gl::kTexFormatRGBA8;
    }
}

uint32_t TranslateGLES::GetBufferTarget(gl::BufferTarget target) const { return Lookup(kBufferTargets, target); }
uint32_t TranslateGLES::Func(int compareFunction) const { return Lookup(kCompareFunctions, compareFunction); }
uint32_t TranslateGLES::StencilOperation(int stencilOp) const { return Lookup(kStencilOps, stencilOp); }
uint32_t TranslateGLES::BlendFactor(int blendMode) const { return Lookup(kBlendFactors, blendMode); }
uint32_t TranslateGLES::BlendEquation(int blendOp) const { return Lookup(kBlendEquations, blendOp); }

uint32_t TranslateGLES::VertexType(VertexChannelFormat format) const
{
    switch (format)
    {
        case kChannelFormatFloat: return GL_FLOAT;
        case kChannelFormatFloat16: return GL_HALF_FLOAT;
        case kChannelFormatColor: return GL_UNSIGNED_BYTE;
        case kChannelFormatByte: return GL_BYTE;
        case kChannelFormatInt32: return GL_INT;
    }
    return kInvalidEnum;
}

uint32_t TranslateGLES::ObjectType(gl::ObjectType type) const { return Lookup(m_ObjectTypes, type); }
uint32_t TranslateGLES::GetShaderStage(gl::ShaderStage stage) const { return Lookup(kShaderStages, stage); }

uint32_t TranslateGLES::GetShaderStage(uint32_t glStage) const
{
    for (int i = 0; i < gl::kShaderStageCount; ++i)
        if (kShaderStages[i] == glStage)
            return (uint32_t)i;
    return kInvalidEnum;
}

const char* TranslateGLES::GetShaderTitle(gl::ShaderStage stage) const
{
    return stage >= 0 && stage < gl::kShaderStageCount ? kShaderTitles[stage] : "unknown shader";
}

uint32_t TranslateGLES::Topology(GfxPrimitiveType type) const { return Lookup(kTopologies, type); }
uint32_t TranslateGLES::FramebufferTarget(gl::FramebufferTarget target) const { return Lookup(m_FramebufferTargets, target); }
uint32_t TranslateGLES::FramebufferRead(gl::FramebufferRead read) const { return Lookup(kFramebufferReads, read); }

uint32_t TranslateGLES::FilterMin(TextureFilterMode mode, bool hasMipmaps) const
{
    static const uint32_t kWithout[3] = { GL_NEAREST, GL_LINEAR, kInvalidEnum };
    static const uint32_t kWith[3] = { GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR };
    return hasMipmaps ? Lookup(kWith, mode) : Lookup(kWithout, mode);
}

uint32_t TranslateGLES::FilterMag(TextureFilterMode mode) const
{
    static const uint32_t kMag[3] = { GL_NEAREST, GL_LINEAR, GL_LINEAR };
    return Lookup(kMag, mode);
}

uint32_t TranslateGLES::Wrap(TextureWrapMode mode) const
{
    static const uint32_t kWrap[2] = { GL_REPEAT, GL_CLAMP_TO_EDGE };
    return Lookup(kWrap, mode);
}

uint32_t TranslateGLES::FramebufferMask(gl::FramebufferMask mask) const { return Lookup(kFramebufferMasks, mask); }
uint32_t TranslateGLES::Enable(gl::EnabledCap cap) const { return Lookup(kEnabledCaps, cap); }
uint32_t TranslateGLES::MemoryBarrierBits(int barrierType) const { return Lookup(kMemoryBarriers, barrierType); }

uint8_t TranslateGLES::VertexArrayKindBitfield(gl::VertexArrayAttribKind kind) { return (uint8_t)(kind & 3); }
uint8_t TranslateGLES::VertexArraySizeBitfield(int componentCount) { return (uint8_t)(((componentCount - 1) & 3) << 2); }

// Bits 4 to 6 of the cached attribute record: one code per component format,
// so that a format change at the same buffer, offset and stride is applied.
uint8_t TranslateGLES::VertexArrayTypeBitfield(VertexChannelFormat format)
{
    switch (format)
    {
        case kChannelFormatFloat: return 0x00;
        case kChannelFormatInt32: return 0x10;
        case kChannelFormatFloat16: return 0x20;
        case kChannelFormatColor: return 0x30;
        case kChannelFormatByte: return 0x40;
    }
    return 0x00;
}

namespace gl
{
    bool IsFormatDepthStencil(TexFormat format)
    {
        const uint32_t flags = gGL->translate.GetFormatDesc(format).flags;
        return (flags & kTexFormatFlagDepth) != 0 && (flags & kTexFormatFlagStencil) != 0;
    }

    bool IsFormatIEEE754(TexFormat format)
    {
        return (gGL->translate.GetFormatDesc(format).flags & (kTexFormatFlagFloat | kTexFormatFlagHalf)) != 0;
    }

    bool IsFormatInteger(TexFormat format) { return (gGL->translate.GetFormatDesc(format).flags & kTexFormatFlagInteger) != 0; }
}
