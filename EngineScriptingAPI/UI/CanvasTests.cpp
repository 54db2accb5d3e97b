#include "EngineScriptingAPI/UI/Canvas.h"

#include <functional>
#include <string>
#include <vector>

#include "EngineScriptingAPI/PhysicsTestSupport.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Testing/LogCapture.h"

namespace Script = ZuvevEngine;

namespace CanvasTests
{
    std::vector<std::string> s_Heard;

    // Answers willRenderCanvases under its tag, or fails.
    class Listener : public System::Object
    {
        VU2RID_CLASS(Listener, System::Object)
    public:
        int32_t m_Tag;
        void Heard() { s_Heard.push_back(std::to_string(m_Tag)); }
        void Fail()
        {
            s_Heard.push_back("fail");
            Vu2Rid::RaiseException("System", "InvalidOperationException", "the rebuild failed");
        }
    };
}
VU2RID_DESCRIBE(CanvasTests::Listener)
{
    VU2RID_FIELD(m_Tag);
    VU2RID_METHOD(Heard);
    VU2RID_METHOD(Fail);
}

namespace
{
    using CanvasTests::Listener;
    using CanvasTests::s_Heard;
    using EngineScriptingAPITest::MessageRaisedBy;
    typedef Script::Canvas::WillRenderCanvases Handler;
    typedef System::Collections::Generic::List<Script::UIVertex> VertexList;
    template<class T>
    using ScriptList = System::Collections::Generic::List<T>;

    void RegisterCanvasTestClasses()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("CanvasTests.dll");
        Vu2Rid::RegisterClass<Listener>(image, "CanvasTests", "Listener");
    }

    class CanvasWrappers : public EngineScriptingAPITest::ComponentWrappers
    {
    protected:
        void SetUp() override
        {
            // The canvas classes follow the hierarchy through messages: the
            // classes initialised and the message tables built, once.
            EnsureObjectLifecycleInitialized();
            ComponentWrappers::SetUp();
            static const bool s_Registered = (Vu2Rid::QueueImageRegistration(&RegisterCanvasTestClasses), true);
            (void)s_Registered;
            s_Heard.clear();
            Script::Canvas::willRenderCanvases = nullptr;
        }
        void TearDown() override
        {
            // The static outlives the test's runtime.
            Script::Canvas::willRenderCanvases = nullptr;
            for (Object* asset : m_Assets)
                DestroyObjectHighLevel(asset);
            ComponentWrappers::TearDown();
        }

        static Handler* Listen(int32_t tag, bool fails = false)
        {
            Listener* listener = Vu2Rid::New<Listener>();
            listener->m_Tag = tag;
            return fails ? Vu2Rid::NewDelegate<Handler, &Listener::Fail>(listener) : Vu2Rid::NewDelegate<Handler, &Listener::Heard>(listener);
        }
        // A game object with the named component under parent (or at the root).
        Zuvev::GameObject& MakeUnder(Zuvev::GameObject* parent, const char* name, const char* component)
        {
            Zuvev::GameObject& made = Make(name, component);
            if (parent != nullptr)
                made.GetComponentTransform().SetParent(&parent->GetComponentTransform());
            return made;
        }
        template<class T>
        T* Asset()
        {
            T* asset = CreateObjectFromCode<T>();
            m_Assets.push_back(asset);
            return asset;
        }

        std::vector<Object*> m_Assets;
    };

    Script::UIVertex Vertex(float i)
    {
        Script::UIVertex v = Script::UIVertex::defaultVertex;
        v.position = Script::Vector3(i, i + 0.5F, 0.0F);
        v.normal = Script::Vector3(0.0F, 0.0F, -i);
        v.color = Script::Color32((uint8_t)i, 2, 3, 4);
        v.uv0 = Script::Vector2(i, 0.0F);
        v.uv1 = Script::Vector2(0.0F, i);
        v.tangent = Script::Vector4(i, 0.0F, 0.0F, -1.0F);
        return v;
    }

    bool Same(const Script::Vector4& a, const Script::Vector4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

    template<class T>
    ScriptList<T>* NewList()
    {
        return Vu2Rid::New<ScriptList<T>>();
    }
}

TEST_F(CanvasWrappers, WillRenderCanvases_ForceUpdateRunsTheListenersInOrder_AndRemovingTheOnlyOneLeavesNull)
{
    EXPECT_EQ("nothing", MessageRaisedBy([] { Script::Canvas::ForceUpdateCanvases(); }));
    Handler* first = Listen(1);
    Script::Canvas::add_willRenderCanvases(first);
    Script::Canvas::add_willRenderCanvases(Listen(2));
    Script::Canvas::ForceUpdateCanvases();
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), s_Heard);

    Script::Canvas::willRenderCanvases = nullptr;
    Script::Canvas::add_willRenderCanvases(first);
    Script::Canvas::remove_willRenderCanvases(first);
    EXPECT_EQ(nullptr, Script::Canvas::willRenderCanvases);
    s_Heard.clear();
    Script::Canvas::SendWillRenderCanvases();
    EXPECT_TRUE(s_Heard.empty());
}

TEST_F(CanvasWrappers, TheFramesCanvasStep_RaisesTheEvent_ThenUpdatesTheBatches_EvenWhenAListenerThrows)
{
    ASSERT_NE(nullptr, gPlayerLoopCallbacks.WillRenderCanvases);
    UI::Canvas& canvas = *Make("Canvas", "Canvas").QueryComponent<UI::Canvas>();
    UI::CanvasRenderer& renderer = *MakeUnder(canvas.GetGameObjectPtr(), "Image", "CanvasRenderer").QueryComponent<UI::CanvasRenderer>();
    gPlayerLoopCallbacks.WillRenderCanvases();
    renderer.GetComponentTransform().SetLocalPosition(Vector3f(5.0F, 0.0F, 0.0F));
    EXPECT_TRUE(ScriptFor<Script::CanvasRenderer>(&renderer)->get_hasMoved());

    Script::Canvas::add_willRenderCanvases(Listen(1, true));
    Script::Canvas::add_willRenderCanvases(Listen(2));
    LogCapture log;
    gPlayerLoopCallbacks.WillRenderCanvases();
    EXPECT_EQ((std::vector<std::string>{"fail"}), s_Heard) << "the throw ends the invocation";
    EXPECT_TRUE(log.Contains("the rebuild failed"));
    EXPECT_FALSE(ScriptFor<Script::CanvasRenderer>(&renderer)->get_hasMoved()) << "the batch update took the change in";
    EXPECT_EQ(0, ScriptFor<Script::CanvasRenderer>(&renderer)->get_absoluteDepth());
}

TEST_F(CanvasWrappers, CanvasValues_ComeFromTheRootOrTheNearestSortingCanvas_AndTheSettersActWhereTheyApply)
{
    Zuvev::GameObject& rootObject = Make("Root", "Canvas");
    // A canvas made from code draws in the world; no call sets the mode.
    rootObject.QueryComponent<UI::Canvas>()->m_RenderMode = UI::kScreenSpaceOverlay;
    Zuvev::GameObject& nestedObject = MakeUnder(&rootObject, "Nested", "Canvas");
    Zuvev::GameObject& innerObject = MakeUnder(&nestedObject, "Inner", "Canvas");
    Script::Canvas* root = ScriptFor<Script::Canvas>(rootObject.QueryComponent<UI::Canvas>());
    Script::Canvas* nested = ScriptFor<Script::Canvas>(nestedObject.QueryComponent<UI::Canvas>());
    Script::Canvas* inner = ScriptFor<Script::Canvas>(innerObject.QueryComponent<UI::Canvas>());

    root->set_scaleFactor(2.0F);
    EXPECT_EQ(2.0F, inner->get_scaleFactor());
    nested->set_scaleFactor(5.0F);
    root->set_referencePixelsPerUnit(50.0F);
    EXPECT_EQ(5.0F, inner->get_scaleFactor()) << "the root's value is set";
    EXPECT_EQ(5.0F, rootObject.QueryComponent<UI::Canvas>()->m_ScaleFactor);
    EXPECT_EQ(1.0F, nestedObject.QueryComponent<UI::Canvas>()->m_ScaleFactor);
    EXPECT_EQ(50.0F, inner->get_referencePixelsPerUnit());
    EXPECT_TRUE(root->get_isRootCanvas());
    EXPECT_FALSE(inner->get_isRootCanvas());

    root->set_sortingOrder(1);
    nested->set_sortingOrder(7);
    inner->set_sortingOrder(9);
    EXPECT_EQ(1, inner->get_sortingOrder()) << "no canvas overrides: the root's, and the nested setters did nothing";
    nested->set_overrideSorting(true);
    EXPECT_TRUE(nested->get_overrideSorting());
    nested->set_sortingOrder(-7);
    EXPECT_EQ(-7, inner->get_sortingOrder()) << "sign-extended";
    nested->set_sortingLayerID(3);
    EXPECT_EQ(0, inner->get_sortingLayerID()) << "on an overlay the layer stays";

    EXPECT_EQ(Script::RenderMode::ScreenSpaceOverlay, inner->get_renderMode()) << "the root's";
    EXPECT_FALSE(root->get_pixelPerfect());
    EXPECT_EQ(nullptr, root->get_worldCamera());
    EXPECT_EQ(1, root->get_renderOrder()) << "after the override canvas of order -7";
    EXPECT_EQ(0, nested->get_renderOrder());
    EXPECT_EQ(2, inner->get_renderOrder()) << "unlisted: the list's length";
    Script::Material* material = Script::Canvas::GetDefaultCanvasMaterial();
    ASSERT_NE(nullptr, material);
    EXPECT_EQ(material, Script::Canvas::GetDefaultCanvasMaterial()) << "made once";
}

TEST_F(CanvasWrappers, CanvasGroup_ForwardsItsFields_AndTheRaycastFilterAnswersBlocksRaycastsForEveryPoint)
{
    UI::CanvasGroup& group = *Make("Group", "CanvasGroup").QueryComponent<UI::CanvasGroup>();
    Script::CanvasGroup* script = ScriptFor<Script::CanvasGroup>(&group);
    script->set_alpha(0.25F);
    EXPECT_EQ(0.25F, group.m_Alpha);
    EXPECT_EQ(0.25F, script->get_alpha());
    EXPECT_TRUE(script->get_interactable());
    EXPECT_FALSE(script->get_ignoreParentGroups());

    Vu2Rid::InterfaceRef<Script::ICanvasRaycastFilter> filter = Vu2Rid::AsInterface<Script::ICanvasRaycastFilter>(script);
    ASSERT_TRUE(filter);
    for (bool blocks : {true, false})
    {
        group.m_BlocksRaycasts = blocks;
        for (Script::Vector2 point : {Script::Vector2(0.0F, 0.0F), Script::Vector2(-1e6F, 3.0F), Script::Vector2(1e9F, 1e9F)})
            EXPECT_EQ(blocks, filter.Call(Script::ICanvasRaycastFilter::IsRaycastLocationValid, point, (Script::Camera*)nullptr));
    }
}

TEST_F(CanvasWrappers, SetMaterialWithATexture_RaisesACountOf0To1_AndKeepsACountOf3ChangingOnlySlot0)
{
    UI::CanvasRenderer& renderer = *Make("Image", "CanvasRenderer").QueryComponent<UI::CanvasRenderer>();
    Script::CanvasRenderer* script = ScriptFor<Script::CanvasRenderer>(&renderer);
    Zuvev::Material* a = Asset<Zuvev::Material>();
    Zuvev::Material* b = Asset<Zuvev::Material>();
    Texture2D* texture = Asset<Texture2D>();
    Script::Material* scriptA = ScriptFor<Script::Material>(a);
    Script::Texture* scriptTexture = ScriptFor<Script::Texture>(texture);

    ASSERT_EQ(0, script->get_materialCount());
    script->SetMaterial(scriptA, scriptTexture);
    EXPECT_EQ(1, script->get_materialCount());
    EXPECT_EQ(a->GetInstanceID(), renderer.GetMaterialID(0));
    EXPECT_EQ(texture->GetTextureID(), renderer.GetTextureID());

    script->set_materialCount(3);
    for (int32_t slot = 0; slot < 3; ++slot)
        script->SetMaterial(ScriptFor<Script::Material>(b), slot);
    script->SetMaterial(scriptA, (Script::Texture*)nullptr);
    EXPECT_EQ(3, script->get_materialCount());
    EXPECT_EQ(a->GetInstanceID(), renderer.GetMaterialID(0));
    EXPECT_EQ(b->GetInstanceID(), renderer.GetMaterialID(1));
    EXPECT_EQ(b->GetInstanceID(), renderer.GetMaterialID(2));
    EXPECT_EQ(0, renderer.GetTextureID());

    LogCapture log;
    script->SetMaterial(scriptA, 3);
    EXPECT_TRUE(log.Contains("Failed setting material. Index is out of bounds."));
    EXPECT_EQ(b->GetInstanceID(), renderer.GetMaterialID(2));
    EXPECT_EQ("ArgumentException", MessageRaisedBy([&] { script->set_materialCount(-1); }).substr(0, 17));
    EXPECT_EQ("ArgumentException", MessageRaisedBy([&] { script->set_popMaterialCount(-2); }).substr(0, 17));
    EXPECT_EQ(3, script->get_materialCount());
}

TEST_F(CanvasWrappers, RendererState_ColourClippingCullAndDepth_CrossToTheEngine)
{
    Zuvev::GameObject& canvas = Make("Canvas", "Canvas");
    UI::CanvasRenderer& first = *MakeUnder(&canvas, "First", "CanvasRenderer").QueryComponent<UI::CanvasRenderer>();
    UI::CanvasRenderer& second = *MakeUnder(&canvas, "Second", "CanvasRenderer").QueryComponent<UI::CanvasRenderer>();
    UI::CanvasRenderer& loose = *Make("Loose", "CanvasRenderer").QueryComponent<UI::CanvasRenderer>();
    Script::CanvasRenderer* script = ScriptFor<Script::CanvasRenderer>(&second);

    script->SetColor(Script::Color(0.5F, 0.25F, 1.0F, 0.75F));
    EXPECT_EQ(0.25F, script->GetColor().g);
    EXPECT_EQ(0.75F, second.GetColor().a);
    script->EnableRectClipping(Script::Rect(1.0F, 2.0F, 30.0F, 40.0F));
    EXPECT_TRUE(second.GetRectClipping());
    EXPECT_EQ(40.0F, second.GetClipRect().height);
    script->DisableRectClipping();
    EXPECT_FALSE(second.GetRectClipping());
    script->set_cull(true);
    EXPECT_TRUE(script->get_cull());
    script->set_hasPopInstruction(true);
    script->set_popMaterialCount(2);
    EXPECT_TRUE(second.GetHasPopInstruction());
    EXPECT_EQ(2, second.GetPopMaterialCount());

    EXPECT_EQ(-1, script->get_absoluteDepth()) << "before the first canvas update";
    gPlayerLoopCallbacks.WillRenderCanvases();
    EXPECT_EQ(0, ScriptFor<Script::CanvasRenderer>(&first)->get_absoluteDepth());
    EXPECT_EQ(1, script->get_absoluteDepth());
    EXPECT_EQ(-1, ScriptFor<Script::CanvasRenderer>(&loose)->get_absoluteDepth()) << "under no canvas";
}

TEST_F(CanvasWrappers, SplittingSixVertices_GivesSixEntriesPerList_AndTheIndices0To5)
{
    VertexList* vertices = NewList<Script::UIVertex>();
    for (int i = 0; i < 6; ++i)
        vertices->Add(Vertex((float)i));
    ScriptList<Script::Vector3>* positions = NewList<Script::Vector3>();
    positions->Add(Script::Vector3(9.0F, 9.0F, 9.0F));
    ScriptList<Script::Color32>* colors = NewList<Script::Color32>();
    ScriptList<Script::Vector2>* uv0 = NewList<Script::Vector2>();
    ScriptList<Script::Vector2>* uv1 = NewList<Script::Vector2>();
    ScriptList<Script::Vector3>* normals = NewList<Script::Vector3>();
    ScriptList<Script::Vector4>* tangents = NewList<Script::Vector4>();
    ScriptList<int32_t>* indices = NewList<int32_t>();
    const int32_t versionBefore = positions->_version;

    Script::CanvasRenderer::SplitUIVertexStreams(vertices, positions, colors, uv0, uv1, normals, tangents, indices);
    for (int32_t count : {positions->get_Count(), colors->get_Count(), uv0->get_Count(), uv1->get_Count(), normals->get_Count(),
                          tangents->get_Count(), indices->get_Count()})
        EXPECT_EQ(6, count);
    EXPECT_NE(versionBefore, positions->_version) << "counted as a modification";
    for (int32_t i = 0; i < 6; ++i)
    {
        const Script::UIVertex v = Vertex((float)i);
        EXPECT_TRUE(positions->get_Item(i) == v.position);
        EXPECT_EQ(v.color.r, colors->get_Item(i).r);
        EXPECT_TRUE(uv0->get_Item(i) == v.uv0);
        EXPECT_TRUE(uv1->get_Item(i) == v.uv1);
        EXPECT_TRUE(normals->get_Item(i) == v.normal);
        EXPECT_TRUE(Same(tangents->get_Item(i), v.tangent));
        EXPECT_EQ(i, indices->get_Item(i));
    }

    Script::CanvasRenderer::AddUIVertexStream(vertices, positions, colors, uv0, uv1, normals, tangents);
    EXPECT_EQ(6, positions->get_Count());
    EXPECT_EQ(6, indices->get_Count());
}

TEST_F(CanvasWrappers, CreatingFromIndices_MakesOneVertexPerIndex_AndABadIndexOrANullListIsRejectedWithoutAChange)
{
    VertexList* source = NewList<Script::UIVertex>();
    for (int i = 0; i < 4; ++i)
        source->Add(Vertex((float)i));
    ScriptList<Script::Vector3>* positions = NewList<Script::Vector3>();
    ScriptList<Script::Color32>* colors = NewList<Script::Color32>();
    ScriptList<Script::Vector2>* uv0 = NewList<Script::Vector2>();
    ScriptList<Script::Vector2>* uv1 = NewList<Script::Vector2>();
    ScriptList<Script::Vector3>* normals = NewList<Script::Vector3>();
    ScriptList<Script::Vector4>* tangents = NewList<Script::Vector4>();
    Script::CanvasRenderer::AddUIVertexStream(source, positions, colors, uv0, uv1, normals, tangents);
    ScriptList<int32_t>* indices = NewList<int32_t>();
    for (int32_t index : {0, 1, 2, 2, 3, 0})
        indices->Add(index);

    VertexList* made = NewList<Script::UIVertex>();
    Script::CanvasRenderer::CreateUIVertexStream(made, positions, colors, uv0, uv1, normals, tangents, indices);
    ASSERT_EQ(6, made->get_Count());
    const int32_t expected[] = {0, 1, 2, 2, 3, 0};
    for (int32_t i = 0; i < 6; ++i)
    {
        const Script::UIVertex want = Vertex((float)expected[i]);
        const Script::UIVertex got = made->get_Item(i);
        EXPECT_TRUE(got.position == want.position && got.normal == want.normal && got.uv0 == want.uv0 && got.uv1 == want.uv1 &&
                    Same(got.tangent, want.tangent) && got.color.r == want.color.r)
            << "vertex " << i;
    }

    struct Case
    {
        const char* name;
        std::function<void()> call;
    };
    ScriptList<int32_t>* beyond = NewList<int32_t>();
    beyond->Add(0);
    beyond->Add(4);
    ScriptList<int32_t>* negative = NewList<int32_t>();
    negative->Add(-1);
    uv1->RemoveAt(3);
    ScriptList<int32_t>* lastOfShortList = NewList<int32_t>();
    lastOfShortList->Add(3);
    const Case cases[] = {
        {"an index past every list", [&] { Script::CanvasRenderer::CreateUIVertexStream(made, positions, colors, uv0, uv1, normals, tangents, beyond); }},
        {"a negative index", [&] { Script::CanvasRenderer::CreateUIVertexStream(made, positions, colors, uv0, uv1, normals, tangents, negative); }},
        {"an index past one short list",
         [&] { Script::CanvasRenderer::CreateUIVertexStream(made, positions, colors, uv0, uv1, normals, tangents, lastOfShortList); }},
        {"a null index list", [&] { Script::CanvasRenderer::CreateUIVertexStream(made, positions, colors, uv0, uv1, normals, tangents, nullptr); }},
        {"a null component list", [&] { Script::CanvasRenderer::CreateUIVertexStream(made, positions, nullptr, uv0, uv1, normals, tangents, indices); }},
        {"a null vertex list in a split", [&] { Script::CanvasRenderer::AddUIVertexStream(nullptr, positions, colors, uv0, uv1, normals, tangents); }},
        {"a null index list in a split",
         [&] { Script::CanvasRenderer::SplitUIVertexStreams(source, positions, colors, uv0, uv1, normals, tangents, nullptr); }},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ("ArgumentException", MessageRaisedBy(c.call).substr(0, 17)) << c.name;
        EXPECT_EQ(6, made->get_Count()) << c.name;
        EXPECT_EQ(4, positions->get_Count()) << c.name;
    }
}
