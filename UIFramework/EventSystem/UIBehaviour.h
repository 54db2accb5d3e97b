#pragma once
// ZuvevEngine.EventSystems.UIBehaviour: the base of every UI component. Its
// hooks are registered virtuals, so the engine's messages of those names
// (delivered by name) reach each UI component's overrides. All empty here;
// derived classes register their own virtuals after these twelve.

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"

namespace ZuvevEngine::EventSystems
{
    class UIBehaviour : public MonoBehaviour
    {
        VU2RID_CLASS(UIBehaviour, MonoBehaviour)
    public:
        virtual void Awake() {}
        virtual void OnEnable() {}
        virtual void Start() {}
        virtual void OnDisable() {}
        virtual void OnDestroy() {}
        // Enabled, and its game object active in the hierarchy.
        virtual bool IsActive() { return get_isActiveAndEnabled(); }
        virtual void OnRectTransformDimensionsChange() {}
        virtual void OnBeforeTransformParentChanged() {}
        virtual void OnTransformParentChanged() {}
        virtual void OnDidApplyAnimationProperties() {}
        virtual void OnCanvasGroupChanged() {}
        virtual void OnCanvasHierarchyChanged() {}

        // The engine object is gone (this compares equal to null).
        bool IsDestroyed() { return !Object::op_Implicit(this); }
    };
}
