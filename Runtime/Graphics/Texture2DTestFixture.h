#pragma once
// Shared by the 2D texture's pixel and image conversion tests (test code
// only), the cube map's, the volume texture's and the built-in textures': a
// scene fixture with a recording device as the current one, whose textures
// are destroyed after each test, the device capabilities restored, and fresh
// once-per-text log state.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/LogRepeatingMessages.h"
#include "Runtime/Shaders/GraphicsCaps.h"

class Texture2DOnRecordingDeviceTest : public SceneTest::SceneFixture
{
protected:
    void SetUp() override
    {
        SceneTest::SceneFixture::SetUp();
        m_SavedCaps = GetGraphicsCaps();
        SetGfxDevice(&m_Device);
        ClearRepeatingLogMessageState();
    }
    void TearDown() override
    {
        for (int id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
        SceneTest::SceneFixture::TearDown();
    }
    // An empty texture for a width of 0, else one made by InitTexture.
    Texture2D& MakeTexture(int width = 0, int height = 0, TextureFormat format = kTexFormatRGBA32, int flags = 0)
    {
        Texture2D* texture = CreateObjectFromCode<Texture2D>();
        m_Made.push_back(texture->GetInstanceID());
        if (width > 0)
        {
            EXPECT_TRUE(texture->InitTexture(width, height, format, flags, 1, -1, 0));
        }
        return *texture;
    }
    // Any texture class, made from code and destroyed after the test.
    template<class T>
    T& MakeObject()
    {
        T* object = CreateObjectFromCode<T>();
        m_Made.push_back(object->GetInstanceID());
        return *object;
    }

    RecordingGfxDevice m_Device;

private:
    std::vector<int> m_Made;
    GraphicsCaps m_SavedCaps;
};
