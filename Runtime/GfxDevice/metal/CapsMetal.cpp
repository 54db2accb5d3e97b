// The capability record for the Metal device: constants apart from the
// device name and the memory estimate (the device does not query feature
// sets). Runs from CreateMetalGfxDevice before the device exists.
#include "Platform/Device/ShellMetal.h"
#include "Platform/Metal/Metal.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GraphicsCaps.h"

void GraphicsCaps::InitMetal()
{
    printf_console("Initializing Metal device caps\n");
    hasGPUSkinning = false;
    shaderLevel = 30;
    defaultStreamChannelMask = 134;
    maxRenderTargets = 4;
    hasAnisoFilter = true;
    maxTextureSize = maxCubeMapSize = maxRenderTextureSize = 4096;
    maxAnisoLevel = maxTexUnits = maxTexImageUnits = 16;
    hasMipLevelBias = hasMipMaxLevel = hasMipmappedRenderTextures = true;
    hasSameSideColorBlendFactors = hasSeparateAlphaBlend = hasBlendSub = hasBlendMinMax = true;
    npotTextures = npotRenderTextures = kNPOTFull;
    hasRenderToTexture = hasRenderToCubemap = has3DTextures = true;
    usesRGBMLightmaps = false;
    canAttachDepthTextureAsStencil = hasRenderTargetStencil = hasReadableDepthStencil = hasStencil = true;
    hasHalfFloatVertexFormat = true;
    needsVertexColorSwizzle = false;
    hasSRGBReadWrite = true;
    disableSoftShadows = false;
    hasTimerQuery = false;
    hasMultiSample = true;
    immediateUsesDynamicVBO = immediateUsesGenericComponents = true;
    // A clear always covers whole attachments.
    hasNonFullscreenClear = false;
    vendorID = deviceID = 0;
    usesTiledGPU = hasHiddenSurfaceRemoval = true;
    hasNativeDepthTexture = hasNativeShadowMap = true;

    const mtl::Device* device = ZuvevGetMetalDevice();
    deviceName = device != nullptr ? device->name() : std::string();
    vendorName = "Apple";
    driverName = "Metal";
    apiVersionString = driverName;
    versionString = apiVersionString;
    videoMemoryMB = EstimateVideoMemoryMB(GetGraphicsCapsPhysicalMemoryMB());

    static const int kSupported[] = { 14, 15, 16, 17, 18, 19, 20, 30, 31, 32, 33, 41, 42, 43, 44, 45, 46, 47 };
    for (int format : kSupported)
        supportsTextureFormat[format] = true;
    static const int kUnsupported[] = { 9, 10, 11, 12 };
    for (int format : kUnsupported)
        supportsTextureFormat[format] = false;
    static const int kRenderable[] = { 0, 1, 2, 3, 4, 5, 6, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19 };
    for (int format : kRenderable)
        supportsRenderTextureFormat[format] = true;
}
