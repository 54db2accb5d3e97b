#include "Runtime/Graphics/SpriteRendererStandIn.h"

#include "Runtime/BaseClasses/ClassTable.h"

void RegisterSpriteRendererStandIn()
{
    SetClassTableStandIn(SpriteRenderer::GetClassIDStatic(), &ProduceObject<SpriteRenderer>, (int)sizeof(SpriteRenderer));
}
