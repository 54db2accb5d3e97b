#pragma once
// Shared by the 2D texture's pixel and image conversion tests (test code
// only): a scene fixture with a recording device as the current one, whose
// textures are destroyed after each test, and fresh once-per-text log state.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Logging/LogRepeatingMessages.h"

class Texture2DOnRecordingDeviceTest : public SceneTest::SceneFixture
{
protected:
    void SetUp() override
    {
        SceneTest::SceneFixture::SetUp();
        SetGfxDevice(&m_Device);
        ClearRepeatingLogMessageState();
    }
    void TearDown() override
    {
        for (int id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        SetGfxDevice(nullptr);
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

    RecordingGfxDevice m_Device;

private:
    std::vector<int> m_Made;
};
