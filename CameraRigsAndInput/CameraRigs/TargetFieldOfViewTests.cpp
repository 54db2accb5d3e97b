#include "CameraRigsAndInput/CameraRigs/TargetFieldOfView.h"

#include "CameraRigsAndInput/CameraRigs/CameraRigTestSupport.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Rendering/Renderer.h"
#include "Runtime/Graphics/Renderer.h"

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
            NativeOf<::Renderer>(renderer).SetLocalAABB(AABB(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(halfSize.x, halfSize.y, halfSize.z)));
        }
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
