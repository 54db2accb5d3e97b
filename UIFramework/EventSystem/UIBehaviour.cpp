#include "UIFramework/EventSystem/UIBehaviour.h"

VU2RID_DESCRIBE(ZuvevEngine::EventSystems::UIBehaviour)
{
    VU2RID_VIRTUAL(Awake);
    VU2RID_VIRTUAL(OnEnable);
    VU2RID_VIRTUAL(Start);
    VU2RID_VIRTUAL(OnDisable);
    VU2RID_VIRTUAL(OnDestroy);
    VU2RID_VIRTUAL(IsActive);
    VU2RID_VIRTUAL(OnRectTransformDimensionsChange);
    VU2RID_VIRTUAL(OnBeforeTransformParentChanged);
    VU2RID_VIRTUAL(OnTransformParentChanged);
    VU2RID_VIRTUAL(OnDidApplyAnimationProperties);
    VU2RID_VIRTUAL(OnCanvasGroupChanged);
    VU2RID_VIRTUAL(OnCanvasHierarchyChanged);
    VU2RID_METHOD(IsDestroyed);
}
