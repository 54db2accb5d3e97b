#pragma once
// ZuvevEngine.EventSystems.RaycastResult: one hit of a raycaster, copied by
// value. The event system sorts the hits of all raycasters (EventSystem.h);
// index is the count of results in the list when this one was appended.

#include <cstdint>

#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Objects/GameObject.h"

namespace ZuvevEngine::EventSystems
{
    class BaseRaycaster;

    struct RaycastResult
    {
        VU2RID_STRUCT(RaycastResult);
        ObjectRef<GameObject> m_GameObject;
        ObjectRef<BaseRaycaster> raycaster;
        float distance;
        float index;
        int32_t depth;
        int32_t sortingLayer;
        int32_t sortingOrder;
        Vector3 worldPosition;
        Vector3 worldNormal;
        Vector2 screenPosition;

        GameObject* get_gameObject() const { return m_GameObject.Get(); }
        void set_gameObject(GameObject* value) { m_GameObject = value; }
        // The raycaster and the game object are both alive.
        bool get_isValid() const;
        // Zero and null everywhere, but worldNormal is up (0, 1, 0).
        void Clear();
        // Empty when not valid; else the labelled values (README.md).
        System::String* ToString() const;
    };
}
