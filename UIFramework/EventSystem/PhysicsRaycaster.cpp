#include "UIFramework/EventSystem/PhysicsRaycaster.h"

#include <limits>

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Attributes/SerializeField.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Physics/Physics.h"
#include "EngineScriptingAPI/Physics2D/Physics2D.h"
#include "EngineScriptingAPI/Rendering/Renderer.h"
#include "Platform/ManagedRuntime/Vu2RidCollectionSupport.h"
#include "UIFramework/EventSystem/PointerEventData.h"

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::PhysicsRaycaster)
{
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::Camera>);
    VU2RID_PRIVATE_FIELD(m_EventCamera);
    VU2RID_PRIVATE_FIELD(m_EventMask).Attribute<ZuvevEngine::SerializeField>();
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(get_eventCamera);
    VU2RID_METHOD(get_depth);
    VU2RID_METHOD(get_finalEventMask);
    VU2RID_METHOD(get_eventMask);
    VU2RID_METHOD(set_eventMask);
    VU2RID_VIRTUAL(Raycast);
}

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::Physics2DRaycaster)
{
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::Camera>);
    VU2RID_VIRTUAL(Raycast);
}

namespace ZuvevEngine::EventSystems
{
    using System::Collections::Generic::List;

    void PhysicsRaycaster::Ctor()
    {
        Super::Ctor();
        m_EventMask = LayerMask(-1);
    }

    Camera* PhysicsRaycaster::get_eventCamera()
    {
        if (m_EventCamera == nullptr)
            m_EventCamera = GetComponent<Camera>();
        if (m_EventCamera != nullptr)
            return m_EventCamera.Get();
        return Camera::get_main();
    }

    int32_t PhysicsRaycaster::get_depth()
    {
        ObjectRef<Camera> camera = get_eventCamera();
        if (camera == nullptr)
            return kNoCameraDepth;
        // Truncated as the device converts: saturated at the integer's range, NaN 0.
        const float depth = camera->get_depth();
        if (!(depth == depth))
            return 0;
        if (depth >= 2147483648.0F)
            return std::numeric_limits<int32_t>::max();
        if (depth <= -2147483648.0F)
            return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(depth);
    }

    int32_t PhysicsRaycaster::get_finalEventMask()
    {
        ObjectRef<Camera> camera = get_eventCamera();
        if (camera == nullptr)
            return -1;
        return camera->get_cullingMask() & m_EventMask.value;
    }

    bool PhysicsRaycaster::ComputeRay(PointerEventData* eventData, Ray& ray, float& distance)
    {
        ObjectRef<Camera> camera = get_eventCamera();
        if (camera == nullptr)
            return false;
        const Vector2 position = eventData->get_position();
        ray = camera->ScreenPointToRay(Vector3(position.x, position.y, 0.0F));
        distance = camera->get_farClipPlane() - camera->get_nearClipPlane();
        return true;
    }

    void PhysicsRaycaster::Raycast(PointerEventData* eventData, List<RaycastResult>* resultAppendList)
    {
        Ray ray;
        float distance = 0.0F;
        if (!ComputeRay(eventData, ray, distance))
            return;
        Vu2Rid::ArrayOf<RaycastHit> hits = Physics::RaycastAll(ray, distance, get_finalEventMask());
        if (hits.Length() > 1)
            Vu2Rid::Sort(hits, [](const RaycastHit& a, const RaycastHit& b) { return Vu2Rid::ComparerOf<float>::Compare(a.m_Distance, b.m_Distance); });
        for (uintptr_t i = 0; i < hits.Length(); ++i)
        {
            const RaycastHit& hit = hits[i];
            RaycastResult result{};
            result.set_gameObject(ObjectRef<Collider>(hit.get_collider())->get_gameObject());
            result.raycaster = this;
            result.distance = hit.get_distance();
            result.worldPosition = hit.get_point();
            result.worldNormal = hit.get_normal();
            result.screenPosition = eventData->get_position();
            result.index = static_cast<float>(resultAppendList->get_Count());
            result.depth = 0;
            result.sortingLayer = 0;
            result.sortingOrder = 0;
            resultAppendList->Add(result);
        }
    }

    void Physics2DRaycaster::Raycast(PointerEventData* eventData, List<RaycastResult>* resultAppendList)
    {
        Ray ray;
        float distance = 0.0F;
        if (!ComputeRay(eventData, ray, distance))
            return;
        Vu2Rid::ArrayOf<RaycastHit2D> hits =
            Physics2D::RaycastAll(Vector2(ray.origin.x, ray.origin.y), Vector2(ray.direction.x, ray.direction.y), distance, get_finalEventMask());
        if (hits.Length() == 0)
            return;
        const Vector3 cameraPosition = ObjectRef<Camera>(get_eventCamera())->get_transform()->get_position();
        for (uintptr_t i = 0; i < hits.Length(); ++i)
        {
            const RaycastHit2D& hit = hits[i];
            ObjectRef<Collider2D> collider = hit.get_collider();
            ObjectRef<SpriteRenderer> spriteRenderer = collider->GetComponent<SpriteRenderer>();
            RaycastResult result{};
            result.set_gameObject(collider->get_gameObject());
            result.raycaster = this;
            result.distance = Vector3::Distance(cameraPosition, ObjectRef<Transform>(hit.get_transform())->get_position());
            result.worldPosition = Vector3(hit.get_point().x, hit.get_point().y, 0.0F);
            result.worldNormal = Vector3(hit.get_normal().x, hit.get_normal().y, 0.0F);
            result.screenPosition = eventData->get_position();
            result.index = static_cast<float>(resultAppendList->get_Count());
            result.sortingLayer = spriteRenderer != nullptr ? spriteRenderer->get_sortingLayerID() : 0;
            result.sortingOrder = spriteRenderer != nullptr ? spriteRenderer->get_sortingOrder() : 0;
            result.depth = 0;
            resultAppendList->Add(result);
        }
    }
}
