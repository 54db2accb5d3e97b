#include "EngineScriptingAPI/Input/SendMouseEvents.h"

#include <cmath>
#include <limits>

#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Input/Input.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Rendering/GUILayer.h"
#include "EngineScriptingAPI/Rendering/Texture.h"


namespace ZuvevEngine
{
    bool SendMouseEvents::s_MouseUsed;
    Vu2Rid::ArrayOf<SendMouseEvents::HitInfo> SendMouseEvents::s_LastHit;
    Vu2Rid::ArrayOf<SendMouseEvents::HitInfo> SendMouseEvents::s_MouseDownHit;
    Vu2Rid::ArrayOf<SendMouseEvents::HitInfo> SendMouseEvents::s_CurrentHit;
    Vu2Rid::ArrayOf<Camera*> SendMouseEvents::s_Cameras;
    Vu2Rid::ArrayOf<System::String*> SendMouseEvents::s_MessageNames;

    namespace
    {
        enum Message { kDown, kDrag, kUp, kUpAsButton, kEnter, kOver, kExit, kMessageCount };
        System::String* Name(Message message) { return SendMouseEvents::s_MessageNames[message]; }

        void Initialize()
        {
            if (SendMouseEvents::s_MessageNames)
                return;
            static const char* const kNames[kMessageCount] = {"OnMouseDown", "OnMouseDrag",  "OnMouseUp",  "OnMouseUpAsButton",
                                                              "OnMouseEnter", "OnMouseOver", "OnMouseExit"};
            Vu2Rid::ArrayOf<System::String*> names = Vu2Rid::ArrayOf<System::String*>::New(kMessageCount);
            for (int i = 0; i < kMessageCount; ++i)
                names[uintptr_t(i)] = Vu2Rid::NewString(kNames[i]);
            SendMouseEvents::s_LastHit = Vu2Rid::ArrayOf<SendMouseEvents::HitInfo>::New(3);
            SendMouseEvents::s_MouseDownHit = Vu2Rid::ArrayOf<SendMouseEvents::HitInfo>::New(3);
            SendMouseEvents::s_CurrentHit = Vu2Rid::ArrayOf<SendMouseEvents::HitInfo>::New(3);
            SendMouseEvents::s_MessageNames = names;
        }

        // A camera that clears its background erases the slot it does not hit.
        bool ClearsBackground(Camera* camera)
        {
            const CameraClearFlags flags = camera->get_clearFlags();
            return flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor;
        }
    }

    bool SendMouseEvents::HitInfo::IsSet() const { return bool(target) && bool(camera); }
    bool SendMouseEvents::HitInfo::Compare(const HitInfo& a, const HitInfo& b) { return a.target == b.target && a.camera == b.camera; }

    void SendMouseEvents::HitInfo::SendMessage(System::String* name) const
    {
        if (target)
            target->SendMessage(name, nullptr, SendMessageOptions::DontRequireReceiver);
    }

    void SendMouseEvents::SetMouseMoved() { s_MouseUsed = true; }

    void SendMouseEvents::DoSendMouseEvents(int32_t skipRT)
    {
        Initialize();
        const Vector3 mouse = Input::get_mousePosition();
        const int32_t count = Camera::get_allCamerasCount();
        if (!s_Cameras || s_Cameras.Length() != uintptr_t(count))
            s_Cameras = Vu2Rid::ArrayOf<Camera*>::New(uintptr_t(count));
        Camera::GetAllCameras(s_Cameras);

        for (uintptr_t slot = 0; slot < 3; ++slot)
            s_CurrentHit[slot] = HitInfo();

        if (!s_MouseUsed)
        {
            for (uintptr_t i = 0; i < s_Cameras.Length(); ++i)
            {
                Camera* camera = s_Cameras[i];
                if (!ObjectRef<Camera>(camera))
                    continue;
                if (skipRT != 0 && ObjectRef<RenderTexture>(camera->get_targetTexture()))
                    continue;
                if (!camera->get_pixelRect().Contains(mouse))
                    continue;

                GUILayer* layer = camera->GetComponent<GUILayer>();
                if (ObjectRef<GUILayer>(layer))
                {
                    Behaviour* element = layer->HitTest(mouse);
                    s_CurrentHit[0] = ObjectRef<Behaviour>(element) ? HitInfo{element->get_gameObject(), camera} : HitInfo();
                }
                const int32_t eventMask = camera->get_eventMask();
                if (eventMask == 0)
                    continue;

                const Ray ray = camera->ScreenPointToRay(mouse);
                const float dz = ray.direction.z;
                const float distance = Mathf::Approximately(0.0F, dz)
                                           ? std::numeric_limits<float>::infinity()
                                           : std::fabs((camera->get_farClipPlane() - camera->get_nearClipPlane()) / dz);
                const int32_t mask = camera->get_cullingMask() & eventMask;

                GameObject* hit3D = camera->RaycastTry(ray, distance, mask);
                if (ObjectRef<GameObject>(hit3D))
                    s_CurrentHit[1] = HitInfo{hit3D, camera};
                else if (ClearsBackground(camera))
                    s_CurrentHit[1] = HitInfo();

                GameObject* hit2D = camera->RaycastTry2D(ray, distance, mask);
                if (ObjectRef<GameObject>(hit2D))
                    s_CurrentHit[2] = HitInfo{hit2D, camera};
                else if (ClearsBackground(camera))
                    s_CurrentHit[2] = HitInfo();
            }
        }

        for (int32_t slot = 0; slot < 3; ++slot)
            SendEvents(slot, s_CurrentHit[uintptr_t(slot)]);
        s_MouseUsed = false;
    }

    void SendMouseEvents::SendEvents(int32_t slot, HitInfo hit)
    {
        const bool down = Input::GetMouseButtonDown(0);
        const bool pressed = Input::GetMouseButton(0);
        HitInfo& pressedHit = s_MouseDownHit[uintptr_t(slot)];
        HitInfo& lastHit = s_LastHit[uintptr_t(slot)];

        if (down)
        {
            if (hit.IsSet())
            {
                pressedHit = hit;
                pressedHit.SendMessage(Name(kDown));
            }
        }
        else if (!pressed)
        {
            if (pressedHit.IsSet())
            {
                if (HitInfo::Compare(hit, pressedHit))
                    pressedHit.SendMessage(Name(kUpAsButton));
                pressedHit.SendMessage(Name(kUp));
                pressedHit = HitInfo();
            }
        }
        else if (pressedHit.IsSet())
            pressedHit.SendMessage(Name(kDrag));

        if (HitInfo::Compare(hit, lastHit))
        {
            if (hit.IsSet())
                hit.SendMessage(Name(kOver));
        }
        else
        {
            if (lastHit.IsSet())
                lastHit.SendMessage(Name(kExit));
            if (hit.IsSet())
            {
                hit.SendMessage(Name(kEnter));
                hit.SendMessage(Name(kOver));
            }
        }
        lastHit = hit;
    }

    void RegisterSendMouseEventsClasses(Vu2RidImage* image, const char* ns)
    {
        Vu2Rid::RegisterClass<SendMouseEvents>(image, ns, "SendMouseEvents");
        Vu2Rid::RegisterValueType<SendMouseEvents::HitInfo>(image, ns, "HitInfo");
    }
}

VU2RID_DESCRIBE(ZuvevEngine::SendMouseEvents::HitInfo)
{
    c.NestedIn<ZuvevEngine::SendMouseEvents>();
    VU2RID_FIELD(target);
    VU2RID_FIELD(camera);
}

VU2RID_DESCRIBE(ZuvevEngine::SendMouseEvents)
{
    VU2RID_STATIC_FIELD(s_MouseUsed);
    VU2RID_STATIC_FIELD(s_LastHit);
    VU2RID_STATIC_FIELD(s_MouseDownHit);
    VU2RID_STATIC_FIELD(s_CurrentHit);
    VU2RID_STATIC_FIELD(s_Cameras);
    VU2RID_STATIC_FIELD(s_MessageNames);
    VU2RID_METHOD(SetMouseMoved);
    VU2RID_METHOD(DoSendMouseEvents);
    VU2RID_PRIVATE_METHOD(SendEvents);
}
