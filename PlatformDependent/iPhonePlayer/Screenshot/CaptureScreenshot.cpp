#include "PlatformDependent/iPhonePlayer/Screenshot/CaptureScreenshot.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ImageConversion.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Threads/Thread.h"

namespace
{
    // The pending request; main thread only.
    bool s_Queued = false;
    std::string s_CapturePath;
    int s_CaptureSuperSize = 0;

    // The engine's textures and sampling limits, as a capture sees them.
    class EngineTextureSettings : public CaptureTextureSettings
    {
    public:
        void GetAnisoLimits(int& minimum, int& maximum) override { TextureSettings::GetAnisoLimits(minimum, maximum); }
        void SetAnisoLimits(int minimum, int maximum) override { TextureSettings::SetAnisoLimits(minimum, maximum); }
        void CollectTextures(std::vector<Texture*>& textures) override
        {
            dynamic_array<Object*> found;
            Object::FindObjectsOfType(Texture::GetClassIDStatic(), found);
            for (Object* object : found)
                textures.push_back(static_cast<Texture*>(object));
        }
        bool IsBiasedForCapture(const Texture& texture) override { return texture.GetDimension() == kTexDim2D && texture.HasMipMap(); }
        float GetMipMapBias(const Texture& texture) override { return texture.GetMipMapBias(); }
        void SetMipMapBias(Texture& texture, float bias) override { texture.SetMipMapBias(bias); }
        void ApplySettings(Texture& texture) override { texture.ApplySettings(); }
    };
    EngineTextureSettings s_EngineTextureSettings;
    CaptureTextureSettings* s_TextureSettings = &s_EngineTextureSettings;

    // The writer: one write at a time, joined before the next starts.
    Thread s_WriterThread;
    bool s_WriterStarted = false;

    // The writer owns the job and frees it.
    struct WriteJob
    {
        std::string path;
        Image image;
    };

    void* WriteImageAsyncThread(void* data)
    {
        std::unique_ptr<WriteJob> job(static_cast<WriteJob*>(data));
        Image& image = job->image;
        image.ReformatImage(image.GetWidth(), image.GetHeight(), kTexFormatRGB24, ImageReference::kBlitCopy);
        if (!image.IsValid() || !ConvertImageToPNGFile(image, job->path))
            ErrorString("Failed to store screen shot");
        return nullptr;
    }

    void StartWrite(const std::string& path, Image&& image)
    {
        FinishAllCaptureScreenshot();
        WriteJob* job = new WriteJob{path, std::move(image)};
        s_WriterThread.SetName("Screenshot writer");
        s_WriterThread.Run(&WriteImageAsyncThread, job);
        s_WriterStarted = true;
    }

    struct SavedCameraData
    {
        int instanceID;
        Rectf normalizedViewportRect;
    };
    struct SavedTextureData
    {
        int instanceID;
        Texture* texture;
        float mipMapBias;
    };

    Camera* ExistingCamera(const SavedCameraData& saved) { return dynamic_cast<Camera*>(Object::IDToPointer(saved.instanceID)); }

    // The camera's automatic projection shifted by a fraction of a pixel, so
    // that tile (row, column) samples its own sub-pixel position.
    void ShiftProjection(Camera& camera, int row, int column, int superSize)
    {
        camera.ResetProjectionMatrix();
        Matrix4x4f projection = camera.GetProjectionMatrix();
        const Rectf pixels = camera.GetCameraRect(true);
        const float dx = pixels.width > 0.0F ? ((float)column / (float)superSize - 0.5F) / (pixels.width * 0.5F) : 0.0F;
        const float dy = pixels.height > 0.0F ? ((float)row / (float)superSize - 0.5F) / (pixels.height * 0.5F) : 0.0F;
        if (camera.GetOrthographic())
        {
            projection.Get(0, 3) -= dx;
            projection.Get(1, 3) -= dy;
        }
        else
        {
            projection.Get(0, 2) += dx;
            projection.Get(1, 2) += dy;
        }
        camera.SetProjectionMatrix(projection);
    }

    // One tile: the cameras of display 0 with the canvases and overlays, as a frame draws them.
    void RenderTile(GfxDevice& device, bool sRGBWrite)
    {
        if (gPlayerLoopCallbacks.AlignCanvasRectTransformWithCamera != nullptr)
            gPlayerLoopCallbacks.AlignCanvasRectTransformWithCamera();
        if (gPlayerLoopCallbacks.WillRenderCanvases != nullptr)
            gPlayerLoopCallbacks.WillRenderCanvases();
        if (gPlayerLoopCallbacks.CanvasmanagerEmitScreenSpaceCameraGeometry != nullptr)
            gPlayerLoopCallbacks.CanvasmanagerEmitScreenSpaceCameraGeometry();
        if (RenderManager* renderManager = GetRenderManagerPtr())
            renderManager->RenderCameras(0);
        device.SetSRGBWrite(false);
        if (gPlayerLoopCallbacks.IMGUIRenderOverlays != nullptr)
            gPlayerLoopCallbacks.IMGUIRenderOverlays(0);
        device.SetSRGBWrite(sRGBWrite);
        if (gPlayerLoopCallbacks.CanvasManagerRenderOverlays != nullptr)
            gPlayerLoopCallbacks.CanvasManagerRenderOverlays(0);
    }

    // superSize x superSize tiles of width x height, interleaved: tile pixel
    // (row k, column l) of tile (i, j) lands on result pixel (i + k s, j + l s).
    bool CaptureSuperSized(int width, int height, int superSize, Image& result)
    {
        Image tile;
        result.SetImage(width * superSize, height * superSize, kTexFormatRGBA32, true);
        tile.SetImage(width, height, kTexFormatRGBA32, true);
        if (!result.IsValid() || !tile.IsValid())
            return false;
        GfxDevice& device = GetGfxDevice();
        const bool sRGBWrite = device.GetSRGBWrite();

        std::vector<SavedCameraData> cameras;
        if (RenderManager* renderManager = GetRenderManagerPtr())
            for (Camera* camera : renderManager->GetOnscreenCameras())
                cameras.push_back(SavedCameraData{camera->GetInstanceID(), camera->GetNormalizedViewportRect()});

        CaptureTextureSettings* settings = s_TextureSettings;
        int anisoMinimum = 0;
        int anisoMaximum = 0;
        std::vector<SavedTextureData> textures;
        if (settings != nullptr)
        {
            settings->GetAnisoLimits(anisoMinimum, anisoMaximum);
            settings->SetAnisoLimits(16, 16);
            std::vector<Texture*> all;
            settings->CollectTextures(all);
            const float biasChange = -1.0F - std::log2((float)superSize);
            for (Texture* texture : all)
            {
                textures.push_back(SavedTextureData{texture->GetInstanceID(), texture, settings->GetMipMapBias(*texture)});
                if (settings->IsBiasedForCapture(*texture))
                    settings->SetMipMapBias(*texture, textures.back().mipMapBias + biasChange);
                settings->ApplySettings(*texture);
            }
        }

        bool read = true;
        const size_t tileRowBytes = (size_t)tile.GetRowBytes();
        const size_t resultRowBytes = (size_t)result.GetRowBytes();
        for (int i = 0; i < superSize && read; ++i)
            for (int j = 0; j < superSize && read; ++j)
            {
                for (const SavedCameraData& saved : cameras)
                    if (Camera* camera = ExistingCamera(saved))
                        ShiftProjection(*camera, i, j, superSize);
                RenderTile(device, sRGBWrite);
                read = device.CaptureScreenshot(0, 0, width, height, tile.GetImageData());
                if (!read)
                    break;
                for (int k = 0; k < height; ++k)
                {
                    const uint8_t* source = tile.GetImageData() + (size_t)k * tileRowBytes;
                    uint8_t* target = result.GetImageData() + (size_t)(i + k * superSize) * resultRowBytes + (size_t)j * 4;
                    for (int l = 0; l < width; ++l)
                        std::memcpy(target + (size_t)l * superSize * 4, source + (size_t)l * 4, 4);
                }
            }

        if (settings != nullptr)
        {
            settings->SetAnisoLimits(anisoMinimum, anisoMaximum);
            for (const SavedTextureData& saved : textures)
                if (Object::IDToPointer(saved.instanceID) == saved.texture)
                {
                    settings->SetMipMapBias(*saved.texture, saved.mipMapBias);
                    settings->ApplySettings(*saved.texture);
                }
        }
        for (const SavedCameraData& saved : cameras)
            if (Camera* camera = ExistingCamera(saved))
            {
                camera->SetNormalizedViewportRect(saved.normalizedViewportRect);
                camera->ResetProjectionMatrix();
            }
        device.SetSRGBWrite(sRGBWrite);
        if (!read)
            result = Image();
        return read;
    }
}

void QueueScreenshot(const char* path, int superSize)
{
    s_Queued = path != nullptr && path[0] != '\0';
    s_CapturePath = s_Queued ? path : "";
    s_CaptureSuperSize = superSize;
}

bool IsScreenshotQueued() { return s_Queued; }

void UpdateCaptureScreenshot()
{
    if (!s_Queued)
        return;
    // Cleared first: a request queued while the tiles render waits for the next frame.
    const std::string path = s_CapturePath;
    const int superSize = std::min(s_CaptureSuperSize, kMaxCaptureSuperSize);
    s_Queued = false;
    s_CapturePath.clear();

    const ScreenManager* screen = GetScreenManagerPtr();
    const int width = screen != nullptr ? screen->GetWidth() : 0;
    const int height = screen != nullptr ? screen->GetHeight() : 0;
    Image image;
    bool captured = false;
    if (IsGfxDevice() && width > 0 && height > 0)
    {
        if (superSize < 2)
        {
            image.SetImage(width, height, kTexFormatRGBA32, true);
            captured = image.IsValid() && GetGfxDevice().CaptureScreenshot(0, 0, width, height, image.GetImageData());
        }
        else if ((long long)width * superSize <= INT_MAX && (long long)height * superSize <= INT_MAX)
            captured = CaptureSuperSized(width, height, superSize, image);
    }
    if (captured)
        StartWrite(path, std::move(image));
    else
        ErrorString("Failed to capture screen shot");
}

void FinishAllCaptureScreenshot()
{
    if (!s_WriterStarted)
        return;
    s_WriterThread.WaitForExit();
    s_WriterStarted = false;
}

void SetCaptureTextureSettings(CaptureTextureSettings* settings) { s_TextureSettings = settings != nullptr ? settings : &s_EngineTextureSettings; }
