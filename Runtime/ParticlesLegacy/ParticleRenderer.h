#pragma once
// The legacy particle renderer (class 26, renderer type 5): draws the
// particles of the legacy emitter (88) on the same game object as quads into
// one dynamic-VBO chunk, in one of six modes (m_StretchParticles): 0
// billboard, 1 stretched in screen space, 2 billboard sorted back to front,
// 3 stretched along the velocity, 4 lying flat, 5 upright facing the camera.
// Texture-sheet frames come from the "UV Animation" tiles over each
// particle's life. Nothing in the player makes emitters, so a loaded
// renderer leaves the update list at its next update and draws nothing.
//
// Threads: main thread (the camera's render loop and the legacy update).

#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

class Camera;
class DefaultMeshVertexFormat;

struct UVAnimation
{
    int32_t xTile = 1;
    int32_t yTile = 1;
    float cycles = 1.0F;

    DECLARE_SERIALIZE(UVAnimation)
};

template<class TransferFunction>
void UVAnimation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(xTile, "x Tile");
    transfer.Transfer(yTile, "y Tile");
    transfer.Transfer(cycles, "cycles");
}

class ParticleRenderer : public Renderer
{
public:
    enum { kMaxUVFrames = 65536 };

    ParticleRenderer(MemLabelIdentifier label, ObjectCreationMode mode);
    ~ParticleRenderer() override;
    static int GetClassIDStatic() { return 26; }
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    // Registers the Renderer class first when it is not registered yet.
    static void RegisterClass();

    DECLARE_OBJECT_SERIALIZE()

    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    // Called by the emitter's update: joins the per-frame transform update.
    void UpdateParticleRenderer() { UpdateManagerState(true); }

    // Rebuilds the frame table from the tiles (none for a single tile or
    // for more than kMaxUVFrames tiles, with a warning then).
    void GenerateUVFrames();
    int GetUVFrameCount() const { return m_NumberOfUVFrames; }
    const Rectf* GetUVFrames() const { return m_UVFrames; }
    // The frame a particle of that energy shows (-1: the whole texture).
    int FrameForEnergy(float energy, float startEnergy) const;
    // The on-screen size limit of a particle at view depth z for camera.
    float SizeLimitAtDepth(const Camera& camera, float z) const;

    float m_CameraVelocityScale;
    int32_t m_StretchParticles;
    float m_LengthScale;
    float m_VelocityScale;
    float m_MaxParticleSize;
    UVAnimation m_UVAnimation;

    // The particle vertex layout: position, normal, colour, texture coordinate 0 (36 bytes).
    static DefaultMeshVertexFormat& GetParticleVertexFormat();

private:
    void FreeUVFrames();
    bool AllocateUVFrames(uint64_t count);

    int m_NumberOfUVFrames;
    Rectf* m_UVFrames;
};

template<class TransferFunction>
void ParticleRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_StretchParticles, "m_StretchParticles", 0x800);
    transfer.Transfer(m_LengthScale, "m_LengthScale", 0x800);
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    if (transfer.IsOldVersion(1))
        transfer.Transfer(m_UVAnimation.xTile, "m_AnimatedTextureCount");
    else
        transfer.Transfer(m_UVAnimation, "UV Animation");
}

void RegisterClass_ParticleRenderer();
