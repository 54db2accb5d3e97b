#include "Runtime/UI/Testing/CornerRect.h"

#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"

Zuvev::GameObject& MakeCornerRect(const char* name, Transform* parent, float x, float y, float w, float h)
{
    Zuvev::GameObject& gameObject = CreateGameObject(name, "RectTransform", nullptr);
    UI::RectTransform& rect = static_cast<UI::RectTransform&>(gameObject.GetComponentTransform());
    if (parent != nullptr)
        rect.SetParent(parent, Transform::kKeepLocalValues);
    rect.SetAnchorMin(Vector2f(0.0F, 0.0F));
    rect.SetAnchorMax(Vector2f(0.0F, 0.0F));
    rect.SetPivot(Vector2f(0.0F, 0.0F));
    rect.SetSizeDelta(Vector2f(w, h));
    rect.SetAnchoredPosition(Vector2f(x, y));
    return gameObject;
}
