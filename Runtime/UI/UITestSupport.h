#pragma once
// For the canvas tests: the object life cycle started once (classes and
// message tables), a recording device and a 640 x 1136 test screen per test,
// and canvases, images (quads of a colour, material and texture) and groups
// on game objects with rect transforms, destroyed after the test. Frame()
// runs the frame's canvas step (slot 16) and waits for every chain.
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/UIJobs.h"

namespace UITest
{
    class CanvasTest : public ::testing::Test
    {
    protected:
        void SetUp() override;
        void TearDown() override;

        // A root canvas of the mode (a canvas made from code draws in the world).
        UI::Canvas& MakeCanvas(int mode = UI::kScreenSpaceOverlay, Transform* parent = nullptr);
        // A game object with a rect transform (rect x, y, w, h in the parent's
        // space, anchors and pivot at its lower-left corner) under parent.
        Zuvev::GameObject& MakeRect(const char* name, Transform* parent, float x = 0.0F, float y = 0.0F, float w = 100.0F, float h = 100.0F);
        // A renderer holding a quad of the rect (vertices in the renderer's own
        // space), one material, the texture (may be null) and the colour.
        UI::CanvasRenderer& MakeImage(Transform* parent, float x, float y, float w, float h, Zuvev::Material* material, Texture* texture = nullptr,
                                      const ColorRGBAf& color = ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F));
        UI::CanvasGroup& AddGroup(Zuvev::GameObject& gameObject, float alpha, bool ignoreParentGroups = false);
        Zuvev::Material* MakeMaterial();
        Texture2D* MakeTexture(int format = kTexFormatRGBA32);
        // count quads of 4 vertices (0, 0)-(w, h) as that many sub-meshes, or one sub-mesh of them all.
        Mesh* MakeQuadMesh(float w, float h, int quads = 1, bool oneSubMeshPerQuad = true, const ColorRGBA32& color = ColorRGBA32(255, 255, 255, 255),
                           bool withNormals = true);

        // The frame's canvas step, then every chain waited for.
        void Frame();
        static void WaitAll();

        RecordingGfxDevice m_Device;
        TestScreenManager m_Screen{640, 1136};
        std::vector<int> m_Made;
    };

    // The first request of a renderer, or null while detached.
    inline const UI::UIInstruction* RequestOf(const UI::CanvasRenderer& renderer) { return renderer.GetRequest(); }
}
