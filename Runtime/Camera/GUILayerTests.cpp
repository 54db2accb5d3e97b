#include "Runtime/Camera/GUILayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUILayerTestSupport.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
    // A full-screen camera with a GUI layer on an 800 x 600 screen.
    class GUILayerTest : public ::testing::Test
    {
    protected:
        GUILayerTest() { SceneTest::EnsureSceneInitialized(); }
        void SetUp() override
        {
            RegisterTestGUIElementClass();
            SetRenderManagerPtr(&m_RenderManager);
            m_Screen.SetSize(800, 600);
            SetScreenManager(&m_Screen);
            SetGfxDevice(&m_Device);
            TestGUIElement::Drawn().clear();
            Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", "GUILayer", nullptr);
            m_Objects.push_back(gameObject.GetInstanceID());
            m_Camera = gameObject.QueryComponent<Camera>();
            m_Layer = gameObject.QueryComponent<GUILayer>();
        }
        void TearDown() override
        {
            for (int id : m_Objects)
                if (Object* object = Object::IDToPointer(id))
                    DestroyObjectHighLevel(object);
            SetGfxDevice(nullptr);
            SetScreenManager(nullptr);
            SetRenderManagerPtr(nullptr);
        }

        TestGUIElement& MakeElement(const Rectf& screenRect, float depth, int layer = 0)
        {
            Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Element", true, 0, "Transform", nullptr);
            m_Objects.push_back(gameObject.GetInstanceID());
            gameObject.SetLayer(layer);
            gameObject.GetComponentTransform().SetLocalPosition(Vector3f(0.0F, 0.0F, depth));
            auto* element = static_cast<TestGUIElement*>(AddComponentUnchecked(gameObject, TestGUIElement::kClassID, nullptr, nullptr, nullptr));
            element->m_ScreenRect = screenRect;
            return *element;
        }

        RenderManager m_RenderManager;
        TestScreenManager m_Screen;
        RecordingGfxDevice m_Device;
        std::vector<int> m_Objects;
        Camera* m_Camera = nullptr;
        GUILayer* m_Layer = nullptr;
    };
}

TEST_F(GUILayerTest, HitTest_TakesTheDeepestElement_RightAndBottomEdgesMiss_LayerTwoNever)
{
    ASSERT_NE(nullptr, m_Layer);
    TestGUIElement& shallow = MakeElement(Rectf(100, 100, 200, 100), 1.0F);
    TestGUIElement& deep = MakeElement(Rectf(150, 120, 200, 100), 3.0F);
    TestGUIElement& ignored = MakeElement(Rectf(0, 0, 800, 600), 9.0F, 2);
    (void)ignored;
    struct Case
    {
        const char* what;
        Vector2f point;
        GUIElement* expected;
    };
    const Case cases[] = {
        {"inside both: the deeper one", Vector2f(200, 150), &deep},
        {"inside the shallow one only", Vector2f(120, 110), &shallow},
        {"the left and top edges are inside", Vector2f(100, 100), &shallow},
        {"the right edge of the deep one misses", Vector2f(350, 150), nullptr},
        {"the bottom edge of the deep one misses it", Vector2f(299, 220), nullptr},
        {"just inside the right edge", Vector2f(349.5F, 150), &deep},
        {"outside the viewport", Vector2f(900, 150), nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, m_Layer->HitTest(c.point)) << c.what;

    m_Camera->SetCullingMask(~(1u << 0));
    EXPECT_EQ(nullptr, m_Layer->HitTest(Vector2f(200, 150))) << "layer 0 left the culling mask";
}

TEST_F(GUILayerTest, Render_DrawsByAscendingDepthTheMaskedLayers_WithSRGBWritesOffMeanwhile)
{
    TestGUIElement& deep = MakeElement(Rectf(0, 0, 10, 10), 3.0F);
    TestGUIElement& shallow = MakeElement(Rectf(0, 0, 10, 10), 1.0F);
    MakeElement(Rectf(0, 0, 10, 10), 2.0F, 5);
    m_Camera->SetCullingMask(~(1u << 5));
    m_Device.SetSRGBWrite(true);
    m_Device.ClearRecord();

    m_Layer->RenderGUILayer();

    EXPECT_EQ((std::vector<int>{shallow.GetInstanceID(), deep.GetInstanceID()}), TestGUIElement::Drawn());
    EXPECT_EQ(Rectf(0, 0, 800, 600), deep.m_LastCameraRect);
    const std::vector<RecordingGfxDevice::Call> writes = m_Device.GetCalls(RecordingGfxDevice::kSetSRGBWrite);
    ASSERT_EQ(2u, writes.size());
    EXPECT_EQ(0.0, writes[0].args[0]);
    EXPECT_EQ(1.0, writes[1].args[0]) << "restored";
}

TEST_F(GUILayerTest, ADisabledElementLeavesTheSet)
{
    TestGUIElement& element = MakeElement(Rectf(0, 0, 800, 600), 0.0F);
    EXPECT_EQ(&element, m_Layer->HitTest(Vector2f(10, 10)));
    element.SetEnabled(false);
    EXPECT_EQ(nullptr, m_Layer->HitTest(Vector2f(10, 10)));
    m_Layer->RenderGUILayer();
    EXPECT_TRUE(TestGUIElement::Drawn().empty());
}

namespace
{
    // The persistent manager over a test folder, for objects written by the data writer.
    class GUILayerFileTest : public FileSystemTestFixture
    {
    protected:
        void SetUp() override
        {
            FileSystemTestFixture::SetUp();
            SceneTest::EnsureSceneInitialized();
            InitializeAsyncReadManager();
            m_Manager.reset(new PathNamePersistentManager(0, 2));
        }
        void TearDown() override
        {
            for (size_t i = m_Loaded.size(); i-- > 0;)
                if (Object* object = Object::IDToPointer(m_Loaded[i]))
                    DestroySingleObject(object);
            m_Manager.reset();
            CleanupAsyncReadManager();
            FileSystemTestFixture::TearDown();
        }
        template<class T>
        T* Make()
        {
            T* object = static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            object->Reset();
            m_Written.push_back(object);
            return object;
        }
        static void Attach(Zuvev::GameObject& gameObject, Zuvev::Component& component)
        {
            gameObject.GetComponentContainerInternal().push_back(
                Zuvev::GameObject::ComponentPair(component.GetClassID(), ImmediatePtr<Zuvev::Component>(&component)));
            component.SetGameObjectInternal(&gameObject);
        }

        std::vector<Object*> m_Written;
        std::vector<int> m_Loaded;
        std::unique_ptr<PathNamePersistentManager> m_Manager;
    };
}

TEST_F(GUILayerFileTest, ACamerasGUILayerLoadsFromASceneFile)
{
    Zuvev::GameObject* gameObject = Make<Zuvev::GameObject>();
    gameObject->SetName("Camera");
    Transform* transform = Make<Transform>();
    Camera* camera = Make<Camera>();
    GUILayer* layer = Make<GUILayer>();
    Attach(*gameObject, *transform);
    Attach(*gameObject, *camera);
    Attach(*gameObject, *layer);
    SerializedFileWriter writer;
    writer.AddObject(*gameObject, 1);
    writer.AddObject(*transform, 2);
    writer.AddObject(*camera, 3);
    writer.AddObject(*layer, 4);
    const std::string path = PathIn("level");
    ASSERT_TRUE(writer.WriteToFile(path)) << writer.GetError();
    for (Object* object : m_Written)
        DestroySingleObject(object);

    ASSERT_EQ(0, m_Manager->LoadFileCompletely(path));
    for (int64_t localID = 1; localID <= 4; ++localID)
        m_Loaded.push_back(m_Manager->GetInstanceIDFromPathAndFileID(path, localID));
    auto* loadedObject = dynamic_instanceID_cast_object<Zuvev::GameObject>(Object::IDToPointer(m_Loaded[0]));
    auto* loadedLayer = dynamic_instanceID_cast_object<GUILayer>(Object::IDToPointer(m_Loaded[3]));
    ASSERT_NE(nullptr, loadedObject);
    ASSERT_NE(nullptr, loadedLayer);
    EXPECT_EQ(92, loadedLayer->GetClassID());
    EXPECT_EQ(loadedObject, loadedLayer->GetGameObjectPtr());
    EXPECT_EQ(loadedLayer, loadedObject->QueryComponent<GUILayer>());
}
