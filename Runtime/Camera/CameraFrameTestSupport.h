#pragma once
// Test code only: the game managers a camera's frame reads (the quality
// level and the lightmaps), placed in their slots of the manager context for
// the helper's lifetime. A slot the test filled already is left as it is.

#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Transform.h"

class CameraFrameManagers
{
public:
    CameraFrameManagers()
    {
        if (QualitySettings* quality = Make<QualitySettings>(ManagerContext::kQualitySettings))
            quality->Reset();
        Make<LightmapSettings>(ManagerContext::kLightmapSettings);
    }
    ~CameraFrameManagers()
    {
        for (int slot : m_Slots)
        {
            DestroySingleObject(GetManagerFromContext(slot));
            SetManagerPtrInContext(slot, nullptr);
        }
    }
    CameraFrameManagers(const CameraFrameManagers&) = delete;
    CameraFrameManagers& operator=(const CameraFrameManagers&) = delete;

private:
    template<class T>
    T* Make(int slot)
    {
        if (GetManagerFromContext(slot) != nullptr)
            return nullptr;
        T* manager = static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(slot, manager);
        m_Slots.push_back(slot);
        return manager;
    }

    std::vector<int> m_Slots;
};

// Test code only: build settings with dynamic batching off (one draw a
// renderer), in their slot of the manager context for the helper's lifetime.
class UnbatchedBuildSettings
{
public:
    UnbatchedBuildSettings()
    {
        m_Settings = static_cast<BuildSettings*>(Object::Produce(BuildSettings::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
        m_Settings->Reset();
        m_Settings->enableDynamicBatching = false;
        SetManagerPtrInContext(ManagerContext::kBuildSettings, m_Settings);
    }
    ~UnbatchedBuildSettings()
    {
        SetManagerPtrInContext(ManagerContext::kBuildSettings, nullptr);
        DestroySingleObject(m_Settings);
    }
    UnbatchedBuildSettings(const UnbatchedBuildSettings&) = delete;
    UnbatchedBuildSettings& operator=(const UnbatchedBuildSettings&) = delete;

private:
    BuildSettings* m_Settings = nullptr;
};

// Test code only: makes the camera of gameObject (which has one) orthographic,
// one unit a pixel, looking along +z at the square (0, 0)-(size, size) and
// clearing to black, and activates the object.
inline Camera& SetUpPixelCamera(Zuvev::GameObject& gameObject, float size)
{
    gameObject.GetComponentTransform().SetPosition(Vector3f(size / 2.0F, size / 2.0F, -10.0F));
    Camera& camera = *gameObject.QueryComponent<Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(size / 2.0F);
    camera.SetNear(0.3F);
    camera.SetFar(100.0F);
    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    gameObject.Activate();
    return camera;
}
