// The raycaster registry and the physics raycasters, the 3D one over real
// colliders in the physics scene, the 2D one over a real 2D world: cameras found or missing, depth and masks, the hits turned
// into results (order, index, distance, sorting of sprite renderers).
#include "UIFramework/EventSystem/PhysicsRaycaster.h"

#include <cmath>

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "UIFramework/EventSystem/InputModuleTestSupport.h"
#include "UIFramework/EventSystem/PointerEventData.h"
#include "UIFramework/EventSystem/RaycasterManager.h"

namespace
{
    using namespace InputModuleTests;
    namespace ES = ZuvevEngine::EventSystems;
    using ResultList = System::Collections::Generic::List<ES::RaycastResult>;

    // Raycasters on game objects with cameras, the physics manager over the
    // kit's scene, the 2D module over a fresh world, and pointer data at the
    // screen's centre.
    class PhysicsRaycasters : public InputModuleTest
    {
    protected:
        void SetUp() override
        {
            InputModuleTest::SetUp();
            if (Zuvev::GameObjectManager::s_Instance == nullptr)
                Zuvev::GameObjectManager::s_Instance = &m_GameObjects;
            PhysicsManager::InitializeClass();
            MakeManager<PhysicsManager>(ManagerContext::kPhysicsManager)->SetupDefaultMaterial();
            InitializeModule_Physics2D();
            CleanupPhysicsManager2D();
            InitializePhysicsManager2D();
            m_Data = Vu2Rid::New<ES::PointerEventData>(nullptr);
            m_Data->set_position(ZuvevEngine::Vector2(320.0F, 568.0F));
            m_Results = ResultList::New();
        }
        void TearDown() override
        {
            // The bodies and colliders go before the module.
            InputModuleTest::TearDown();
            CleanupModule_Physics2D();
            if (Zuvev::GameObjectManager::s_Instance == &m_GameObjects)
                Zuvev::GameObjectManager::s_Instance = nullptr;
        }

        // The engine object of a wrapper.
        template<class T>
        static T* Engine(ZuvevEngine::Object* wrapper)
        {
            return static_cast<T*>(wrapper->GetCachedPtr());
        }
        template<class T>
        static T* Script(::Object* object)
        {
            return reinterpret_cast<T*>(Scripting::ScriptingWrapperFor(object));
        }
        // A raycaster of the class on a new game object, with the camera the rule added.
        template<class R>
        R* MakeRaycaster(const char* name, ::Camera** camera)
        {
            R* raycaster = MakeWith<R>(name);
            ZuvevEngine::Camera* script = raycaster->template GetComponent<ZuvevEngine::Camera>();
            EXPECT_NE(nullptr, script) << "the raycaster requires a camera";
            *camera = Engine<::Camera>(script);
            return raycaster;
        }
        // A game object with a component of the engine class, as the engine holds it.
        template<class C>
        C* MakeEngineObjectWith(const char* name, const char* className)
        {
            ZuvevEngine::GameObject* object = Make(name);
            std::string error;
            Zuvev::GameObject& engine = *Engine<Zuvev::GameObject>(object);
            return static_cast<C*>(AddComponent(engine, Object::StringToClassID(className), nullptr, &error));
        }
        // A unit box collider whose near face is at z on the layer.
        void MakeWall(const char* name, float z, int layer = 0)
        {
            Zuvev::GameObject& wall = *Engine<Zuvev::GameObject>(Make(name));
            wall.GetComponentTransform().SetPosition(Vector3f(0.0F, 0.0F, z + 0.5F));
            wall.SetLayer(layer);
            std::string error;
            ASSERT_NE(nullptr, AddComponent(wall, BoxCollider::GetClassIDStatic(), nullptr, &error)) << error;
        }
        static std::string NameOf(const ES::RaycastResult& result)
        {
            ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> object = result.get_gameObject();
            return object != nullptr ? object->get_name()->ToUTF8() : "null";
        }

        Zuvev::GameObjectManager m_GameObjects;
        ES::PointerEventData* m_Data = nullptr;
        ResultList* m_Results = nullptr;
    };
}

TEST_F(PhysicsRaycasters, EnabledTwice_OneRegistryEntry_DisabledNone)
{
    ::Camera* camera = nullptr;
    ES::PhysicsRaycaster* raycaster = MakeRaycaster<ES::PhysicsRaycaster>("Raycaster", &camera);
    raycaster->OnEnable();
    const auto entries = [raycaster] {
        int count = 0;
        ES::RaycasterManager::RaycasterList* list = ES::RaycasterManager::GetRaycasters();
        for (int32_t i = 0; i < list->get_Count(); ++i)
            count += list->get_Item(i) == raycaster ? 1 : 0;
        return count;
    };
    EXPECT_EQ(1, entries());
    raycaster->set_enabled(false);
    EXPECT_EQ(0, entries());
}

TEST_F(PhysicsRaycasters, CameraDepthAndMasks_FromTheCameraBeside_TheMainCamera_OrNone)
{
    ::Camera* camera = nullptr;
    ES::PhysicsRaycaster* raycaster = MakeRaycaster<ES::PhysicsRaycaster>("Raycaster", &camera);
    camera->SetDepth(-1.5F);
    camera->SetCullingMask(0x0Eu);
    raycaster->set_eventMask(0x07);
    EXPECT_EQ(-1, raycaster->get_depth()) << "truncated toward zero";
    const struct
    {
        float depth;
        int32_t expected;
    } outOfRange[] = {{1e20F, INT32_MAX}, {-1e20F, INT32_MIN}, {std::nanf(""), 0}};
    for (const auto& c : outOfRange)
    {
        camera->SetDepth(c.depth);
        EXPECT_EQ(c.expected, raycaster->get_depth()) << c.depth;
    }
    camera->SetDepth(-1.5F);
    EXPECT_EQ(0x06, raycaster->get_finalEventMask());
    // The culling mask AND the event mask: layer 0 is passed over; past the far plane nothing counts.
    MakeWall("Layer0", 3.0F, 0);
    MakeWall("Layer1", 5.0F, 1);
    MakeWall("Beyond", camera->GetFar() + 1.0F, 2);
    raycaster->Raycast(m_Data, m_Results);
    ASSERT_EQ(1, m_Results->get_Count());
    EXPECT_EQ("Layer1", NameOf(m_Results->get_Item(0)));
    m_Results->Clear();

    // Without its camera: the main camera, else nothing.
    DestroyObjectHighLevel(camera, true);
    ::Camera* main = MakeEngineObjectWith<::Camera>("Main", "Camera");
    main->SetDepth(3.0F);
    const unsigned kMainCameraTag = 5;
    main->GetGameObject().SetTag(kMainCameraTag);
    EXPECT_EQ(ZuvevEngine::ObjectRef(Script<ZuvevEngine::Camera>(main)), raycaster->get_eventCamera());
    EXPECT_EQ(3, raycaster->get_depth());
    main->GetGameObject().SetTag(0);

    EXPECT_EQ(ZuvevEngine::ObjectRef<ZuvevEngine::Camera>(nullptr), raycaster->get_eventCamera());
    EXPECT_EQ(0xFFFFFF, raycaster->get_depth());
    EXPECT_EQ(-1, raycaster->get_finalEventMask());
    raycaster->Raycast(m_Data, m_Results);
    EXPECT_EQ(0, m_Results->get_Count()) << "no query without a camera";
}

TEST_F(PhysicsRaycasters, Hits3D_NearestFirst_IndexedAfterTheResultsBefore)
{
    ::Camera* camera = nullptr;
    ES::PhysicsRaycaster* raycaster = MakeRaycaster<ES::PhysicsRaycaster>("Raycaster", &camera);
    MakeWall("Far", 7.0F);
    MakeWall("Near", 3.0F);
    const float nearPlane = camera->GetNear();
    ES::RaycastResult before{};
    m_Results->Add(before);
    raycaster->Raycast(m_Data, m_Results);
    ASSERT_EQ(3, m_Results->get_Count());
    const struct
    {
        const char* name;
        float z, index;
    } expected[] = {{"Near", 3.0F, 1.0F}, {"Far", 7.0F, 2.0F}};
    for (int32_t i = 0; i < 2; ++i)
    {
        const ES::RaycastResult result = m_Results->get_Item(i + 1);
        EXPECT_EQ(expected[i].name, NameOf(result));
        EXPECT_NEAR(expected[i].z - nearPlane, result.distance, 1e-3F) << "from the near plane";
        EXPECT_EQ(expected[i].index, result.index);
        EXPECT_EQ(ZuvevEngine::ObjectRef<ES::BaseRaycaster>(raycaster), result.raycaster);
        EXPECT_NEAR(expected[i].z, result.worldPosition.z, 1e-3F);
        EXPECT_NEAR(-1.0F, result.worldNormal.z, 1e-4F);
        EXPECT_EQ(568.0F, result.screenPosition.y);
        EXPECT_EQ(0, result.depth);
        EXPECT_EQ(0, result.sortingLayer);
        EXPECT_EQ(0, result.sortingOrder);
    }
}

TEST_F(PhysicsRaycasters, Hits2D_CarryASpriteRenderersSortingAndTheCameraDistance)
{
    ::Camera* camera = nullptr;
    ES::Physics2DRaycaster* raycaster = MakeRaycaster<ES::Physics2DRaycaster>("Raycaster", &camera);
    camera->GetGameObject().GetComponentTransform().SetPosition(Vector3f(0.0F, 0.0F, -10.0F));
    // Off the screen's centre, so that the ray has a direction in the plane;
    // the colliders sit along it in the XY plane, 2, 4 and 6 units out.
    m_Data->set_position(ZuvevEngine::Vector2(100.0F, 100.0F));
    const ZuvevEngine::Ray ray = raycaster->get_eventCamera()->ScreenPointToRay(ZuvevEngine::Vector3(100.0F, 100.0F, 0.0F));
    const Vector2f origin(ray.origin.x, ray.origin.y);
    const Vector2f along = Normalize(Vector2f(ray.direction.x, ray.direction.y));
    auto place = [&](const char* name, float units, int layer) {
        Collider2D* collider = MakeEngineObjectWith<Collider2D>(name, "BoxCollider2D");
        const Vector2f at = origin + along * units;
        collider->GetGameObject().GetComponentTransform().SetPosition(Vector3f(at.x, at.y, 0.0F));
        collider->GetGameObject().SetLayer(layer);
        collider->RecreateCollider(false, nullptr);
        return collider;
    };
    const int kLayer = 1234;
    Collider2D* sprite = place("Sprite", 2.0F, 0);
    SpriteRenderer* renderer =
        static_cast<SpriteRenderer*>(AddComponent(sprite->GetGameObject(), SpriteRenderer::GetClassIDStatic(), nullptr, nullptr));
    ASSERT_NE(nullptr, renderer);
    renderer->SetSortingLayerID(kLayer);
    renderer->SetSortingOrder(4);
    Collider2D* plain = place("Plain", 4.0F, 0);
    place("Layered", 6.0F, 4);

    camera->SetCullingMask(0x30u);
    raycaster->set_eventMask(0x11);
    raycaster->Raycast(m_Data, m_Results);
    ASSERT_EQ(1, m_Results->get_Count()) << "the culling mask AND the event mask: layer 4 only";
    EXPECT_EQ("Layered", NameOf(m_Results->get_Item(0)));
    m_Results->Clear();
    raycaster->set_eventMask(-1);
    camera->SetCullingMask(0xFFFFFFFFu);
    raycaster->Raycast(m_Data, m_Results);
    ASSERT_EQ(3, m_Results->get_Count());

    // Each result where the 2D query met its collider.
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    ASSERT_EQ(3, GetPhysicsManager2D()->RaycastAll(origin, along, camera->GetFar() - camera->GetNear(), -1, -INFINITY, INFINITY, false, hits));
    const ES::RaycastResult first = m_Results->get_Item(0);
    EXPECT_EQ("Sprite", NameOf(first));
    EXPECT_EQ(kLayer, first.sortingLayer);
    EXPECT_EQ(4, first.sortingOrder);
    const Vector3f spriteAt = sprite->GetGameObject().GetComponentTransform().GetPosition();
    EXPECT_NEAR(std::sqrt(spriteAt.x * spriteAt.x + spriteAt.y * spriteAt.y + 100.0F), first.distance, 1e-4F)
        << "from the camera's transform to the collider's";
    EXPECT_EQ(sprite, hits[0].collider);
    EXPECT_EQ(hits[0].point.x, first.worldPosition.x);
    EXPECT_EQ(hits[0].point.y, first.worldPosition.y);
    EXPECT_EQ(0.0F, first.worldPosition.z);
    EXPECT_EQ(hits[0].normal.y, first.worldNormal.y);
    EXPECT_EQ(0.0F, first.index);
    const ES::RaycastResult second = m_Results->get_Item(1);
    EXPECT_EQ("Plain", NameOf(second));
    EXPECT_EQ(plain, hits[1].collider);
    EXPECT_EQ(0, second.sortingLayer);
    EXPECT_EQ(0, second.sortingOrder);
    EXPECT_EQ(1.0F, second.index);
}
