#pragma once
// For the OpenGL ES device's tests of engine objects on it (test code only):
// the device made current and real over a scene and the texture-ID map, the
// objects a test tracks destroyed and the previous devices restored after it.

#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestFixture.h"

class GfxDeviceGLESCurrentDeviceTest : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        SceneTest::EnsureSceneInitialized();
        TextureIdMap::Initialize();
        GfxDeviceGLESTest::SetUp();
        m_SavedDevice = GetUncheckedGfxDevice();
        m_SavedRealDevice = GetUncheckedRealGfxDevice();
        SetGfxDevice(device);
        SetRealGfxDevice(device);
    }
    void TearDown() override
    {
        for (int id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        SetGfxDevice(m_SavedDevice);
        SetRealGfxDevice(m_SavedRealDevice);
        GfxDeviceGLESTest::TearDown();
        TextureIdMap::Uninitialize();
    }
    // Destroyed when the test ends.
    void Track(const Object& object) { m_Made.push_back(object.GetInstanceID()); }

private:
    std::vector<int> m_Made;
    GfxDevice* m_SavedDevice = nullptr;
    GfxDevice* m_SavedRealDevice = nullptr;
};
