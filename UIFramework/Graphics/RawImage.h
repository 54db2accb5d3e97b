#pragma once
// ZuvevEngine.UI.RawImage: a maskable graphic that draws one texture, or a
// sub-rectangle of it in texture coordinates, stretched over its rect as a
// single quad. Without a texture it binds the material's main texture, else
// the white texture. Main thread.

#include "EngineScriptingAPI/Math/Rect.h"
#include "UIFramework/Graphics/MaskableGraphic.h"
#include "UIFramework/Graphics/VertexHelper.h"

namespace ZuvevEngine::UI
{
    class RawImage : public MaskableGraphic
    {
        VU2RID_CLASS(RawImage, MaskableGraphic)
    public:
        ObjectRef<Texture> m_Texture;
        Rect m_UVRect;

        // The whole texture; then MaskableGraphic's.
        void Ctor();

        Texture* get_texture() { return m_Texture.Get(); }
        // A change marks the vertices, then the material.
        void set_texture(Texture* value);
        Rect get_uvRect() { return m_UVRect; }
        // A change marks the vertices.
        void set_uvRect(Rect value);

        Texture* get_mainTexture() override;
        // The texture's pixels under the uv rect, rounded; the maximum anchor
        // moves to the minimum. Nothing without a texture.
        void SetNativeSize() override;
        using MaskableGraphic::OnPopulateMesh;
        // One quad over the pixel-adjusted rect; empty without a texture.
        void OnPopulateMesh(VertexHelper* vh) override;
    };

    // Registers RawImage.
    void RegisterRawImage(Vu2RidImage* image, const char* nameSpace);
}
