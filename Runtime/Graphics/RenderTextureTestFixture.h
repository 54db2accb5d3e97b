#pragma once
// Shared by the render texture and temporary pool tests (test code only): a
// scene fixture over a recording device that can make render textures, whose
// render textures are destroyed after each test, with the log captured.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Graphics/RecordingRenderTextureDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureMap.h"
#include "Runtime/Utilities/LogRepeatingMessages.h"
#include "Runtime/Testing/LogCapture.h"

class RenderTextureOnRecordingDeviceTest : public SceneTest::SceneFixture
{
protected:
    void SetUp() override
    {
        SceneTest::SceneFixture::SetUp();
        ClearRepeatingLogMessageState();
        m_Log.reset(new LogCapture());
    }
    void TearDown() override
    {
        m_Log.reset();
        for (int id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        SceneTest::SceneFixture::TearDown();
    }

    // A render texture of that size and formats, destroyed after the test.
    RenderTexture& Make(int width, int height, RenderTextureFormat color = kRTFormatARGB32, DepthBufferFormat depth = kDepthFormat24,
                        int dimension = kTexDim2D, int antiAliasing = 1)
    {
        RenderTexture* texture = CreateObjectFromCode<RenderTexture>();
        m_Made.push_back(texture->GetInstanceID());
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetColorFormat(color);
        texture->SetDepthFormat(depth);
        texture->SetDimension(dimension);
        texture->SetAntiAliasing(antiAliasing);
        return *texture;
    }

    int64_t CountedMemory() { return m_Device.GetFrameStats().m_Screen.renderTextureMemory; }
    // The format the device was asked to create the depth surface with.
    double LastDepthSurfaceFormat()
    {
        const std::vector<RecordingGfxDevice::Call> calls = m_Device.GetCalls(RecordingGfxDevice::kCreateDepthRenderSurfacePlatform);
        return calls.empty() ? -1.0 : calls.back().args[1];
    }

    RecordingRenderTextureDevice m_Recording;
    RecordingGfxDevice& m_Device = m_Recording.device;
    std::unique_ptr<LogCapture> m_Log;
    std::vector<int> m_Made;
};
