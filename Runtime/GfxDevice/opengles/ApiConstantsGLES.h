#pragma once
// The OpenGL ES layer's own small enumerations: device levels, driver
// queries, submission modes, buffer and framebuffer targets, switchable
// capabilities, texture formats (rows of the format table), shader stages,
// label namespaces and the invalid markers of the translation tables.

#include <cstdint>

// The GL device level. ES levels are 1 to 4, desktop core levels 6 to 13;
// 5 is not used. Tests on levels are range tests on these numbers.
enum GfxDeviceLevelGL
{
    kGfxLevelUninitialized = 0,
    kGfxLevelES2 = 1,
    kGfxLevelES3 = 2,
    kGfxLevelES31 = 3,
    kGfxLevelES31AEP = 4,  // ES 3.1 with the extension pack (geometry and tessellation)
    kGfxLevelCore32 = 6,
    kGfxLevelCore33 = 7,
    kGfxLevelCore40 = 8,
    kGfxLevelCore41 = 9,
    kGfxLevelCore42 = 10,
    kGfxLevelCore43 = 11,
    kGfxLevelCore44 = 12,
    kGfxLevelCore45 = 13,
};

inline bool IsGfxLevelES2(int level) { return level == kGfxLevelES2; }
inline bool IsGfxLevelES(int level) { return level >= kGfxLevelES2 && level <= kGfxLevelES31AEP; }
inline bool IsGfxLevelES3(int level) { return level >= kGfxLevelES3 && level <= kGfxLevelES31AEP; }
inline bool IsGfxLevelCore(int level) { return level >= kGfxLevelCore32 && level <= kGfxLevelCore45; }
// `level` is the given level or a later one of the same family (ES or core).
inline bool IsGfxLevelAtLeast(int level, int from)
{
    return IsGfxLevelCore(from) ? level >= from && IsGfxLevelCore(level) : level >= from && IsGfxLevelES(level);
}

namespace gl
{
    // Translation tables mark an entry that has no GL value with these.
    enum : uint32_t
    {
        kInvalidEnum = 0xBEEFBEEF,
        kInvalidBufferUsage = 0xDEADDEAD,
    };

    enum DriverQuery { kDriverQueryVendor = 0, kDriverQueryRenderer = 1, kDriverQueryVersion = 2, kDriverQueryExtensions = 3 };
    enum SubmitMode { kSubmitFlush = 0, kSubmitFinish = 1 };

    enum FramebufferTarget { kDrawFramebuffer = 0, kReadFramebuffer = 1, kFramebufferTargetCount = 2 };

    enum BufferTarget
    {
        kElementArrayBuffer = 0,
        kArrayBuffer = 1,
        kCopyWriteBuffer = 2,
        kCopyReadBuffer = 3,
        kPixelPackBuffer = 4,
        kPixelUnpackBuffer = 5,
        kDispatchIndirectBuffer = 6,
        kDrawIndirectBuffer = 7,
        kParameterBuffer = 8,
        kQueryBuffer = 9,
        kBufferTargetSingleBindingCount = 10,  // the targets with one binding
        kUniformBuffer = 10,
        kTransformFeedbackBuffer = 11,
        kShaderStorageBuffer = 12,
        kAtomicCounterBuffer = 13,
        kBufferTargetCount = 14,
    };

    // The switchable capabilities, in the order of their bits in the cache.
    enum EnabledCap
    {
        kBlend, kColorLogicOp, kCullFace, kDebugOutput, kDebugOutputSynchronous, kDepthClamp, kDepthTest, kDither,
        kFramebufferSRGB, kLineSmooth, kMultisample, kPolygonOffsetFill, kPolygonOffsetLine, kPolygonOffsetPoint,
        kPolygonSmooth, kPrimitiveRestart, kPrimitiveRestartFixedIndex, kRasterizerDiscard, kSampleAlphaToCoverage,
        kSampleAlphaToOne, kSampleCoverage, kSampleShading, kSampleMask, kScissorTest, kStencilTest,
        kTextureCubeMapSeamless, kProgramPointSize,
        kEnabledCapCount
    };

    enum ShaderStage
    {
        kVertexShaderStage = 0,
        kTessControlShaderStage = 1,
        kTessEvaluationShaderStage = 2,
        kGeometryShaderStage = 3,
        kFragmentShaderStage = 4,
        kComputeShaderStage = 5,
        kShaderStageCount = 6,
    };

    enum ObjectType
    {
        kBuffer = 0, kShader = 1, kProgram = 2, kVertexArray = 3, kQuery = 4, kProgramPipeline = 5,
        kTransformFeedback = 6, kSampler = 7, kTexture = 8, kRenderbuffer = 9, kFramebuffer = 10,
        kObjectTypeCount = 11,
    };

    // The sources of red, green, blue and alpha a texture format reads through.
    enum TextureSwizzleFunc
    {
        kTextureSwizzleZeroZeroZeroOne = 0,  // (0, 0, 0, 1)
        kTextureSwizzleRedZeroZeroOne = 1,
        kTextureSwizzleRedGreenZeroOne = 2,
        kTextureSwizzleRGBOne = 3,
        kTextureSwizzleRGBA = 4,
        kTextureSwizzleBGROne = 5,
        kTextureSwizzleBGRA = 6,
        kTextureSwizzleZeroZeroZeroRed = 7,
        kTextureSwizzleARGB = 8,
        kTextureSwizzleFuncCount = 9,
    };

    enum FramebufferRead
    {
        kFramebufferReadNone = 0,
        kFramebufferReadDefault = 1,  // never translated
        kFramebufferReadBack = 2,
        kFramebufferReadColor0 = 3,   // to 10: colour attachments 0 to 7
        kFramebufferReadCount = 11,
    };

    enum FramebufferMask { kFramebufferMaskColor = 0, kFramebufferMaskDepth = 1, kFramebufferMaskStencil = 2, kFramebufferMaskColorDepth = 3, kFramebufferMaskCount = 4 };

    enum MemoryBarrierType { kMemoryBarrierTypeCount = 13 };

    enum VertexArrayAttribKind { kVertexArrayAttribFloat = 0, kVertexArrayAttribNormalized = 1, kVertexArrayAttribInteger = 2, kVertexArrayAttribLong = 3 };

    // A row of the texture-format table (0 to 72): 0 none; the engine's
    // formats map to rows through TranslateGLES::GetFormat.
    typedef int TexFormat;
    enum { kTexFormatNone = 0, kTexFormatRGB8 = 1, kTexFormatSRGB8 = 2, kTexFormatRGBA8 = 3, kTexFormatSRGB8A8 = 4,
           kTexFormatCount = 73 };

    // Flag bits of a format description.
    enum TexFormatFlags : uint32_t
    {
        kTexFormatFlagCompressed = 1,
        kTexFormatFlagCompressed4x4 = 2,
        kTexFormatFlagStorage = 4,
        kTexFormatFlagDepth = 8,
        kTexFormatFlagStencil = 16,
        kTexFormatFlagFloat = 32,
        kTexFormatFlagHalf = 64,
        kTexFormatFlagInteger = 128,
    };

    // The texture-unit, attribute and binding limits the caches are sized for.
    enum
    {
        kMaxTextureUnits = 32,
        kMaxVertexAttributes = 11,
        kMaxUniformBufferBindings = 64,
        kMaxTransformFeedbackBufferBindings = 4,
        kMaxShaderStorageBufferBindings = 24,
        kMaxAtomicCounterBufferBindings = 8,
        kIndexedBufferBindingCount = kMaxUniformBufferBindings + kMaxTransformFeedbackBufferBindings
                                     + kMaxShaderStorageBufferBindings + kMaxAtomicCounterBufferBindings,
    };
}
