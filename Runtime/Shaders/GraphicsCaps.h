#pragma once
// What the graphics device can do, filled by the device when it starts. Until
// a device exists every capability is off (zero), except the one flag that
// construction sets and nothing changes.
//
// Threads: written by the device start-up on the main thread, read after it.

#include <string>

enum
{
    kGraphicsCapsTextureFormatCount = 64,
    kGraphicsCapsRenderTextureFormatCount = 32,
};

// What the OpenGL ES device detects of its driver (filled when it starts).
struct GraphicsCapsGLES
{
    int level = 0;                          // the device level (GfxDeviceLevelGL)
    bool hasDebugOutput = false;
    bool hasDebugKHR = false;
    bool hasDebugLabel = false;             // "GL_EXT_debug_label"
    bool isTegraGpu = false;
    bool isMaliGpu = false;
    bool isPvrGpu = false;
    int genericBufferTarget = 0;
    bool hasInstancing = false;
    bool hasDrawBaseVertex = false;
    bool hasES2CompatibleDepthClear = false;
    bool hasMultisample = false;
    bool hasMultisampledRenderToTexture = false;
    bool hasPackedDepthStencil = false;
    bool hasDepthStencilFormats = false;
    bool hasSeparateReadDrawFramebuffers = false;
    bool hasBlitFramebuffer = false;
    bool hasScaledResolve = false;
    bool hasInvalidateFramebuffer = false;
    bool requireClearOnLoad = false;
    bool requireInvalidateOnLoad = false;
    bool hasDrawBuffers = false;
    bool hasColorlessFramebuffer = false;
    int maxColorAttachments = 0;
    int maxTextureUnits = 0;
    int maxVertexAttributes = 0;
    int maxUniformBufferBindings = 0;
    int maxTransformFeedbackBufferBindings = 0;
    int maxShaderStorageBufferBindings = 0;
    int maxAtomicCounterBufferBindings = 0;
    bool hasComputeShaders = false;
    bool hasTessellation = false;
    bool hasSamplerObjects = false;
    bool useDefaultVertexArray = false;
    bool hasCopyBuffer = false;
    bool hasQueryBuffer = false;
    bool hasIndirectParameters = false;
    bool hasIndirectDraw = false;
    bool hasMapBufferRange = false;
    bool hasBufferClear = false;
    bool unbindAfterBufferOperation = false;  // driver workarounds
    bool rebindProgramWorkaround = false;
    bool rebindBlitWorkaround = false;
    bool hasPolygonMode = false;
    bool hasSeamlessCubemap = false;
    bool hasFramebufferSRGBEnable = false;
    bool hasSRGB = false;
    bool hasSRGBS3TC = false;
    bool hasSRGBPVRTC = false;
    bool hasNonLinearDepth = false;
    bool hasDepth24 = false;
    bool hasCoverageSamples = false;
    bool hasTextureStorage = false;
    int channelOrderMode = 0;
    bool has3DTextures = false;
    bool hasTextureBaseLevel = false;
    bool hasTextureMaxLevel = false;
    bool hasAnisoFilter = false;
    float maxAnisoLevel = 0.0F;
    bool hasMipLevelBias = false;
    bool hasShadowSamplers = false;
    bool hasSRGBDecode = false;
    bool hasRenderToMipLevels = false;
    bool hasProgramBinary = false;
    bool hasDirectStateAccess = false;
};

struct GraphicsCaps
{
    std::string rendererString;
    std::string vendorString;
    std::string versionString;
    std::string driverVersionString;
    int shaderCaps = 0;                 // shader level
    float videoMemoryMB = 0.0F;
    bool supportsTextureFormat[kGraphicsCapsTextureFormatCount] = {};
    bool supportsRenderTextureFormat[kGraphicsCapsRenderTextureFormatCount] = {};
    int npot = 0;                       // non-power-of-two support; 2 = full
    bool hasComputeShaders = false;
    bool hasInstancing = false;
    bool hasRenderToTexture = false;
    bool hasNativeShadowMap = false;    // shadow sampling
    int hasSparseTextures = 0;          // non-zero = yes
    bool hasHalfFloatVertex = false;
    bool hasByteVertex = false;
    bool hasSRGBReadWrite = false;      // sRGB textures read and render targets written
    bool hasTimerQuery = false;         // GPU timer queries
    bool has3DTextures = false;
    bool hasDepthTextures = false;
    bool hasShadowMapTextures = false;
    // Render-target faces are cleared before drawing and discarded surfaces
    // are marked as not to be reloaded (both device layers set it).
    bool clearAndDiscardRenderTargets = false;
    // Set by construction; the hardware report sends it.
    bool hasConstructionFlag = true;
    int vendorID = 0;                   // the graphics vendor's PCI-style ID
    int rendererID = 0;                 // the graphics device's ID
    int npotRT = 0;                     // non-power-of-two render-texture support; 0 = none
    // What the device layer reads (the device sets them when it starts).
    int maxRenderTextureSize = 0;
    unsigned supportedVertexChannels = 0;  // bit per ShaderChannel
    bool glRunsES20Programs = false;       // a desktop GL context runs ES 2.0, 3.0, 3.1 programs
    bool glRunsES30Programs = false;
    bool glRunsES31Programs = false;
    bool hasNativeQuad = false;            // false on OpenGL ES
    bool immediateUsesDynamicVBO = false;  // immediate mode draws through the dynamic VBO
    bool immediateHighInputNumbering = false;  // immediate mode binds inputs 12-18, else 0-7
    bool gles30DynamicVBOCircular = false; // the OpenGL ES device's dynamic-VBO mode choice

    GraphicsCapsGLES gles;

    // Why the player cannot run on this GPU; empty when it can (the device sets it).
    std::string gpuUnsupportedReason;

    // Empty when the GPU is supported, else the reason.
    std::string CheckGPUSupported() const { return gpuUnsupportedReason; }
};

// The process-wide record.
GraphicsCaps& GetGraphicsCaps();
