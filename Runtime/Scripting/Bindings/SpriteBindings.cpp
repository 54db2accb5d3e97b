// ZuvevEngine.Sprite and ZuvevEngine.Sprites.DataUtility.
#include <cmath>

#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

typedef ReadOnlyScriptingObjectOfType<Sprite> SpriteArgument;

namespace
{
    // Inside the texture, not empty, and finite throughout: a rectangle that
    // starts left of or below the texture, or has no area, reads outside it.
    bool IsSpriteRectInside(const Rectf& rect, int textureWidth, int textureHeight)
    {
        if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height))
            return false;
        if (rect.x < 0.0F || rect.y < 0.0F || rect.width <= 0.0F || rect.height <= 0.0F)
            return false;
        return rect.x + rect.width <= (float)textureWidth && rect.y + rect.height <= (float)textureHeight;
    }
}

static ScriptingObjectPtr Sprite_CUSTOM_INTERNAL_CALL_Create(ReadOnlyScriptingObjectOfType<Texture2D> textureArgument, const Rectf* rect,
                                                             const Vector2fIcall* pivot, float pixelsPerUnit, unsigned extrude, int meshType,
                                                             const Vector4f* border)
{
    Texture2D* texture = textureArgument.GetPtr();
    if (texture == nullptr)
        return nullptr;
    const int width = texture->GetDataWidth();
    const int height = texture->GetDataHeight();
    if (!IsSpriteRectInside(*rect, width, height))
        Scripting::RaiseArgumentException("Could not create sprite (%f, %f, %f, %f) from a %dx%d texture.", rect->x, rect->y, rect->width,
                                          rect->height, width, height);
    Sprite* sprite = CreateObjectFromCode<Sprite>();
    sprite->Initialize(texture, *rect, Vector2f(pivot->x, pivot->y), pixelsPerUnit, extrude, (SpriteMeshType)meshType, *border, false, nullptr);
    sprite->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return Scripting::ScriptingWrapperFor(sprite);
}

static void Sprite_CUSTOM_INTERNAL_get_rect(SpriteArgument self, Rectf* result) { *result = self->GetRect(); }
static float Sprite_Get_Custom_PropPixelsPerUnit(SpriteArgument self) { return self->GetPixelsToUnits(); }

static ScriptingObjectPtr Sprite_Get_Custom_PropTexture(SpriteArgument self)
{
    Texture2D* texture = self->GetRenderDataForPlayMode().texture;
    return Scripting::ScriptingWrapperFor(texture);
}

static void Sprite_CUSTOM_INTERNAL_get_textureRect(SpriteArgument self, Rectf* result)
{
    const SpriteRenderData& data = self->GetRenderDataForPlayMode();
    if (data.IsPackedTightly())
        Scripting::RaiseMonoException("Sprite is not rectangle-packed. TextureRect is invalid.");
    *result = data.textureRect;
}

static void Sprite_CUSTOM_INTERNAL_get_border(SpriteArgument self, Vector4f* result) { *result = self->GetBorder(); }

static void DataUtility_CUSTOM_INTERNAL_CALL_GetInnerUV(SpriteArgument sprite, Vector4f* result) { *result = sprite->GetInnerUVs(true); }
static void DataUtility_CUSTOM_INTERNAL_CALL_GetOuterUV(SpriteArgument sprite, Vector4f* result) { *result = sprite->GetOuterUVs(true); }
static void DataUtility_CUSTOM_INTERNAL_CALL_GetPadding(SpriteArgument sprite, Vector4f* result) { *result = sprite->GetPadding(true); }

static void DataUtility_CUSTOM_Internal_GetMinSize(SpriteArgument sprite, Vector2fIcall* result)
{
    const Vector4f& border = sprite->GetBorder();
    *result = Vector2fIcall{border.x + border.z, border.y + border.w};
}

ZUVEV_BINDING(ZuvevEngine_Sprite_INTERNAL_CALL_Create, "ZuvevEngine.Sprite::INTERNAL_CALL_Create", &Sprite_CUSTOM_INTERNAL_CALL_Create)
ZUVEV_BINDING(ZuvevEngine_Sprite_INTERNAL_get_rect, "ZuvevEngine.Sprite::INTERNAL_get_rect", &Sprite_CUSTOM_INTERNAL_get_rect)
ZUVEV_BINDING(ZuvevEngine_Sprite_get_pixelsPerUnit, "ZuvevEngine.Sprite::get_pixelsPerUnit", &Sprite_Get_Custom_PropPixelsPerUnit)
ZUVEV_BINDING(ZuvevEngine_Sprite_get_texture, "ZuvevEngine.Sprite::get_texture", &Sprite_Get_Custom_PropTexture)
ZUVEV_BINDING(ZuvevEngine_Sprite_INTERNAL_get_textureRect, "ZuvevEngine.Sprite::INTERNAL_get_textureRect", &Sprite_CUSTOM_INTERNAL_get_textureRect)
ZUVEV_BINDING(ZuvevEngine_Sprite_INTERNAL_get_border, "ZuvevEngine.Sprite::INTERNAL_get_border", &Sprite_CUSTOM_INTERNAL_get_border)
ZUVEV_BINDING(ZuvevEngine_Sprites_DataUtility_INTERNAL_CALL_GetInnerUV, "ZuvevEngine.Sprites.DataUtility::INTERNAL_CALL_GetInnerUV", &DataUtility_CUSTOM_INTERNAL_CALL_GetInnerUV)
ZUVEV_BINDING(ZuvevEngine_Sprites_DataUtility_INTERNAL_CALL_GetOuterUV, "ZuvevEngine.Sprites.DataUtility::INTERNAL_CALL_GetOuterUV", &DataUtility_CUSTOM_INTERNAL_CALL_GetOuterUV)
ZUVEV_BINDING(ZuvevEngine_Sprites_DataUtility_INTERNAL_CALL_GetPadding, "ZuvevEngine.Sprites.DataUtility::INTERNAL_CALL_GetPadding", &DataUtility_CUSTOM_INTERNAL_CALL_GetPadding)
ZUVEV_BINDING(ZuvevEngine_Sprites_DataUtility_Internal_GetMinSize, "ZuvevEngine.Sprites.DataUtility::Internal_GetMinSize", &DataUtility_CUSTOM_Internal_GetMinSize)
