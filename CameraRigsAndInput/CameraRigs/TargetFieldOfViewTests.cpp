#include "CameraRigsAndInput/CameraRigs/TargetFieldOfView.h"

#include <type_traits>
#include <vector>

#include "CameraRigsAndInput/CameraRigs/CameraRigTestSupport.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Rendering/Renderer.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Texture2D.h"

namespace CameraRigTests
{
    using CameraRigsAndInput::TargetFieldOfView;
    using ZE::Mathf;
    using ZE::Vector3;

    class TargetFieldOfViewTest : public CameraRigTest
    {
    protected:
        // A renderer of the class on a child of parent, with a local box of that half-size.
        template<class RendererClass>
        void AddRenderer(ZE::GameObject* parent, const Vector3& halfSize)
        {
            ZE::GameObject* child = Make("Part", parent);
            RendererClass* renderer = child->AddComponent<RendererClass>();
            ASSERT_NE(nullptr, renderer);
            if constexpr (std::is_same_v<RendererClass, ZE::SpriteRenderer>)
            {
                // A sprite renderer's box is its sprite's (z extent 0.1): a
                // sprite of that size at one pixel a unit.
                ::Texture2D* texture = CreateObjectFromCode<::Texture2D>();
                ASSERT_TRUE(texture->InitTexture((int)(2.0F * halfSize.x), (int)(2.0F * halfSize.y), kTexFormatRGBA32, 0, 1, -1, 0));
                ::Sprite* sprite = CreateObjectFromCode<::Sprite>();
                sprite->Initialize(texture, Rectf(0.0F, 0.0F, 2.0F * halfSize.x, 2.0F * halfSize.y), Vector2f(0.5F, 0.5F), 1.0F, 0,
                                   kSpriteMeshTypeFullRect, Vector4f(), false, nullptr);
                m_Assets.push_back(sprite->GetInstanceID());
                m_Assets.push_back(texture->GetInstanceID());
                NativeOf<::SpriteRenderer>(renderer).SetSprite(sprite);
            }
            else
            {
                NativeOf<::Renderer>(renderer).SetLocalAABB(AABB(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(halfSize.x, halfSize.y, halfSize.z)));
            }
        }
        void TearDown() override
        {
            CameraRigTest::TearDown();
            for (int id : m_Assets)
                if (Object* asset = Object::IDToPointer(id))
                    DestroySingleObject(asset);
        }
        std::vector<int> m_Assets;
    };

    TEST_F(TargetFieldOfViewTest, TheBoundSizeLeavesOutTrailAndParticleRenderers_AndTheFieldOfViewSmoothDampsTowardItsAngle)
    {
        ZE::GameObject* target = Make("Target");
        target->get_transform()->set_position(Vector3(0.0F, 0.0F, 10.0F));
        AddRenderer<ZE::SpriteRenderer>(target, Vector3(1.0F, 2.0F, 0.5F));
        AddRenderer<ZE::TrailRenderer>(target, Vector3(30.0F, 30.0F, 30.0F));
        AddRenderer<ZE::ParticleRenderer>(target, Vector3(40.0F, 40.0F, 40.0F));
        AddRenderer<ZE::ParticleSystemRenderer>(target, Vector3(50.0F, 50.0F, 50.0F));
        EXPECT_FLOAT_EQ(2.0F, TargetFieldOfView::MaxBoundsExtent(target->get_transform()));
        EXPECT_EQ(0.0F, TargetFieldOfView::MaxBoundsExtent(Make("Empty")->get_transform())) << "no renderer measures 0";

        TargetFieldOfView* fitter = MakeRig<TargetFieldOfView>("Fitter", 1.0F);
        fitter->m_AutoTargetPlayer = false;
        fitter->m_Target = target->get_transform();
        fitter->m_UpdateType = CameraRigsAndInput::UpdateType::LateUpdate;
        fitter->get_gameObject()->SetActive(true);
        ZE::Camera* camera = fitter->GetComponentInChildren<ZE::Camera>();
        Tick();
        EXPECT_FLOAT_EQ(2.0F, fitter->m_BoundSize);

        const float wanted = Mathf::Atan2(2.0F, 10.0F) * CameraRigsAndInput::kRadToDeg * fitter->m_ZoomAmountMultiplier;
        float fov = camera->get_fieldOfView();
        for (int i = 0; i < 5; ++i)
        {
            float velocity = fitter->m_FovAdjustVelocity;
            const float expected = Mathf::SmoothDamp(fov, wanted, velocity, fitter->m_FovAdjustTime, std::numeric_limits<float>::infinity(), kFrameSeconds);
            Tick();
            EXPECT_NEAR(expected, camera->get_fieldOfView(), 1e-4F) << i;
            fov = camera->get_fieldOfView();
        }
        EXPECT_LT(fov, 60.0F);
        EXPECT_GT(fov, wanted);

        // A new target is measured at once.
        ZE::GameObject* wide = Make("Wide");
        AddRenderer<ZE::SpriteRenderer>(wide, Vector3(4.0F, 1.0F, 1.0F));
        fitter->SetTarget(wide->get_transform());
        EXPECT_FLOAT_EQ(4.0F, fitter->m_BoundSize);
    }
}
