#include "Runtime/Graphics/CommandBuffer/LightRenderEvents.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Graphics/CommandBuffer/CommandStreamTestWriter.h"
#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"
#include "Runtime/Graphics/RenderTextureTestFixture.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"

namespace
{
    class LightRenderEventsTest : public RenderTextureOnRecordingDeviceTest
    {
    protected:
        void SetUp() override
        {
            RenderTextureOnRecordingDeviceTest::SetUp();
            Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Lamp", true, 0, "Transform", "Light", nullptr);
            m_GameObject = gameObject.GetInstanceID();
            m_Light = gameObject.QueryComponent<Light>();
            m_Buffer = ZUVEV_NEW(RenderingCommandBuffer, kMemRenderer)("Shadow");
        }
        void TearDown() override
        {
            if (Object* object = Object::IDToPointer(m_GameObject))
                DestroyObjectHighLevel(object);
            m_Buffer->Release(kMemRenderer);
            RenderTextureOnRecordingDeviceTest::TearDown();
        }
        float GlobalFloat(const DadedoRoz::FastPropertyName& name)
        {
            const int offset = m_Context.m_GlobalProperties.FindFloatOffset(name);
            return offset < 0 ? -1.0F : m_Context.m_GlobalProperties.GetFloatAt(offset);
        }

        int m_GameObject = 0;
        Light* m_Light = nullptr;
        RenderingCommandBuffer* m_Buffer = nullptr;
        ShaderPassContext m_Context;
    };
}

TEST_F(LightRenderEventsTest, AFrameThatCapturedTheRecordKeepsItsEvents_TheCopySharesTheBuffers_CleanupReleasesThem)
{
    EXPECT_EQ(nullptr, m_Light->GetLightData().m_Events) << "no events until the first use";
    RenderEventsContext& events = GetLightRenderEvents(*m_Light);
    EXPECT_EQ(kLightEventCount, events.GetEventCount());
    events.AddCommandBuffer(kLightEventBeforeShadowMap, m_Buffer);
    EXPECT_EQ(2, m_Buffer->GetRefCount());

    // A frame holds the record; the next use unshares it.
    const SharedLightData* captured = &m_Light->GetLightData();
    const_cast<SharedLightData*>(captured)->AddRef();
    RenderEventsContext& own = GetLightRenderEvents(*m_Light);
    EXPECT_NE(captured, &m_Light->GetLightData());
    EXPECT_NE(captured->m_Events, &own);
    ASSERT_EQ(1u, own.GetCommandBuffers(kLightEventBeforeShadowMap).size());
    EXPECT_EQ(m_Buffer, own.GetCommandBuffers(kLightEventBeforeShadowMap)[0]) << "the same buffer, a new reference";
    EXPECT_EQ(3, m_Buffer->GetRefCount());
    own.RemoveCommandBuffers(kLightEventBeforeShadowMap);
    EXPECT_EQ(1u, captured->m_Events->GetCommandBuffers(kLightEventBeforeShadowMap).size()) << "the captured record is unchanged";
    const_cast<SharedLightData*>(captured)->Release(m_Light->GetMemoryLabel());
    EXPECT_EQ(1, m_Buffer->GetRefCount()) << "the captured record released its buffers with it";

    GetLightRenderEvents(*m_Light).AddCommandBuffer(kLightEventAfterScreenspaceMask, m_Buffer);
    EXPECT_EQ(2, m_Buffer->GetRefCount());
    DestroyObjectHighLevel(Object::IDToPointer(m_GameObject));
    EXPECT_EQ(1, m_Buffer->GetRefCount()) << "the light's clean-up removes every buffer";
}

TEST_F(LightRenderEventsTest, Execute_RunsTheEventsBuffers_AndNothingForALightWithoutEvents)
{
    const DadedoRoz::FastPropertyName name("_LightEventValue");
    ExecuteLightCommandBuffers(m_Light->GetLightData(), kLightEventAfterShadowMap, m_Context);
    EXPECT_EQ(-1.0F, GlobalFloat(name));

    CommandStreamTestWriter writer;
    writer.Append(CommandStreamTestWriter::SetGlobalFloat(name.index, 2.5F));
    writer.WriteTo(*m_Buffer);
    GetLightRenderEvents(*m_Light).AddCommandBuffer(kLightEventAfterShadowMap, m_Buffer);
    ExecuteLightCommandBuffers(m_Light->GetLightData(), kLightEventBeforeShadowMap, m_Context);
    EXPECT_EQ(-1.0F, GlobalFloat(name)) << "another event";
    ExecuteLightCommandBuffers(m_Light->GetLightData(), kLightEventAfterShadowMap, m_Context);
    EXPECT_EQ(2.5F, GlobalFloat(name));
}
