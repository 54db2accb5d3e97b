#pragma once
// The renderer that draws a sprite (class 212, renderer type 4): one mesh per
// renderer, tinted by a colour, optionally mirrored on its local x or y axis,
// drawn with one material (by default the built-in "Sprites-Default.mat").
// It keeps no mesh of its own: every draw writes the sprite's vertices,
// transformed and coloured, into the device's dynamic vertex buffer. Alone
// (Render) the render loop's world matrix applies; batched (RenderMultiple)
// the entries' matrices are applied on the job workers, up to 64 sprites a
// job, 128 jobs and 32767 vertices a chunk. A sprite whose own mesh holds
// 32768 vertices or more never fits a chunk and is drawn alone instead.
//
// The jobs read the sprites' mesh blocks only through the references
// GetGeometry takes, so a sprite changed meanwhile gets a private block and
// the job still writes the old mesh.
//
// The renderer binds the sprite's texture (and alpha texture) into its own
// property sheet when it is loaded and whenever its sprite changes, and an
// animation binding (custom type 23) lets reference curves on "m_Sprite"
// swap the sprite.
//
// Threads: main thread, except RenderGeometryJob (job workers).

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GeometryJobs.h"

class ShaderPropertySheet;

// The data of one batching job; allocated with label TempJobAlloc and freed
// by the job.
struct SpriteRendererGeometryJob
{
    enum { kMaxEntries = 64 };

    GeometryJobData head;
    SharedSpriteRenderData* geometries[kMaxEntries];  // one reference each, released by the job
    ColorRGBAf colors[kMaxEntries];
    uint32_t channelMasks[kMaxEntries];
    Matrix4x4f transforms[kMaxEntries];
    uint32_t firstVertex;  // of the job within its chunk
    uint32_t count;
};

class SpriteRenderer : public Renderer
{
public:
    SpriteRenderer(MemLabelIdentifier label, ObjectCreationMode mode);
    ~SpriteRenderer() override;
    static int GetClassIDStatic() { return 212; }
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    // Registers the Renderer class first when it is not registered yet.
    static void RegisterClass();
    // Loads the default material once engine graphics are up, installs the
    // rect transform's sprite lookup and the animation binding.
    static void InitializeClass();
    static void CleanupClass();

    DECLARE_OBJECT_SERIALIZE()

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // One material slot holding the default material (null before engine
    // graphics are initialised).
    void SmartReset() override;

    // BaseRenderer.
    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    bool AllowsBatching() const override { return true; }
    void RenderMultiple(const RenderMultipleMeshData& data, const ChannelAssigns& channels) override;

    // Nothing when the instance ID is the current one; else the bounds are
    // marked dirty and the properties refreshed.
    void SetSprite(PPtr<Sprite> sprite);
    PPtr<Sprite> GetSpritePPtr() const { return m_Sprite; }
    // Null when unset or not loadable.
    Sprite* GetSprite() const { return m_Sprite; }

    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    bool GetFlipX() const { return m_FlipX; }
    void SetFlipX(bool flip) { m_FlipX = flip; BoundsChanged(); }
    bool GetFlipY() const { return m_FlipY; }
    void SetFlipY(bool flip) { m_FlipY = flip; BoundsChanged(); }

    // The sprite's mesh block with one reference added (released with label
    // Sprites by the caller), or null without a sprite or with an empty mesh.
    SharedSpriteRenderData* GetGeometry() const;

    // Fills the renderer's own sheet from the sprite's render data; the sheet
    // is left as it was when the sprite does not resolve.
    void SetupProperties();
    // _MainTex, _MainTex_TexelSize, _AlphaTex and _AlphaSplitEnabled.
    static void SetupProperties(ShaderPropertySheet& sheet, const SpriteRenderData& renderData);

    // The worker-thread job of RenderMultiple.
    static void RenderGeometryJob(SpriteRendererGeometryJob* job);

    // The default material (null until engine graphics are initialised and after clean-up).
    static Zuvev::Material* GetDefaultMaterial();

private:
    PPtr<Sprite> m_Sprite;
    ColorRGBAf m_Color;
    bool m_FlipX;
    bool m_FlipY;
};

template<class TransferFunction>
void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    transfer.Transfer(m_Sprite, "m_Sprite");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Align();
    transfer.Transfer(m_FlipX, "m_FlipX");
    transfer.Transfer(m_FlipY, "m_FlipY");
}

// The vertex channels a sprite vertex provides: position, colour and texture
// coordinates always (0x0D), plus the normal and tangent the shader asks for.
unsigned CalculateSpriteChannelMask(const ChannelAssigns& channels);

// With the animation module present, registers the sprite renderer's
// animation binding for class 212 (custom type 23: reference curves on
// "m_Sprite" swap the sprite; float curves are not served); without it
// nothing happens.
void InitializeSpriteRendererAnimationBindingInterface();
// Frees the binding (it is not unregistered).
void CleanupSpriteRendererAnimationBindingInterface();

void RegisterClass_SpriteRenderer();
