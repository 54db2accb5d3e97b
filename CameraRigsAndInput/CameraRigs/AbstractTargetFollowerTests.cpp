#include "CameraRigsAndInput/CameraRigs/AbstractTargetFollower.h"

#include "CameraRigsAndInput/CameraRigs/AutoCam.h"
#include "CameraRigsAndInput/CameraRigs/CameraRigTestSupport.h"

namespace CameraRigTests
{
    using CameraRigsAndInput::AutoCam;
    using CameraRigsAndInput::UpdateType;
    using ZE::Vector3;

    class TargetFollowers : public CameraRigTest
    {
    };

    // AutoCam moves toward its target exactly when it follows.
    TEST_F(TargetFollowers, FollowOnlyInTheCallbackTheirUpdateTypeNames)
    {
        ZE::Transform* target = Make("Target")->get_transform();
        target->set_position(Vector3(10.0F, 0.0F, 0.0F));
        const UpdateType types[] = {UpdateType::FixedUpdate, UpdateType::LateUpdate, UpdateType::ManualUpdate};
        for (UpdateType type : types)
        {
            SCOPED_TRACE(int(type));
            AutoCam* rig = MakeRig<AutoCam>("Rig", 2.0F);
            rig->m_AutoTargetPlayer = false;
            rig->m_Target = target;
            rig->m_UpdateType = type;
            rig->get_gameObject()->SetActive(true);
            ZE::Transform* self = rig->get_transform();

            self->set_position(Vector3::get_zero());
            Ticks(3);
            EXPECT_EQ(type != UpdateType::ManualUpdate, self->get_position().x > 0.0F) << "the frames call the fixed and late updates only";

            for (UpdateType callback : types)
            {
                self->set_position(Vector3::get_zero());
                if (callback == UpdateType::FixedUpdate)
                    rig->FixedUpdate();
                else if (callback == UpdateType::LateUpdate)
                    rig->LateUpdate();
                else
                    rig->ManualUpdate();
                EXPECT_EQ(callback == type, self->get_position().x > 0.0F) << "callback " << int(callback);
            }
        }
    }

    TEST_F(TargetFollowers, WithoutALiveActiveTarget_FindThePlayerTaggedObject_UnlessAutoTargetingIsOff)
    {
        ZE::GameObject* first = Make("First");
        first->set_tag(Vu2Rid::NewString("Player"));
        ZE::Rigidbody* body = first->AddComponent<ZE::Rigidbody>();
        ZE::GameObject* untagged = Make("Untagged");

        AutoCam* rig = MakeRig<AutoCam>("Rig", 2.0F);
        rig->get_gameObject()->SetActive(true);
        AutoCam* manual = MakeRig<AutoCam>("Manual", 2.0F);
        manual->m_AutoTargetPlayer = false;
        manual->get_gameObject()->SetActive(true);
        Tick();
        EXPECT_TRUE(rig->m_Target == first->get_transform());
        EXPECT_TRUE(rig->followedBody == body) << "Start takes the target's body";
        EXPECT_TRUE(manual->m_Target == nullptr);

        // An inactive target is replaced at the next callback, whichever it is.
        first->SetActive(false);
        ZE::GameObject* second = Make("Second");
        second->set_tag(Vu2Rid::NewString("Player"));
        rig->ManualUpdate();
        EXPECT_TRUE(rig->m_Target == second->get_transform());

        // A target set by hand stays while it is live and active.
        rig->SetTarget(untagged->get_transform());
        Tick();
        EXPECT_TRUE(rig->m_Target == untagged->get_transform());
        EXPECT_TRUE(manual->m_Target == nullptr);
    }
}
