#include "Runtime/Graphics/SpriteRendererStandIn.h"

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/Graphics/RectTransform.h"

namespace
{
    bool FindSpriteRenderer(Zuvev::GameObject& gameObject, const Sprite*& sprite)
    {
        const SpriteRenderer* renderer = gameObject.QueryComponentExactType<SpriteRenderer>();
        if (renderer == nullptr)
            return false;
        sprite = renderer->GetSprite();
        return true;
    }
}

void RegisterSpriteRendererStandIn()
{
    UI::SetRectTransformSpriteRendererLookup(&FindSpriteRenderer);
    SetClassTableStandIn(SpriteRenderer::GetClassIDStatic(), &ProduceObject<SpriteRenderer>, (int)sizeof(SpriteRenderer));
}
