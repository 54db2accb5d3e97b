#include "Runtime/Camera/GUILayerStandIn.h"

#include "Runtime/BaseClasses/ClassTable.h"

Behaviour* GUILayer::HitTest(const Vector2f& screenPosition) const
{
    if (m_TestHitID == 0 || !m_TestHitRect.Contains(screenPosition.x, screenPosition.y))
        return nullptr;
    return dynamic_cast<Behaviour*>(Object::IDToPointer(m_TestHitID));
}

void GUILayer::SetTestHit(Behaviour* element, const Rectf& screenRect)
{
    m_TestHitID = element != nullptr ? element->GetInstanceID() : 0;
    m_TestHitRect = screenRect;
}

void RegisterGUILayerStandIn()
{
    SetClassTableStandIn(GUILayer::GetClassIDStatic(), &ProduceObject<GUILayer>, (int)sizeof(GUILayer));
}
