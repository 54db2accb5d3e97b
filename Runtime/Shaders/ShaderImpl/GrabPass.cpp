#include "Runtime/Shaders/ShaderImpl/GrabPass.h"

#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/ShaderImpl/Pass.h"

namespace DadedoRoz
{
    GrabPassState s_GrabState;
    FastPropertyName kSLPropGrabTexture("_GrabTexture");

    namespace
    {
        const int kBilinearFilter = 1;

        RenderTexture* RequestTexture(int width, int height, bool hdr)
        {
            RenderBufferManager* pool = GetRenderBufferManagerPtr();
            if (pool == nullptr)
                return nullptr;
            RenderTexture* texture = pool->GetTempBuffer(width, height, kDepthFormat24, hdr ? kRTFormatDefaultHDR : kRTFormatDefault, 0,
                                                         kRTReadWriteDefault, 1);
            if (texture != nullptr)
                texture->SetName("GrabPass Temp");
            return texture;
        }

        // A camera size in whole pixels (+ 0.5, truncated); out-of-range sizes are kept finite.
        int PixelSize(float size)
        {
            const float rounded = size + 0.5F;
            if (!(rounded > 0.0F))
                return 0;
            return rounded >= 1073741824.0F ? 1073741824 : (int)(unsigned)rounded;
        }

        void ReleaseTexture(RenderTexture* texture)
        {
            if (texture == nullptr)
                return;
            if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
                pool->ReleaseTempBuffer(texture);
        }

        void Fill(RenderTexture& texture, const RenderManager& manager)
        {
            RectInt rect = RectfToRectInt(manager.GetCurrentRenderRectangle());
            if (const GfxDevice* device = GetUncheckedGfxDevice())
                ApplyViewportOffsetIfNeeded(*device, rect);
            texture.GrabPixels(rect.x, rect.y, rect.width, rect.height);
            texture.CorrectVerticalTexelSize(false);
        }
    }

    void ApplyGrabPass(const Pass& pass, ShaderPassContext& context)
    {
        RenderManager* manager = GetRenderManagerPtr();
        if (manager == nullptr || !manager->HasCurrentCamera())
            return;
        int width, height;
        if (const RenderTexture* active = RenderTexture::GetActive())
        {
            width = active->GetWidth();
            height = active->GetHeight();
        }
        else
        {
            const Rectf& rect = manager->GetCurrentCameraRect();
            width = PixelSize(rect.width);
            height = PixelSize(rect.height);
        }
        const bool hdr = manager->GetCurrentCameraHDR();

        RenderTexture* texture = nullptr;
        const int name = pass.GetGrabTextureName();
        if (name == -1)
        {
            ReleaseTexture(s_GrabState.m_GrabTexture);
            s_GrabState.m_GrabTexture = texture = RequestTexture(width, height, hdr);
            if (texture != nullptr)
                Fill(*texture, *manager);
        }
        else
        {
            for (const GrabPassState::NamedGrab& grab : s_GrabState.m_NamedGrabs)
            {
                // An entry whose request failed holds null: it counts as missing.
                if (grab.name == name && grab.texture != nullptr)
                {
                    texture = grab.texture;
                    break;
                }
            }
            if (texture == nullptr)
            {
                texture = RequestTexture(width, height, hdr);
                s_GrabState.m_NamedGrabs.push_back(GrabPassState::NamedGrab{ name, texture });
                if (texture != nullptr)
                    Fill(*texture, *manager);
            }
        }
        if (texture == nullptr)
            return;
        texture->SetFilterMode(kBilinearFilter);
        texture->SetGlobalProperty(name == -1 ? kSLPropGrabTexture : FastPropertyName(name), context);
    }

    void ClearGrabPassFrameState()
    {
        ReleaseTexture(s_GrabState.m_GrabTexture);
        s_GrabState.m_GrabTexture = nullptr;
        for (const GrabPassState::NamedGrab& grab : s_GrabState.m_NamedGrabs)
            ReleaseTexture(grab.texture);
        s_GrabState.m_NamedGrabs.clear();
    }
}
