#pragma once
// The camera rigs' test fixture: the virtual input's (the runtime with the
// three images, the player's stand-in classes, time, the input manager around
// the headless driver's view, frames of 0.02 s with one fixed step each, the
// mobile input active), with the tags emptied and the physics manager over
// the kit's scene. Rig objects are built in code and destroyed after the test.

#include "CameraRigsAndInput/CrossPlatformInput/CrossPlatformInputTestSupport.h"
#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Physics/Rigidbody.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Graphics/Transform.h"

namespace CameraRigTests
{
    namespace ZE = ZuvevEngine;

    class CameraRigTest : public CrossPlatformInputTests::CrossPlatformInputTest
    {
    protected:
        void SetUp() override
        {
            CrossPlatformInputTest::SetUp();
            MakeManager<TagManager>(ManagerContext::kTagManager)->Reset();
            PhysicsManager::InitializeClass();
            MakeManager<PhysicsManager>(ManagerContext::kPhysicsManager)->SetupDefaultMaterial();
        }
        void TearDown() override
        {
            CrossPlatformInputTest::TearDown();
            SetWorldPlayingForTests(true);
        }

        void Ticks(int count)
        {
            for (int i = 0; i < count; ++i)
                Tick();
        }

        // The native object behind a wrapper.
        template<class Native, class Wrapper>
        static Native& NativeOf(Wrapper* wrapper)
        {
            return *static_cast<Native*>(::Object::IDToPointer(wrapper->GetInstanceID()));
        }

        // A box collider of the size on the object, centred at the position.
        static BoxCollider& AddCollider(ZE::GameObject* gameObject, const Vector3f& position, const Vector3f& size, bool isTrigger = false)
        {
            Zuvev::GameObject& native = NativeOf<Zuvev::GameObject>(gameObject);
            native.GetComponentTransform().SetPosition(position);
            BoxCollider* collider = static_cast<BoxCollider*>(AddComponent(native, BoxCollider::GetClassIDStatic(), nullptr, nullptr));
            collider->SetSize(size);
            collider->SetIsTrigger(isTrigger);
            return *collider;
        }

        // A root with the rig component, its pivot child (at the root's
        // origin) and the camera under the pivot at (0, 0, -cameraDistance).
        // The root stays inactive until the caller activates it.
        template<class Rig>
        Rig* MakeRig(const char* name, float cameraDistance)
        {
            ZE::GameObject* root = Make(name);
            root->SetActive(false);
            Rig* rig = root->AddComponent<Rig>();
            ZE::GameObject* pivot = Make("Pivot", root);
            ZE::GameObject* camera = Make("Camera", pivot);
            camera->AddComponent<ZE::Camera>();
            camera->get_transform()->set_localPosition(ZE::Vector3(0.0F, 0.0F, -cameraDistance));
            return rig;
        }
    };
}
