// A sliced image on an overlay canvas populates its nine quads (the sprite's
// UVs, padding and border, the pixels per unit and the canvas's rect through
// their bindings), against C++ asking the engine's sprite, canvas and rect
// transform the same once each and writing the same 36 vertices into vectors.

#include <benchmark/benchmark.h>

#include <vector>

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "EngineScriptingAPI/Rendering/Sprite.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "UIFramework/Graphics/Image.h"
#include "UIFramework/Graphics/VertexHelper.h"
#include "UIFramework/UIFrameworkBenchmarkSupport.h"
#include "Runtime/UI/Testing/CanvasRenderMode.h"

namespace
{
    constexpr int kSlicedVertices = 36;

    struct ImageBench
    {
        ZuvevEngine::UI::Image* image = nullptr;
        ZuvevEngine::UI::VertexHelper* helper = nullptr;
        ::Sprite* sprite = nullptr;
        UI::Canvas* canvas = nullptr;
        UI::RectTransform* rect = nullptr;
    };

    template<class T>
    T& Native(ZuvevEngine::Object* object)
    {
        return *static_cast<T*>(::Object::IDToPointer(object->GetInstanceID()));
    }

    ImageBench& GetBench()
    {
        static ImageBench bench = [] {
            UIFrameworkTest::StartBenchmarkRuntimeOnce();

            ImageBench made;
            auto* canvasObject = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString("Canvas"));
            canvasObject->AddComponent<ZuvevEngine::RectTransform>();
            ZuvevEngine::Canvas* canvas = canvasObject->AddComponent<ZuvevEngine::Canvas>();
            SetCanvasRenderModeForTests(canvas->GetInstanceID(), 0);
            auto* go = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString("Panel"));
            go->get_transform()->SetParent(canvasObject->get_transform(), false);
            ZuvevEngine::RectTransform* rect = go->AddComponent<ZuvevEngine::RectTransform>();
            rect->set_sizeDelta(ZuvevEngine::Vector2(300.0F, 120.0F));

            // A 64 x 64-pixel sprite at 100 pixels per unit with 16-pixel borders.
            auto* texture = Vu2Rid::New<ZuvevEngine::Texture2D>(64, 64);
            ZuvevEngine::Sprite* sprite =
                ZuvevEngine::Sprite::Create(texture, ZuvevEngine::Rect(0.0F, 0.0F, 64.0F, 64.0F), ZuvevEngine::Vector2(0.5F, 0.5F));
            Native<::Sprite>(sprite).Initialize(&Native<::Texture2D>(texture), Rectf(0.0F, 0.0F, 64.0F, 64.0F), Vector2f(0.5F, 0.5F),
                                                100.0F, 0, kSpriteMeshTypeFullRect, Vector4f(16.0F, 16.0F, 16.0F, 16.0F), false, nullptr);

            made.image = go->AddComponent<ZuvevEngine::UI::Image>();
            made.image->set_sprite(sprite);
            made.image->set_type(ZuvevEngine::UI::Image::Type::Sliced);
            made.helper = Vu2Rid::New<ZuvevEngine::UI::VertexHelper>();
            made.sprite = &Native<::Sprite>(sprite);
            made.canvas = &Native<UI::Canvas>(canvas);
            made.rect = &Native<UI::RectTransform>(rect);
            return made;
        }();
        return bench;
    }
}

static void BM_ImageSlicedMesh(benchmark::State& state)
{
    ImageBench& bench = GetBench();
    UIFrameworkTest::MeasurePopulateMesh(state, bench.image, bench.helper, kSlicedVertices);
}
BENCHMARK(BM_ImageSlicedMesh);

static void BM_ImageSlicedMesh_Baseline(benchmark::State& state)
{
    ImageBench& bench = GetBench();
    ZuvevEngine::UIVertex vertex = ZuvevEngine::UIVertex::defaultVertex;
    UIFrameworkTest::BaselineMesh mesh;
    for (auto _ : state)
    {
        const ::Sprite& sprite = *bench.sprite;
        const Vector4f outer = sprite.GetOuterUVs(true);
        const Vector4f inner = sprite.GetInnerUVs(true);
        const Vector4f padding = sprite.GetPadding(true);
        const Vector4f border = sprite.GetBorder();
        const bool pixelPerfect = bench.canvas->m_PixelPerfect;
        const Rectf r = bench.rect->GetRect();
        const float ppu = sprite.GetPixelsToUnits() / bench.canvas->GetReferencePixelsPerUnit();
        benchmark::DoNotOptimize(pixelPerfect);

        Vector4f b(border.x / ppu, border.y / ppu, border.z / ppu, border.w / ppu);
        const float xSum = b.x + b.z;
        if (r.width < xSum && xSum != 0.0F)
        {
            b.x *= r.width / xSum;
            b.z *= r.width / xSum;
        }
        const float ySum = b.y + b.w;
        if (r.height < ySum && ySum != 0.0F)
        {
            b.y *= r.height / ySum;
            b.w *= r.height / ySum;
        }
        const Vector4f pad(padding.x / ppu, padding.y / ppu, padding.z / ppu, padding.w / ppu);
        const Vector2f edges[4] = {Vector2f(r.x + pad.x, r.y + pad.y), Vector2f(r.x + b.x, r.y + b.y),
                                   Vector2f(r.x + r.width - b.z, r.y + r.height - b.w), Vector2f(r.x + r.width - pad.z, r.y + r.height - pad.w)};
        const Vector2f uvs[4] = {Vector2f(outer.x, outer.y), Vector2f(inner.x, inner.y), Vector2f(inner.z, inner.w), Vector2f(outer.z, outer.w)};

        mesh.Clear();
        for (int x = 0; x < 3; ++x)
        {
            for (int y = 0; y < 3; ++y)
            {
                const int32_t n = static_cast<int32_t>(mesh.positions.size());
                const Vector2f p0(edges[x].x, edges[y].y), p1(edges[x + 1].x, edges[y + 1].y);
                const Vector2f t0(uvs[x].x, uvs[y].y), t1(uvs[x + 1].x, uvs[y + 1].y);
                const Vector2f corners[4][2] = {{p0, t0}, {Vector2f(p0.x, p1.y), Vector2f(t0.x, t1.y)}, {p1, t1}, {Vector2f(p1.x, p0.y), Vector2f(t1.x, t0.y)}};
                for (const auto& corner : corners)
                {
                    vertex.position = ZuvevEngine::Vector3(corner[0].x, corner[0].y, 0.0F);
                    vertex.uv0 = ZuvevEngine::Vector2(corner[1].x, corner[1].y);
                    mesh.Add(vertex);
                }
                mesh.AddQuadIndices(n);
            }
        }
        benchmark::DoNotOptimize(mesh.positions.data());
        benchmark::DoNotOptimize(mesh.indices.data());
    }
    if (mesh.positions.size() != static_cast<size_t>(kSlicedVertices))
        state.SkipWithError("the baseline did not slice");
}
BENCHMARK(BM_ImageSlicedMesh_Baseline);
