#pragma once
// ZuvevEngine.Sprite: the script wrapper of a sprite asset, and
// ZuvevEngine.Sprites.DataUtility, the texture coordinates and sizes that UI
// code reads of a sprite.

#include <cstdint>

#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Math/Vector4.h"
#include "EngineScriptingAPI/Objects/Object.h"

namespace ZuvevEngine
{
    class Texture2D;

    enum class SpriteMeshType : int32_t
    {
        FullRect = 0,
        Tight = 1,
    };

    class Sprite : public Object
    {
        VU2RID_CLASS(Sprite, Object)
    public:
        // A sprite of the texture's rectangle with the pivot (relative to the
        // rectangle), 100 pixels per unit, no extrusion, a tight mesh and no
        // border. Null for a null texture; a rectangle reaching past the
        // texture raises ArgumentException "Could not create sprite (x, y,
        // width, height) from a WxH texture.".
        static Sprite* Create(Texture2D* texture, Rect rect, Vector2 pivot);

        Rect get_rect();
        float get_pixelsPerUnit();
        Texture2D* get_texture();
        // Raises "Sprite is not rectangle-packed. TextureRect is invalid."
        // for a tightly packed sprite.
        Rect get_textureRect();
        Vector4 get_border();
    };

    namespace Sprites
    {
        class DataUtility : public System::Object
        {
            VU2RID_CLASS(DataUtility, System::Object)
        public:
            // Texture coordinates of the rectangle inside the border.
            static Vector4 GetInnerUV(Sprite* sprite);
            // Texture coordinates of the whole sprite.
            static Vector4 GetOuterUV(Sprite* sprite);
            static Vector4 GetPadding(Sprite* sprite);
            // (left + right, bottom + top) of the border.
            static Vector2 GetMinSize(Sprite* sprite);
        };
    }
}
