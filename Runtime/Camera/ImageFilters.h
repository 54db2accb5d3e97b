#pragma once
// A camera's image filters: the post effects script components attach to it.
// Filters marked to run after opaque geometry form one list, all others the
// final list. Before rendering, Prepare takes temporary render targets so the
// camera renders off screen; after opaque geometry and again after
// everything, DoRender runs the matching list, each filter reading the
// previous result and writing the next, the last writing the real target.
// Blit is the full-screen quad copy with a material that filters and other
// code use.
//
// Threads: main thread (it draws through the device).

#include <vector>

#include "Runtime/Math/Vector2.h"

class Behaviour;
class Object;
class RenderTexture;
struct RenderSurfaceHandle;
namespace Zuvev { class Material; }

// The step a behaviour adds: the callback gets the behaviour, the source and
// the destination render texture.
typedef void ImageFilterCallback(Object* behaviour, Object* source, Object* destination);
struct ImageFilter
{
    Behaviour* behaviour = nullptr;
    ImageFilterCallback* callback = nullptr;
    // The effect turns HDR input into LDR output.
    bool transformsToLDR = false;
    // Runs after opaque geometry (else after everything).
    bool afterOpaque = false;
};

class ImageFilters
{
public:
    ImageFilters() {}
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;

    // Into the list its flag names, in the order of the components on their
    // game object (equal positions keep the order added).
    void AddImageFilter(const ImageFilter& filter);
    // Every entry of that behaviour and callback, from both lists.
    void RemoveImageFilter(const ImageFilter& filter);
    const std::vector<ImageFilter>& GetAfterOpaqueFilters() const { return m_AfterOpaque; }
    const std::vector<ImageFilter>& GetFinalFilters() const { return m_Final; }
    bool HasImageFilters() const { return !m_AfterOpaque.empty() || !m_Final.empty(); }

    // Takes the camera's two temporary targets (the one before opaque with
    // depth); nothing without filters unless forced. Without render-texture
    // support it warns once per process and takes nothing.
    void Prepare(bool forceIntoRT, bool hdr, int antiAliasing);
    RenderTexture* GetTargetBeforeOpaque() const { return m_TargetBeforeOpaque; }
    RenderTexture* GetTargetAfterOpaque(bool forceIntoRT, bool usesScreenForCompositing) const;
    RenderTexture* GetTargetFinal() const { return m_TargetFinal; }

    // Runs the after-opaque list (opaqueStage) or the final one, ending in
    // finalTexture (null: the back buffer). The final stage gives every
    // temporary back.
    void DoRender(RenderTexture* finalTexture, bool forceIntoRT, bool opaqueStage, bool usesScreenForCompositing, bool hdr);

    // A new LDR temporary in place of the texture (which is given back); the
    // stored targets follow.
    RenderTexture* SwitchTargetToLDR(RenderTexture* texture);
    // Gives the slot's texture back and empties the slot and the stored target.
    void ReleaseTargetForLDR(RenderTexture*& slot);

    // The texture's colour and depth surfaces (the back buffer's for null)
    // become current.
    static void SetCurrentRenderTarget(RenderTexture* texture, unsigned flags, int cubeFace);
    // "Hidden/BlitCopy" as a hidden material, made on first use; null (and
    // "Unable to use Blit. Shader is not yet initialized!") without the shader.
    static Zuvev::Material* GetBlitCopyMaterial();
    // Forgets the blit-copy material (at clean-up).
    static void Cleanup();

    // Copies with the blit-copy material, all passes; without a source,
    // grabs the screen into the destination.
    static void Blit(RenderTexture* source, RenderTexture* destination);
    // Draws a full-screen quad into the destination with the material's pass
    // (-1: every pass), the source as "_MainTex" with the scale and offset.
    // A pass outside the material's logs "Invalid pass number (...) for
    // Graphics.Blit. ..." and draws nothing.
    static void Blit(RenderTexture* source, RenderTexture* destination, Zuvev::Material* material, int pass, bool setTarget,
                     int cubeFace, const Vector2f& scale, const Vector2f& offset);

private:
    static RenderTexture* GetTemporaryRT(bool depth, bool hdr, int antiAliasing);
    static bool GetDestRenderTargetSurfaces(RenderTexture* texture, RenderSurfaceHandle& color, RenderSurfaceHandle& depth);

    std::vector<ImageFilter> m_AfterOpaque;
    std::vector<ImageFilter> m_Final;
    RenderTexture* m_TargetBeforeOpaque = nullptr;
    RenderTexture* m_TargetAfterOpaque = nullptr;
    RenderTexture* m_TargetFinal = nullptr;
};
