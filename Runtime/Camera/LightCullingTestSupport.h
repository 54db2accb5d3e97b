#pragma once
// Test code only: a camera at the origin looking along +z (60 degrees, near
// 0.3, far 100, an 800 x 600 screen), a quality level with a 50 m shadow
// distance, lights on game objects, and a cull of the lights alone through
// the scene cull, on 0, 1 or 7 worker threads (the test parameter).

#include <gtest/gtest.h>

#include <vector>

#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"

class LightCullingTest : public ::testing::TestWithParam<int>
{
protected:
    LightCullingTest() { SceneTest::EnsureSceneInitialized(); }
    void SetUp() override
    {
        systeminfo::SetProcessorCountOverride(GetParam() + 1);
        CreateJobSystem();
        m_Screen.SetSize(800, 600);
        SetScreenManager(&m_Screen);
        m_Quality = CreateObjectFromCode<QualitySettings>();
        SetManagerPtrInContext(ManagerContext::kQualitySettings, m_Quality);
        SetShadowProjection(0);
        Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", nullptr);
        m_Camera = gameObject.QueryComponent<Camera>();
        m_Camera->SetFar(100.0F);
    }
    void TearDown() override
    {
        for (int id : m_Objects)
            if (Object* object = Object::IDToPointer(id))
                DestroyObjectHighLevel(object);
        DestroyObjectHighLevel(&m_Camera->GetGameObject());
        SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
        DestroySingleObject(m_Quality);
        SetScreenManager(nullptr);
        DestroyJobSystem();
        systeminfo::SetProcessorCountOverride(0);
    }

    // 0 close fit (no shadow sphere), 1 stable fit; shadows on.
    void SetShadowProjection(int projection)
    {
        std::vector<QualitySettings::QualitySetting> levels = m_Quality->GetQualitySettings();
        for (QualitySettings::QualitySetting& level : levels)
        {
            level.shadowProjection = projection;
            level.shadowDistance = 50.0F;
            level.shadows = 1;
        }
        m_Quality->SetQualitySettings(levels, m_Quality->GetCurrentIndex());
    }

    Light& MakeLight(LightType type, const Vector3f& position, float range = 10.0F, float intensity = 1.0F)
    {
        Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Lamp", true, 0, "Transform", "Light", nullptr);
        m_Objects.push_back(gameObject.GetInstanceID());
        Light& light = *gameObject.QueryComponent<Light>();
        light.SetType(type);
        light.SetRange(range);
        light.SetIntensity(intensity);
        light.SetShadowType(kShadowNone);
        gameObject.QueryComponent<Transform>()->SetPosition(position);
        return light;
    }
    static void Aim(Light& light, const Vector3f& euler)
    {
        light.QueryComponent<Transform>()->SetRotation(EulerToQuaternion(euler * (float)(M_PI / 180.0)));
    }

    // The camera's light culling, through the scene cull of an empty scene.
    void CullLights(CullResults& results)
    {
        SceneCullingParameters& p = results.sceneCullParameters;
        Plane planes[6];
        ExtractProjectionPlanes(m_Camera->GetWorldToClipMatrix(), planes);
        SetCullingPlanes(p, planes, 6);
        p.cullingMask = m_Camera->GetCullingMask();
        p.cullLights = true;
        p.renderPath = 1;
        p.forwardRendering = true;
        p.shadows = true;
        p.cullingOutput = &results.sceneCullingOutput;
        SetupShadowCullData(*m_Camera, m_Camera->GetPosition(), results.shaderReplaceData, &p, results.shadowCullDataStorage);
        results.shadowCullData = &results.shadowCullDataStorage;
        results.Init(nullptr);
        results.InitDynamic(p.renderers);
        CullScene(p, *m_Camera, results);
        SyncFenceCullResults(results);
    }

    TestScreenManager m_Screen;
    QualitySettings* m_Quality = nullptr;
    Camera* m_Camera = nullptr;
    std::vector<int> m_Objects;
};
