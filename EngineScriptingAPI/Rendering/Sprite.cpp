#include "EngineScriptingAPI/Rendering/Sprite.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"

class Sprite;
class Texture2D;

VU2RID_DESCRIBE(ZuvevEngine::Sprite)
{
    VU2RID_METHOD(Create);
    VU2RID_METHOD(get_rect);
    VU2RID_METHOD(get_pixelsPerUnit);
    VU2RID_METHOD(get_texture);
    VU2RID_METHOD(get_textureRect);
    VU2RID_METHOD(get_border);
}
VU2RID_DESCRIBE(ZuvevEngine::Sprites::DataUtility)
{
    VU2RID_METHOD(GetInnerUV);
    VU2RID_METHOD(GetOuterUV);
    VU2RID_METHOD(GetPadding);
    VU2RID_METHOD(GetMinSize);
}

namespace ZuvevEngine
{
    using Detail::Handle;
    typedef ReadOnlyScriptingObjectOfType<::Sprite> SpriteArgument;

    static_assert(sizeof(Rect) == sizeof(Rectf) && sizeof(Vector2) == sizeof(Vector2fIcall) && sizeof(Vector4) == sizeof(Vector4f));

    Sprite* Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot)
    {
        const Vector4 border(0.0F, 0.0F, 0.0F, 0.0F);
        return Detail::Wrapper<Sprite>(ZUVEV_INTERNAL_CALL(
            ScriptingObjectPtr (*)(ReadOnlyScriptingObjectOfType<::Texture2D>, const Rectf*, const Vector2fIcall*, float, unsigned, int, const Vector4f*),
            "ZuvevEngine.Sprite::INTERNAL_CALL_Create(ZuvevEngine.Texture2D,ZuvevEngine.Rect&,ZuvevEngine.Vector2&,System.Single,System.UInt32,"
            "ZuvevEngine.SpriteMeshType,ZuvevEngine.Vector4&)")(Handle(texture), reinterpret_cast<const Rectf*>(&rect),
                                                                reinterpret_cast<const Vector2fIcall*>(&pivot), 100.0F, 0U,
                                                                static_cast<int>(SpriteMeshType::Tight), reinterpret_cast<const Vector4f*>(&border)));
    }

    Rect Sprite::get_rect()
    {
        Rect result;
        ZUVEV_INTERNAL_CALL(void (*)(SpriteArgument, Rectf*), "ZuvevEngine.Sprite::INTERNAL_get_rect(ZuvevEngine.Rect&)")(Handle(this),
                                                                                                                         reinterpret_cast<Rectf*>(&result));
        return result;
    }
    float Sprite::get_pixelsPerUnit()
    {
        return ZUVEV_INTERNAL_CALL(float (*)(SpriteArgument), "ZuvevEngine.Sprite::get_pixelsPerUnit()")(Handle(this));
    }
    Texture2D* Sprite::get_texture()
    {
        return Detail::Wrapper<Texture2D>(ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(SpriteArgument), "ZuvevEngine.Sprite::get_texture()")(Handle(this)));
    }
    Rect Sprite::get_textureRect()
    {
        Rect result;
        ZUVEV_INTERNAL_CALL(void (*)(SpriteArgument, Rectf*), "ZuvevEngine.Sprite::INTERNAL_get_textureRect(ZuvevEngine.Rect&)")(
            Handle(this), reinterpret_cast<Rectf*>(&result));
        return result;
    }
    Vector4 Sprite::get_border()
    {
        Vector4 result;
        ZUVEV_INTERNAL_CALL(void (*)(SpriteArgument, Vector4f*), "ZuvevEngine.Sprite::INTERNAL_get_border(ZuvevEngine.Vector4&)")(
            Handle(this), reinterpret_cast<Vector4f*>(&result));
        return result;
    }

    namespace Sprites
    {
        Vector4 DataUtility::GetInnerUV(Sprite* sprite)
        {
            Vector4 result;
            ZUVEV_INTERNAL_CALL(void (*)(SpriteArgument, Vector4f*),
                                "ZuvevEngine.Sprites.DataUtility::INTERNAL_CALL_GetInnerUV(ZuvevEngine.Sprite,ZuvevEngine.Vector4&)")(
                Handle(sprite), reinterpret_cast<Vector4f*>(&result));
            return result;
        }
        Vector4 DataUtility::GetOuterUV(Sprite* sprite)
        {
            Vector4 result;
            ZUVEV_INTERNAL_CALL(void (*)(SpriteArgument, Vector4f*),
                                "ZuvevEngine.Sprites.DataUtility::INTERNAL_CALL_GetOuterUV(ZuvevEngine.Sprite,ZuvevEngine.Vector4&)")(
                Handle(sprite), reinterpret_cast<Vector4f*>(&result));
            return result;
        }
        Vector4 DataUtility::GetPadding(Sprite* sprite)
        {
            Vector4 result;
            ZUVEV_INTERNAL_CALL(void (*)(SpriteArgument, Vector4f*),
                                "ZuvevEngine.Sprites.DataUtility::INTERNAL_CALL_GetPadding(ZuvevEngine.Sprite,ZuvevEngine.Vector4&)")(
                Handle(sprite), reinterpret_cast<Vector4f*>(&result));
            return result;
        }
        Vector2 DataUtility::GetMinSize(Sprite* sprite)
        {
            Vector2 result;
            ZUVEV_INTERNAL_CALL(void (*)(SpriteArgument, Vector2fIcall*),
                                "ZuvevEngine.Sprites.DataUtility::Internal_GetMinSize(ZuvevEngine.Sprite,ZuvevEngine.Vector2&)")(
                Handle(sprite), reinterpret_cast<Vector2fIcall*>(&result));
            return result;
        }
    }
}
