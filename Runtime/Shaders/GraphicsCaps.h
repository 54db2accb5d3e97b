#pragma once
// What the GPU and its driver can do: identification texts, limits, feature
// flags and per-format support. The active device's initializer fills it once
// when the graphics device is created; SharedCapsPostInitialize then derives
// the render-loop flags. Before that readers see the defaults below.
//
// Threads: written on the main thread during device creation, before any
// other thread reads it; read-only, without locks, afterwards.

#include <cstdint>
#include <string>

enum
{
    kGraphicsCapsTextureFormatCount = 62,        // by TextureFormat
    kGraphicsCapsRenderTextureFormatCount = 22,  // by RenderTextureFormat
    kGraphicsCapsDepthBufferKindCount = 3,       // none, 16-bit, 24-bit
};

enum NPOTSupport
{
    kNPOTNone = 0,        // power-of-two only
    kNPOTRestricted = 1,  // without mip maps (and, when asked, not compressed)
    kNPOTFull = 2,
};

// What the OpenGL ES device detects of its driver, filled when it starts
// (gles::InitCaps); all zero before.
struct GraphicsCapsGLES
{
    int featureLevel = 0;                   // the device level in force (GfxDeviceLevelGL)
    bool clampedToFeatureLevel = false;     // "force-clamped": extensions beyond the level are ignored
    int maxVertexAttributes = 0;            // at most 11
    int maxSamples = 0;
    int hasVertexTextures = 0;              // 1 when vertex shaders sample textures
    int maxUniformBufferBindings = 0;       // at most 64
    int maxTransformFeedbackBuffers = 0;    // at most 4; 0: no transform feedback
    int maxShaderStorageBufferBindings = 0; // at most 24
    int maxAtomicCounterBufferBindings = 0; // at most 8
    int maxShaderStorageBlockSize = 0;      // bytes; the largest compute buffer (0 without compute)
    int maxUniformBlockSize = 0;            // bytes
    int maxVertexUniformComponents = 0;
    int reportedESVersion = 0;              // the number after "OpenGL ES " in the version text
    const char* shaderPlatformNames[10] = {};  // shader platform names this device accepts
    int shaderPlatformNameCount = 0;
    int defaultRenderTextureFormat = 0;     // 4 for a 5-6-5 ES back buffer, else 0
    int memoryBufferTarget = 0;             // gl::BufferTarget for data transfer: 2 copy-write, else 1
    bool isPowerVR = false;                 // GPU family (isPowerVR is always set on this platform)
    bool isMali = false;
    bool isAdreno = false;
    bool isTegra = false;
    bool isIntel = false;
    bool isAMD = false;
    bool discardBeforeClear = false;        // attachments about to be cleared are invalidated first
    bool clearLoadActionsOnPrepare = false; // a pending clear load action is an explicit clear at prepare
    bool hasSRGBTextures = false;
    bool hasSRGBDecode = false;
    bool hasSRGBDXTFormats = false;
    bool hasSRGBPVRTC = false;
    bool hasES2Compatibility = false;       // a desktop context runs GLSL ES 2.0, 3.0, 3.1 programs
    bool hasES3Compatibility = false;
    bool hasES31Compatibility = false;
    bool hasGeometryShader = false;
    bool hasTessellationShader = false;
    bool hasUniformBuffer = false;
    bool useUniformBuffersForSkinning = false;
    bool hasDebugLabel = false;             // "GL_EXT_debug_label"
    bool hasBlitFramebuffer = false;
    bool hasReadDrawFramebuffers = false;   // separate read and draw binding points
    bool hasSRGBWriteControl = false;       // framebuffer sRGB can be switched
    bool hasBlitScaledResolve = false;
    bool hasInvalidateFramebuffer = false;  // invalidate or discard of attachments
    bool hasDrawBuffers = false;
    bool needsDrawBufferNoneWithoutColor = false;
    bool hasDepth24 = false;
    int bgraTextureMode = 0;                // 0 none, 1 a native BGRA format, 2 by swizzle
    bool hasTextureStorage = false;
    bool isESContext = false;
    bool hasHalfFloatLinearFilter = false;
    bool hasFloatLinearFilter = false;
    bool hasTextureMultisample = false;
    bool hasTextureBaseLevel = false;
    bool hasSeamlessCubemap = false;
    bool hasSamplerObjects = false;
    bool hasMapBufferRange = false;
    bool hasQueryBufferObject = false;
    bool hasCopyBuffer = false;
    bool hasIndirectParameters = false;
    bool hasClearBufferObject = false;
    bool dynamicVBOUsesMapBufferRange = false;
    bool useDefaultVertexArray = false;     // a default vertex array is created and kept bound
    bool hasDrawIndirect = false;
    bool hasDrawBaseVertex = false;
    bool hasPackedDepthStencil = false;     // also: depth formats carry stencil
    bool useUnsynchronizedBufferMapping = false;
    bool bindFramebuffersBeforeBlit = false;
    bool hasHighpFloatInFragment = false;
    bool hasShaderTextureLod = false;
    bool bindBuffersToOwnTarget = false;
    bool hasPolygonMode = false;
    bool hasClearDepthf = false;
    bool hasImplementationColorReadFormat = false;
    bool hasDirectStateAccess = false;
    bool hasNVDepthNonlinear = false;
    bool hasNVCoverageSample = false;
    bool hasMipLevelRendering = false;
    int majorVersion = 0;                   // GL version of the context
    int minorVersion = 0;
    // Set by no initializer here (they stay false): driver debug output, its
    // KHR form, program binaries and three driver workarounds.
    bool hasDebugOutput = false;
    bool hasDebugKHR = false;
    bool hasProgramBinary = false;
    bool unbindAfterBufferOperation = false;
    bool rebindProgramWorkaround = false;
    bool rebindBlitWorkaround = false;
};

struct GraphicsCaps
{
    std::string deviceName;         // renderer name; SystemInfo.graphicsDeviceName
    std::string vendorName;
    std::string apiVersionString;   // the API's raw version text
    std::string versionString;      // the version text shown to scripts and the hardware report
    std::string driverName;         // "n/a" unless the version text names one
    uint32_t vendorID = 0;
    uint32_t deviceID = 0;
    int shaderLevel = 20;           // 20, 30, 40, 41 or 50
    // Vertex channels (bit n = channel n) the device feeds a constant default
    // stream when a shader reads one the mesh lacks.
    uint32_t defaultStreamChannelMask = 4;
    float videoMemoryMB = 16.0F;
    bool usesBottomUpTexCoords = false;
    bool needsHalfPixelOffset = false;
    int maxAnisoLevel = 1;
    int maxTexUnits = 8;
    int maxTexImageUnits = 1;
    int maxTextureSize = 256;
    // Edits of dynamic textures (the font glyph cache) write the texture's
    // CPU image and upload it whole, in place of sub-rectangle uploads.
    bool dynamicTextureEditsUseImage = false;
    int maxCubeMapSize = 64;
    int maxRenderTextureSize = 128;
    int maxRenderTargets = 1;
    bool hasHDRDeferredShading = false;
    bool hasAnisoFilter = false;
    bool hasMipLevelBias = false;
    bool hasMipMaxLevel = false;
    bool hasMultiSample = false;
    bool hasMultiSampleAutoResolve = false;
    bool msaaViaRenderTexture = false;
    bool hasSameSideColorBlendFactors = false;
    bool hasSeparateAlphaBlend = false;
    bool hasBlendSub = false;
    bool hasBlendMinMax = false;
    bool hasBlendLogicOps = false;
    bool hasBlendAdvanced = false;
    bool hasBlendAdvancedCoherent = false;
    bool hasS3TCCompression = false;
    bool hasBaselineFeature = true;  // never changed; the hardware report sends it
    bool hasTimerQuery = false;
    bool hasMipmappedRenderTextures = false;
    // Render textures: mips forbidden on cube and on volume targets; a
    // multisampled surface sampled without a resolve; a depth buffer sampled
    // as a texture, and the flag that forbids it; render targets with the
    // orientation of textures (no projection inversion, no texel-size fix).
    bool noCubeRenderTextureMips = false;
    bool noVolumeRenderTextureMips = false;
    bool canSampleMultisampledSurfaces = false;
    bool canSampleDepthBuffers = false;
    bool noDepthBufferSampling = false;
    bool renderTargetsUseTextureOrientation = false;
    bool supportsTextureFormat[kGraphicsCapsTextureFormatCount] = {};          // formats 0-21 by default
    bool supportsRenderTextureFormat[kGraphicsCapsRenderTextureFormatCount] = {};  // 7 and 9 (the defaults) by default
    bool supportsRandomWriteFormat[kGraphicsCapsRenderTextureFormatCount] = {};
    int msaaSampleMask[kGraphicsCapsRenderTextureFormatCount] = {};      // bit n: n samples allowed; all by default
    int msaaSampleMaskSRGB[kGraphicsCapsRenderTextureFormatCount] = {};
    int msaaSampleMaskDepth[kGraphicsCapsDepthBufferKindCount] = {};
    bool usesRGBA8PointShadowMaps = false;
    bool hasNativeQuads = false;
    bool has3DTextures = false;
    int npotTextures = kNPOTNone;
    int npotRenderTextures = kNPOTNone;
    bool compressedTexturesNeedPOT = false;
    bool hasSRGBReadWrite = false;   // sRGB sampling and writes: linear colour space possible
    bool hasComputeShaders = false;
    bool hasInstancing = false;
    bool hasNonFullscreenClear = true;  // false: a partial clear is drawn as a quad
    bool hasRenderToTexture = false;
    bool hasRenderToCubemap = false;
    bool hasRenderTo3D = false;
    bool hasStencil = false;
    bool hasShadows = true;
    bool canAttachDepthTextureAsStencil = false;
    bool hasNativeDepthTexture = false;
    bool hasReadableDepthStencil = false;
    bool hasNativeShadowMap = false;  // depth-compare sampling of shadow maps
    // Render targets are cleared or discarded rather than loaded when their
    // old contents are not needed.
    bool usesTiledGPU = false;
    bool hasHiddenSurfaceRemoval = false;
    bool hasRenderTargetStencil = false;
    bool usesRGBMLightmaps = true;
    bool hasGPUSkinning = false;
    bool hasHalfFloatVertexFormat = false;
    bool hasByteVertexFormat = false;
    bool needsVertexColorSwizzle = false;
    bool immediateUsesDynamicVBO = true;  // immediate mode writes into the shared dynamic VBO
    // Immediate mode binds position, normal, colour and texture coordinates
    // 0-3 to components 12, 13, 14, 15-18 instead of 0, 2, 1, 4-7.
    bool immediateUsesGenericComponents = false;
    bool hasPrePassRenderLoop = false;   // rendering path 2 (legacy deferred lighting); derived
    bool hasDeferredRenderLoop = false;  // rendering path 3; always off
    int hasSparseTextures = 0;
    bool disableSoftShadows = false;

    GraphicsCapsGLES gles;

    GraphicsCaps();

    // Empty when the GPU is good enough for the active renderer, else the
    // message the graphics start-up logs before it fails.
    std::string CheckGPUSupported() const;
    // The Metal device's initializer (library GfxDeviceMetal).
    void InitMetal();
    // Derives the render-loop flags; device creation calls it right after the
    // device's initializer filled the record.
    void SharedCapsPostInitialize();
};

// The process-wide record.
GraphicsCaps& GetGraphicsCaps();

// The physical memory in MB (0 when the platform does not say), which the
// record reads through a query start-up installs; without one it reads 0.
typedef int GraphicsCapsPhysicalMemoryQuery();
void SetGraphicsCapsPhysicalMemoryQuery(GraphicsCapsPhysicalMemoryQuery* query);
// What the installed query answers (0 without one).
int GetGraphicsCapsPhysicalMemoryMB();
// The devices' video memory estimate: the smallest power of two not below
// the physical memory in MB, divided by 4 (integer division; 0 for 0).
float EstimateVideoMemoryMB(int physicalMemoryMB);
