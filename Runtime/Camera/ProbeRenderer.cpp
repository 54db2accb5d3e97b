#include "Runtime/Camera/ProbeRenderer.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CubemapGPUUtility.h"
#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/Camera/RenderLoops/CameraDepthTextures.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
    enum
    {
        kAllFaces = 63,
        kClearSkybox = 1,
    };

    // The default reflection shows only the sky.
    void CullEverything(const SceneNode*, const AABB*, IndexList& visible, void*) { visible.size = 0; }

    // The hidden camera takes the probe's view settings; the quality level's
    // shadow distance is the probe's until the returned value is written back.
    float ApplyProbeSettings(Camera& camera, const ReflectionProbe& probe)
    {
        float previous = 0.0F;
        QualitySettings* quality = GetQualitySettingsPtr();
        if (quality != nullptr && quality->HasCurrentLevel())
        {
            previous = quality->GetCurrent().shadowDistance;
            quality->SetShadowDistanceTemporarily(probe.m_ShadowDistance);
        }
        ColorRGBA32 background(probe.m_BackgroundColor);
        background.a = 255;
        camera.SetBackgroundColor(background.ToColorRGBAf());
        camera.SetNear(probe.m_NearClip);
        camera.SetFar(probe.m_FarClip);
        camera.SetClearFlags(probe.m_ClearFlags);
        camera.SetCullingMask(probe.m_CullingMask);
        return previous;
    }

    // While a cube renders, its sky gets the sun's direction but not its
    // colour; a nested render leaves the outer value as it found it.
    class SunWithheldFromSkybox
    {
    public:
        SunWithheldFromSkybox() : m_Saved(Skybox::m_DisableSun) { Skybox::m_DisableSun = true; }
        ~SunWithheldFromSkybox() { Skybox::m_DisableSun = m_Saved; }
        SunWithheldFromSkybox(const SunWithheldFromSkybox&) = delete;
        SunWithheldFromSkybox& operator=(const SunWithheldFromSkybox&) = delete;

    private:
        bool m_Saved;
    };

    void RestoreShadowDistance(float distance)
    {
        QualitySettings* quality = GetQualitySettingsPtr();
        if (quality != nullptr && quality->HasCurrentLevel())
            quality->SetShadowDistanceTemporarily(distance);
    }

    void Render(ProbeRenderer& renderer, ReflectionProbe* probe, int faceMask, bool occlusionCulling)
    {
        renderer.Render(probe, faceMask, occlusionCulling);
    }

    void Convolve(ProbeRenderer& renderer, bool skipPrimeCopy, int faceMask, unsigned startMip, unsigned endMip, bool finalPass)
    {
        renderer.Convolve(skipPrimeCopy, faceMask, startMip, endMip, finalPass);
    }

    void Copy(RenderTexture& source, RenderTexture& destination) { CubemapGPUBlend(&source, &source, 1.0F, &destination); }
}

void ProbeRenderer::Render(ReflectionProbe* probe, int faceMask, bool occlusionCulling)
{
    if (m_RenderTexture == nullptr)
        return;
    if (probe == nullptr || probe->m_Type == ReflectionProbe::kTypeCube)
        RenderCube(probe, faceMask, occlusionCulling);
    else if (probe->m_Type == ReflectionProbe::kTypeQuad)
        RenderQuad(*probe);
}

void ProbeRenderer::RenderCube(ReflectionProbe* probe, int faceMask, bool occlusionCulling)
{
    if ((faceMask & kAllFaces) == kAllFaces)
        m_RenderTexture->DiscardContents();
    Camera& camera = GetReflectionProbes().GetCamera();
    Transform& transform = *camera.QueryComponent<Transform>();
    transform.SetRotation(Quaternionf::identity());
    camera.SetOrthographic(false);
    camera.SetAspect(1.0F);
    const SunWithheldFromSkybox noSun;
    if (probe == nullptr)
    {
        transform.SetPosition(Vector3f(0.0F, 0.0F, 0.0F));
        camera.SetClearFlags(kClearSkybox);
        CameraRendering::StandaloneRenderToCubemap(camera, m_RenderTexture, kAllFaces, &CullEverything, nullptr);
        return;
    }
    transform.SetPosition(probe->GetPosition());
    const float shadowDistance = ApplyProbeSettings(camera, *probe);
    camera.SetOcclusionCulling(occlusionCulling);
    CameraRendering::StandaloneRenderToCubemap(camera, m_RenderTexture, faceMask, nullptr, nullptr);
    RestoreShadowDistance(shadowDistance);
}

void ProbeRenderer::RenderQuad(ReflectionProbe& probe)
{
    Camera& camera = GetReflectionProbes().GetCamera();
    Transform& transform = *camera.QueryComponent<Transform>();
    Matrix4x4f matrix;
    Vector3f scale;
    probe.GetPlacement(matrix, scale);
    const Vector3f forward = matrix.GetAxisZ(), up = matrix.GetAxisY();
    transform.SetPosition(probe.GetPosition() + forward * probe.m_NearClip);
    Quaternionf rotation;
    if (LookRotationToQuaternion(-forward, -up, &rotation))
        transform.SetRotation(rotation);
    const float shadowDistance = ApplyProbeSettings(camera, probe);
    camera.SetNormalizedViewportRect(Rectf(0.0F, 0.0F, 1.0F, 1.0F));
    camera.SetOrthographic(true);
    const float size = std::max(scale.y, 0.01F);
    camera.SetOrthographicSize(size);
    camera.SetAspect(std::max(scale.x, 0.01F) / size);
    camera.SetTargetTexture(m_RenderTexture);
    camera.StandaloneRender(0, nullptr, std::string());
    camera.SetTargetTexture(nullptr);
    RestoreShadowDistance(shadowDistance);
}

void ProbeRenderer::Convolve(bool skipPrimeCopy, int faceMask, unsigned startMip, unsigned endMip, bool finalPass)
{
    if (m_RenderTexture == nullptr || m_ScratchTexture == nullptr || !m_RenderTexture->GetMipMap())
        return;
    CubemapGPUConvolution(m_RenderTexture, m_ScratchTexture, skipPrimeCopy, faceMask, startMip, endMip, finalPass);
}

void InstallProbeRendererSteps()
{
    ProbeRendererSteps steps;
    steps.render = &Render;
    steps.convolve = &Convolve;
    steps.copy = &Copy;
    SetProbeRendererSteps(steps);
}

void UninstallProbeRendererSteps() { SetProbeRendererSteps(ProbeRendererSteps()); }
