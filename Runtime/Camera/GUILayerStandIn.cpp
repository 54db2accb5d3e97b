#include "Runtime/Camera/GUILayerStandIn.h"

#include "Runtime/BaseClasses/ClassTable.h"

Behaviour* GUILayer::HitTest(const Vector2f&) const
{
    return nullptr;
}

void RegisterGUILayerStandIn()
{
    SetClassTableStandIn(GUILayer::GetClassIDStatic(), &ProduceObject<GUILayer>, (int)sizeof(GUILayer));
}
