#include "Runtime/Shaders/GraphicsCaps.h"

#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    GraphicsCapsPhysicalMemoryQuery* s_PhysicalMemoryQuery = nullptr;

    enum
    {
        kLevelES20 = 1,
        kLevelES30 = 2,
        kLevelES31 = 3,
        kLevelES31AEP = 4,
    };

    // The render-texture formats that stand for the device's default formats.
    enum
    {
        kRTFormatDepth = 1,
        kRTFormatDefault = 7,
        kRTFormatDefaultHDR = 9,
    };

    std::string Required(const char* need, const char* drivers, const GraphicsCaps& caps)
    {
        return Format("%s is required. Your GPU (%s) or %s drivers only supports OpenGL %i.%i", need, caps.deviceName.c_str(), drivers,
                      caps.gles.majorVersion, caps.gles.minorVersion);
    }
}

GraphicsCaps::GraphicsCaps()
{
    for (int i = 0; i <= 21; ++i)
        supportsTextureFormat[i] = true;
    supportsRenderTextureFormat[kRTFormatDefault] = true;
    supportsRenderTextureFormat[kRTFormatDefaultHDR] = true;
    for (int& mask : msaaSampleMask)
        mask = -1;
    for (int& mask : msaaSampleMaskSRGB)
        mask = -1;
    for (int& mask : msaaSampleMaskDepth)
        mask = -1;
}

std::string GraphicsCaps::CheckGPUSupported() const
{
    const int renderer = GetCurrentGfxDeviceRenderer();
    const int version = gles.majorVersion * 10 + gles.minorVersion;
    if (renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x)
    {
        switch (gles.featureLevel)
        {
            case kLevelES31:
            case kLevelES31AEP:
                return version >= 31 ? std::string() : Required("OpenGL ES 3.1", "OpenGL ES", *this);
            case kLevelES20:
                return version >= 20 ? std::string() : Required("OpenGL ES 2.0", "OpenGL ES", *this);
            case kLevelES30:
                if (version == 0)
                    return Format("Your GPU (%s) or driver doesn't support OpenGL ES 3", deviceName.c_str());
                return version >= 30 ? std::string() : Required("OpenGL ES 3.0", "OpenGL ES", *this);
            default:
                return std::string();
        }
    }
    if (renderer == kGfxRendererOpenGLCore)
        return version >= 32 ? std::string() : Required("OpenGL 3.2", "OpenGL", *this);
    return std::string();
}

void GraphicsCaps::SharedCapsPostInitialize()
{
    const int memoryMB = GetGraphicsCapsPhysicalMemoryMB();
    // 0 is a size the platform did not report, not an empty memory.
    hasPrePassRenderLoop = shaderLevel >= 30 && hasRenderToTexture && supportsRenderTextureFormat[kRTFormatDepth] && canAttachDepthTextureAsStencil
                           && hasRenderTargetStencil && (memoryMB >= 450 || memoryMB == 0);
    hasDeferredRenderLoop = false;
}

GraphicsCaps& GetGraphicsCaps()
{
    static GraphicsCaps caps;
    return caps;
}

void SetGraphicsCapsPhysicalMemoryQuery(GraphicsCapsPhysicalMemoryQuery* query)
{
    s_PhysicalMemoryQuery = query;
}

int GetGraphicsCapsPhysicalMemoryMB()
{
    return s_PhysicalMemoryQuery != nullptr ? s_PhysicalMemoryQuery() : 0;
}

float EstimateVideoMemoryMB(int physicalMemoryMB)
{
    if (physicalMemoryMB <= 0)
        return 0.0F;
    int64_t power = 1;
    while (power < physicalMemoryMB)
        power *= 2;
    return (float)(power / 4);
}
