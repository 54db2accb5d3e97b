// Stands in for the Metal device's texture uploads, native textures,
// bindings, readback and grabs, and its colour resolves: they store and bind
// nothing; readbacks answer false.
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

void GfxDeviceMetal::SetTextures(ShaderType, int, const GfxTextureParam*) {}

void GfxDeviceMetal::SetTextureParams(TextureID, TextureDimension, TextureFilterMode, TextureWrapMode, int, float, bool, TextureColorSpace,
                                      ShadowSamplingMode)
{
}

void GfxDeviceMetal::RegisterNativeTexture(TextureID, intptr_t, TextureDimension) {}

void GfxDeviceMetal::UnregisterNativeTexture(TextureID) {}

void GfxDeviceMetal::UploadTexture2D(TextureID, TextureDimension, const unsigned char*, int, int, int, TextureFormat, int, unsigned,
                                     TextureUsageMode, TextureColorSpace)
{
}

void GfxDeviceMetal::UploadTextureSubData2D(TextureID, const unsigned char*, int, int, int, int, int, int, TextureFormat, TextureColorSpace) {}

void GfxDeviceMetal::UploadTextureCube(TextureID, const unsigned char*, int, int, int, TextureFormat, int, unsigned, TextureColorSpace) {}

void GfxDeviceMetal::UploadTexture3D(TextureID, const unsigned char*, int, int, int, int, TextureFormat, int, unsigned) {}

void GfxDeviceMetal::DeleteTexture(TextureID) {}

bool GfxDeviceMetal::CaptureScreenshot(int, int, int, int, unsigned char*) { return false; }

bool GfxDeviceMetal::ReadbackImage(ImageReference&, int, int, int, int, int, int) { return false; }

void GfxDeviceMetal::GrabIntoRenderTexture(RenderSurfaceHandle, RenderSurfaceHandle, int, int, int, int) {}

void GfxDeviceMetal::ResolveColorSurface(RenderSurfaceHandle, RenderSurfaceHandle) {}
