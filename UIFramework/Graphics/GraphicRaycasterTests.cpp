#include <gtest/gtest.h>

#include "EngineScriptingAPI/Math/Quaternion.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "UIFramework/EventSystem/PointerEventData.h"
#include "UIFramework/Graphics/GraphicRaycaster.h"
#include "UIFramework/Graphics/GraphicsTestSupport.h"

namespace GraphicsTests
{
    namespace ES = ZuvevEngine::EventSystems;
    using ZuvevEngine::Vector2;
    using ZuvevEngine::Vector3;
    using ZuvevEngine::UI::GraphicRaycaster;
    typedef System::Collections::Generic::List<ES::RaycastResult> ResultList;

    class GraphicRaycasterTests : public GraphicsTest
    {
    protected:
        static constexpr float kNear = 0.3F;
        void SetUp() override
        {
            GraphicsTest::SetUp();
            if (Zuvev::GameObjectManager::s_Instance == nullptr)
                Zuvev::GameObjectManager::s_Instance = &m_GameObjects;
            PhysicsManager::InitializeClass();
            MakeManager<PhysicsManager>(ManagerContext::kPhysicsManager)->SetupDefaultMaterial();
            InitializeModule_Physics2D();
            CleanupPhysicsManager2D();
            InitializePhysicsManager2D();
            m_Data = Vu2Rid::New<ES::PointerEventData>(nullptr);
            m_Results = ResultList::New();
        }
        void TearDown() override
        {
            // The colliders go before the 2D module.
            GraphicsTest::TearDown();
            CleanupModule_Physics2D();
            if (Zuvev::GameObjectManager::s_Instance == &m_GameObjects)
                Zuvev::GameObjectManager::s_Instance = nullptr;
        }

        // A canvas with its raycaster; mode 2 and 1 get the camera (when given).
        GraphicRaycaster* MakeRaycaster(int renderMode, ZuvevEngine::Camera* camera = nullptr)
        {
            ZuvevEngine::Canvas* canvas = MakeCanvas();
            UI::Canvas& native = *static_cast<UI::Canvas*>(::Object::IDToPointer(canvas->GetInstanceID()));
            native.m_RenderMode = renderMode;
            if (camera != nullptr)
                native.m_Camera = static_cast<::Camera*>(::Object::IDToPointer(camera->GetInstanceID()));
            return canvas->get_gameObject()->AddComponent<GraphicRaycaster>();
        }
        // A camera at (0, 0, -10) looking along +z; its rays start on the
        // near plane, kNear further on.
        ZuvevEngine::Camera* MakeCamera()
        {
            ZuvevEngine::Camera* camera = MakeWith<ZuvevEngine::Camera>("Camera");
            camera->get_transform()->set_position(Vector3(0.0F, 0.0F, -10.0F));
            EXPECT_NEAR(kNear, camera->get_nearClipPlane(), 1e-6F);
            return camera;
        }
        // A graphic centred on the canvas origin, z units out.
        TestGraphic* MakeCentred(const char* name, GraphicRaycaster* raycaster, float z = 0.0F)
        {
            TestGraphic* graphic = MakeGraphic(name, raycaster->get_gameObject());
            ZuvevEngine::RectTransform* rect = graphic->get_rectTransform();
            rect->set_anchorMin(Vector2(0.5F, 0.5F));
            rect->set_anchorMax(Vector2(0.5F, 0.5F));
            rect->set_pivot(Vector2(0.5F, 0.5F));
            rect->set_anchoredPosition(Vector2(0.0F, 0.0F));
            rect->set_localPosition(Vector3(0.0F, 0.0F, z));
            return graphic;
        }
        std::string Hit(GraphicRaycaster* raycaster, float x, float y)
        {
            m_Results->Clear();
            m_Data->set_position(Vector2(x, y));
            raycaster->Raycast(m_Data, m_Results);
            std::string text;
            for (int32_t i = 0; i < m_Results->get_Count(); ++i)
                text += (i > 0 ? " " : "") + m_Results->get_Item(i).get_gameObject()->get_name()->ToUTF8();
            return text;
        }
        // A unit box collider on the camera's axis whose near face lies
        // distance along the camera's ray (from the near plane).
        Collider* MakeCollider(const char* name, float distance)
        {
            Zuvev::GameObject& blocker = *static_cast<Zuvev::GameObject*>(::Object::IDToPointer(Make(name)->GetInstanceID()));
            blocker.GetComponentTransform().SetPosition(Vector3f(0.0F, 0.0F, -10.0F + kNear + distance + 0.5F));
            return static_cast<Collider*>(AddComponent(blocker, BoxCollider::GetClassIDStatic(), nullptr, nullptr));
        }

        // A unit 2D box whose near edge lies `units` out along the in-plane
        // direction of the camera's ray through the screen point.
        void PlaceBox2D(Collider2D& box, ZuvevEngine::Camera* camera, float x, float y, float units)
        {
            const ZuvevEngine::Ray ray = camera->ScreenPointToRay(Vector3(x, y, 0.0F));
            const Vector2f along = Normalize(Vector2f(ray.direction.x, ray.direction.y));
            const Vector2f at = Vector2f(ray.origin.x, ray.origin.y) + along * (units + 0.5F);
            box.GetGameObject().GetComponentTransform().SetPosition(Vector3f(at.x, at.y, 0.0F));
            box.RecreateCollider(false, nullptr);
        }

        Zuvev::GameObjectManager m_GameObjects;
        ES::PointerEventData* m_Data = nullptr;
        ResultList* m_Results = nullptr;
    };

    TEST_F(GraphicRaycasterTests, OverlayCanvas_ViewportEdgeIsTested_TopmostFirst_DistanceZero_ConsecutiveIndices)
    {
        GraphicRaycaster* raycaster = MakeRaycaster(0);
        for (const char* name : {"Below", "Above"})
        {
            ZuvevEngine::RectTransform* rect = MakeGraphic(name, raycaster->get_gameObject())->get_rectTransform();
            rect->set_anchorMin(Vector2(0.0F, 0.0F));
            rect->set_anchorMax(Vector2(1.0F, 1.0F));
            rect->set_sizeDelta(Vector2(0.0F, 0.0F));
        }
        UIFrame();
        EXPECT_EQ("Above Below", Hit(raycaster, 640.0F, 568.0F)) << "viewport x 1.0";
        ASSERT_EQ(2, m_Results->get_Count());
        for (int32_t i = 0; i < 2; ++i)
        {
            EXPECT_EQ(0.0F, m_Results->get_Item(i).distance);
            EXPECT_EQ(static_cast<float>(i), m_Results->get_Item(i).index);
            EXPECT_EQ(1 - i, m_Results->get_Item(i).depth);
        }
        EXPECT_EQ("", Hit(raycaster, 640.064F, 568.0F)) << "viewport x 1.0001";
        EXPECT_EQ(nullptr, raycaster->get_eventCamera());
    }

    TEST_F(GraphicRaycasterTests, NotARaycastTarget_OrNotYetPlaced_IsNeverHit)
    {
        GraphicRaycaster* raycaster = MakeRaycaster(0);
        TestGraphic* target = MakeGraphic("Target", raycaster->get_gameObject(), 0.0F, 0.0F, 640.0F, 1136.0F);
        TestGraphic* ignored = MakeGraphic("Ignored", raycaster->get_gameObject(), 0.0F, 0.0F, 640.0F, 1136.0F);
        ignored->set_raycastTarget(false);
        UIFrame();
        MakeGraphic("Unplaced", raycaster->get_gameObject(), 0.0F, 0.0F, 640.0F, 1136.0F);
        EXPECT_EQ("Target", Hit(raycaster, 100.0F, 100.0F));
        UIFrame();
        EXPECT_EQ("Unplaced Target", Hit(raycaster, 100.0F, 100.0F)) << "placed by the frame's update";
        (void)target;
    }

    TEST_F(GraphicRaycasterTests, AWorldCanvasTurnedAway_IsMissedWithReversedGraphicsIgnored_AndHitWithout)
    {
        ZuvevEngine::Camera* camera = MakeCamera();
        GraphicRaycaster* raycaster = MakeRaycaster(2, camera);
        MakeCentred("Turned", raycaster);
        raycaster->get_transform()->set_rotation(ZuvevEngine::Quaternion::Euler(0.0F, 180.0F, 0.0F));
        UIFrame();
        EXPECT_EQ("", Hit(raycaster, 320.0F, 568.0F));
        raycaster->set_ignoreReversedGraphics(false);
        EXPECT_EQ("Turned", Hit(raycaster, 320.0F, 568.0F));
        ASSERT_EQ(1, m_Results->get_Count());
        EXPECT_NEAR(10.0F - kNear, m_Results->get_Item(0).distance, 1e-4F) << "from the ray's origin on the near plane";
    }

    TEST_F(GraphicRaycasterTests, ACameraCanvasWithoutACamera_UsesTheScreenTest_AndDistanceZero)
    {
        GraphicRaycaster* raycaster = MakeRaycaster(1);
        MakeGraphic("G", raycaster->get_gameObject(), 0.0F, 0.0F, 640.0F, 1136.0F);
        UIFrame();
        EXPECT_EQ(nullptr, raycaster->get_eventCamera());
        EXPECT_EQ("G", Hit(raycaster, 100.0F, 100.0F));
        EXPECT_EQ(0.0F, m_Results->get_Item(0).distance);
    }

    TEST_F(GraphicRaycasterTests, Blocking3D_DropsGraphicsAtOrBeyondTheCollider_AndIsIgnoredOnAnOverlayCanvas)
    {
        ZuvevEngine::Camera* camera = MakeCamera();
        GraphicRaycaster* raycaster = MakeRaycaster(2, camera);
        raycaster->set_blockingObjects(GraphicRaycaster::BlockingObjects::ThreeD);
        MakeCentred("Near", raycaster, -6.0F);
        MakeCentred("AtIt", raycaster, -10.0F + kNear + 5.0F);
        MakeCentred("Far", raycaster, -3.0F);
        MakeCollider("Blocker", 5.0F);
        UIFrame();
        EXPECT_EQ("Near", Hit(raycaster, 320.0F, 568.0F));

        GraphicRaycaster* overlay = MakeRaycaster(0);
        overlay->set_blockingObjects(GraphicRaycaster::BlockingObjects::All);
        MakeGraphic("Overlay", overlay->get_gameObject(), 0.0F, 0.0F, 640.0F, 1136.0F);
        UIFrame();
        EXPECT_EQ("Overlay", Hit(overlay, 320.0F, 568.0F));
    }

    TEST_F(GraphicRaycasterTests, BlockingBothKinds_TheNearerHitBlocks_AFartherColliderUncoversNothing)
    {
        ZuvevEngine::Camera* camera = MakeCamera();
        GraphicRaycaster* raycaster = MakeRaycaster(2, camera);
        raycaster->set_blockingObjects(GraphicRaycaster::BlockingObjects::All);
        MakeCentred("Near", raycaster, -7.0F);
        MakeCentred("Far", raycaster, -3.0F);
        Collider* blocker3D = MakeCollider("Blocker3D", 5.0F);
        ZuvevEngine::GameObject* blocker2D = Make("Blocker2D");
        Collider2D& box = *static_cast<Collider2D*>(
            AddComponent(*static_cast<Zuvev::GameObject*>(::Object::IDToPointer(blocker2D->GetInstanceID())), Object::StringToClassID("BoxCollider2D"), nullptr,
                         nullptr));
        // Off the centre, so that the 2D query has a direction in the plane.
        PlaceBox2D(box, camera, 330.0F, 568.0F, 9.0F);
        UIFrame();
        EXPECT_EQ("Near", Hit(raycaster, 330.0F, 568.0F));
        blocker3D->SetEnabled(false);
        EXPECT_EQ("Far Near", Hit(raycaster, 330.0F, 568.0F)) << "the 2D collider alone lies behind both";
        PlaceBox2D(box, camera, 330.0F, 568.0F, 4.0F);
        EXPECT_EQ("Near", Hit(raycaster, 330.0F, 568.0F)) << "and blocks once it is nearer";
    }
}
