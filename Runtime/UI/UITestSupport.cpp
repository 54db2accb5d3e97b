#include "Runtime/UI/UITestSupport.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/UI/Testing/CornerRect.h"

namespace UITest
{
    void CanvasTest::SetUp()
    {
        EnsureObjectLifecycleInitialized();
        SetGfxDevice(&m_Device);
        SetScreenManager(&m_Screen);
    }

    void CanvasTest::TearDown()
    {
        WaitAll();
        for (int id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroyObjectHighLevel(object);
        m_Made.clear();
        SetScreenManager(nullptr);
        SetGfxDevice(nullptr);
    }

    void CanvasTest::WaitAll()
    {
        if (UI::gCanvasManager == nullptr)
            return;
        for (UI::Canvas* canvas : UI::gCanvasManager->GetCanvases())
        {
            UI::WaitOnBatchGeneration(canvas->m_Batches);
            for (UI::Canvas* nested : canvas->m_NestedCanvases)
                UI::WaitOnBatchGeneration(nested->m_Batches);
        }
    }

    void CanvasTest::Frame()
    {
        ASSERT_NE(nullptr, gPlayerLoopCallbacks.WillRenderCanvases);
        gPlayerLoopCallbacks.WillRenderCanvases();
        WaitAll();
    }

    Zuvev::GameObject& CanvasTest::MakeRect(const char* name, Transform* parent, float x, float y, float w, float h)
    {
        Zuvev::GameObject& gameObject = MakeCornerRect(name, parent, x, y, w, h);
        m_Made.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    UI::Canvas& CanvasTest::MakeCanvas(int mode, Transform* parent)
    {
        Zuvev::GameObject& gameObject = MakeRect("Canvas", parent);
        UI::Canvas& canvas = *static_cast<UI::Canvas*>(AddComponent(gameObject, UI::Canvas::GetClassIDStatic(), nullptr, nullptr));
        canvas.m_RenderMode = mode;
        canvas.m_RectTransformDirty = true;
        UI::GetCanvasManager().SortList();
        return canvas;
    }

    Zuvev::Material* CanvasTest::MakeMaterial()
    {
        Zuvev::Material* material = CreateObjectFromCode<Zuvev::Material>();
        m_Made.push_back(material->GetInstanceID());
        return material;
    }

    Texture2D* CanvasTest::MakeTexture(int format)
    {
        Texture2D* texture = CreateObjectFromCode<Texture2D>();
        texture->InitTexture(2, 2, format, 0, 1, 1, 0);
        m_Made.push_back(texture->GetInstanceID());
        return texture;
    }

    Mesh* CanvasTest::MakeQuadMesh(float w, float h, int quads, bool oneSubMeshPerQuad, const ColorRGBA32& color, bool withNormals)
    {
        Mesh* mesh = CreateObjectFromCode<Mesh>();
        m_Made.push_back(mesh->GetInstanceID());
        std::vector<Vector3f> positions;
        std::vector<Vector3f> normals;
        std::vector<ColorRGBA32> colors;
        std::vector<Vector2f> uvs;
        for (int q = 0; q < quads; ++q)
        {
            for (const Vector2f& corner : {Vector2f(0, 0), Vector2f(0, h), Vector2f(w, h), Vector2f(w, 0)})
            {
                positions.push_back(Vector3f(corner.x, corner.y, 0.0F));
                normals.push_back(Vector3f(0.0F, 0.0F, -1.0F));
                colors.push_back(color);
                uvs.push_back(Vector2f(corner.x != 0.0F ? 1.0F : 0.0F, corner.y != 0.0F ? 1.0F : 0.0F));
            }
        }
        mesh->SetVertices(positions.data(), positions.size());
        if (withNormals)
            mesh->SetNormals(normals.data(), normals.size());
        mesh->SetColors(colors.data(), colors.size());
        mesh->SetUv(0, uvs.data(), uvs.size());
        mesh->SetSubMeshCount(oneSubMeshPerQuad ? (unsigned)quads : 1u);
        std::vector<uint32_t> all;
        for (int q = 0; q < quads; ++q)
        {
            const uint32_t b = (uint32_t)q * 4;
            const uint32_t quad[6] = {b, b + 1, b + 2, b + 2, b + 3, b};
            if (oneSubMeshPerQuad)
                mesh->SetIndices(quad, 6, q, kPrimitiveTriangles);
            else
                all.insert(all.end(), quad, quad + 6);
        }
        if (!oneSubMeshPerQuad)
            mesh->SetIndices(all.data(), (uint32_t)all.size(), 0, kPrimitiveTriangles);
        mesh->RecalculateBounds();
        return mesh;
    }

    UI::CanvasRenderer& CanvasTest::MakeImage(Transform* parent, float x, float y, float w, float h, Zuvev::Material* material, Texture* texture,
                                              const ColorRGBAf& color)
    {
        Zuvev::GameObject& gameObject = MakeRect("Image", parent, x, y, w, h);
        UI::CanvasRenderer& renderer = *static_cast<UI::CanvasRenderer*>(AddComponent(gameObject, UI::CanvasRenderer::GetClassIDStatic(), nullptr, nullptr));
        renderer.SetMesh(MakeQuadMesh(w, h));
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(material, 0);
        renderer.SetTexture(texture);
        renderer.SetColor(color);
        return renderer;
    }

    UI::CanvasGroup& CanvasTest::AddGroup(Zuvev::GameObject& gameObject, float alpha, bool ignoreParentGroups)
    {
        UI::CanvasGroup& group = *static_cast<UI::CanvasGroup*>(AddComponent(gameObject, UI::CanvasGroup::GetClassIDStatic(), nullptr, nullptr));
        group.m_IgnoreParentGroups = ignoreParentGroups;
        group.SetAlpha(alpha);
        return group;
    }
}
