#include "UIFramework/Controls/Selectable.h"

#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Animation/Director/TestController.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/GameManagers/SettingsTestSupport.h"
#include "Runtime/Serialize/ScopedLocalIDTable.h"
#include "UIFramework/EventSystem/EventSystem.h"
#include "UIFramework/Graphics/GraphicsTestSupport.h"
#include "UIFramework/Utility/SetPropertyUtility.h"

namespace GraphicsTests
{
    namespace CT = ZuvevEngine::UI;
    namespace ES = ZuvevEngine::EventSystems;
    using ZuvevEngine::Color;
    using ZuvevEngine::GameObject;
    using ZuvevEngine::Vector3;
    using State = CT::Selectable::SelectionState;

    class SelectableTests : public GraphicsTest
    {
    protected:
        void SetUp() override
        {
            GraphicsTest::SetUp();
            m_Canvas = MakeCanvas()->get_gameObject();
        }

        // A selectable on a test graphic at (x, y), 100 x 100.
        CT::Selectable* MakeSelectable(const char* name, float x = 0.0F, float y = 0.0F, GameObject* parent = nullptr)
        {
            TestGraphic* graphic = MakeGraphic(name, parent != nullptr ? parent : m_Canvas, x, y);
            return graphic->get_gameObject()->AddComponent<CT::Selectable>();
        }
        static Color Tint(CT::Selectable* s) { return s->get_targetGraphic()->get_canvasRenderer()->GetColor(); }
        static void ExpectColor(const Color& expected, const Color& actual, const char* what)
        {
            EXPECT_NEAR(expected.r, actual.r, 1e-4F) << what;
            EXPECT_NEAR(expected.g, actual.g, 1e-4F) << what;
            EXPECT_NEAR(expected.b, actual.b, 1e-4F) << what;
            EXPECT_NEAR(expected.a, actual.a, 1e-4F) << what;
        }
        ES::PointerEventData* Pointer(GameObject* press = nullptr)
        {
            ES::PointerEventData* data = Vu2Rid::New<ES::PointerEventData>(nullptr);
            data->set_pointerPress(press);
            return data;
        }
        static UI::CanvasGroup& NativeGroup(ZuvevEngine::CanvasGroup* group)
        {
            return *static_cast<UI::CanvasGroup*>(::Object::IDToPointer(group->GetInstanceID()));
        }
        ZuvevEngine::CanvasGroup* Group(GameObject* on, bool interactable, bool ignoreParents)
        {
            ZuvevEngine::CanvasGroup* group = on->AddComponent<ZuvevEngine::CanvasGroup>();
            NativeGroup(group).m_Interactable = interactable;
            NativeGroup(group).m_IgnoreParentGroups = ignoreParents;
            return group;
        }

        GameObject* m_Canvas = nullptr;
    };

    TEST_F(SelectableTests, ColourTint_FadesInUnscaledTime_DisableSnapsToWhite_NonInteractableShowsDisabled_OutOfRangeIsBlack)
    {
        CT::Selectable* s = MakeSelectable("Button");
        CT::ColorBlock colors = s->get_colors();
        colors.set_normalColor(Color(0.25F, 0.25F, 0.25F, 0.5F));
        colors.set_highlightedColor(Color(0.5F, 0.25F, 0.0F, 0.5F));
        colors.set_colorMultiplier(2.0F);
        colors.set_fadeDuration(0.1F);
        s->set_colors(colors);
        for (int i = 0; i < 8; ++i)
            UIFrame();
        ExpectColor(Color(0.5F, 0.5F, 0.5F, 1.0F), Tint(s), "normal, twice");

        GetTimeManager().SetTimeScale(0.0F);
        s->OnPointerEnter(Pointer());
        EXPECT_EQ(State::Highlighted, s->get_currentSelectionState());
        // The first step runs at once with the last frame's 0.02 s, then one a frame.
        UIFrame();
        UIFrame();
        ExpectColor(Color(0.8F, 0.5F, 0.2F, 1.0F), Tint(s), "60% of the fade");
        UIFrame();
        UIFrame();
        ExpectColor(Color(1.0F, 0.5F, 0.0F, 1.0F), Tint(s), "twice the highlighted colour");
        GetTimeManager().SetTimeScale(1.0F);

        s->set_enabled(false);
        ExpectColor(Color(1.0F, 1.0F, 1.0F, 1.0F), Tint(s), "disabled component");
        EXPECT_FALSE(s->get_isPointerInside());

        s->set_enabled(true);
        s->set_interactable(false);
        for (int i = 0; i < 8; ++i)
            UIFrame();
        CT::ColorBlock defaults = CT::ColorBlock::get_defaultColorBlock();
        ExpectColor(defaults.get_disabledColor() * 2.0F, Tint(s), "not interactable");

        s->DoStateTransition(static_cast<State>(7), true);
        ExpectColor(Color(0.0F, 0.0F, 0.0F, 2.0F), Tint(s), "out of range: black, times the multiplier");
    }

    // A selectable's navigation (mode and neighbours), tints and sprite swaps
    // are stored: written by the data writer, they read back through the
    // streamed reader (the stored tree is the script's own) and through the
    // type-tree reader.
    TEST_F(SelectableTests, NavigationColorsAndSpriteState_RoundTripThroughBothReaders)
    {
        CT::Selectable* written = MakeSelectable("Written");
        CT::Selectable* neighbour = MakeSelectable("Neighbour", 200.0F);
        ZuvevEngine::Texture2D* texture = Vu2Rid::New<ZuvevEngine::Texture2D>(4, 4);
        ZuvevEngine::Sprite* sprite = ZuvevEngine::Sprite::Create(texture, ZuvevEngine::Rect(0.0F, 0.0F, 4.0F, 4.0F), ZuvevEngine::Vector2(0.5F, 0.5F));
        CT::Navigation navigation = written->get_navigation();
        navigation.set_mode(CT::Navigation::Mode::Explicit);
        navigation.set_selectOnUp(neighbour);
        written->set_navigation(navigation);
        CT::ColorBlock colors = written->get_colors();
        colors.set_normalColor(Color(0.25F, 0.5F, 0.75F, 1.0F));
        colors.set_pressedColor(Color(0.0F, 1.0F, 0.0F, 0.5F));
        colors.set_colorMultiplier(2.0F);
        colors.set_fadeDuration(0.25F);
        written->set_colors(colors);
        CT::SpriteState sprites = written->get_spriteState();
        sprites.set_pressedSprite(sprite);
        written->set_spriteState(sprites);

        auto native = [](ZuvevEngine::Object* object) { return ::Object::IDToPointer(object->GetInstanceID()); };
        ::MonoBehaviour& behaviour = *static_cast<::MonoBehaviour*>(native(written));
        MonoScript* script = behaviour.GetScript();
        ASSERT_NE(nullptr, script);
        SerializedFileWriter writer(15);
        writer.AddObject(behaviour, 1);
        writer.AddObject(*script, 2);
        writer.AddObject(*native(neighbour), 3);
        writer.AddObject(*native(sprite), 4);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
        SerializedFilePtr file;
        ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
        ScopedLocalIDTable table(std::map<int64_t, int>{
            {2, script->GetInstanceID()}, {3, neighbour->GetInstanceID()}, {4, sprite->GetInstanceID()}});

        ::MonoBehaviour* streamed = static_cast<::MonoBehaviour*>(::Object::Produce(114, 0, kMemBaseObject, kCreateObjectDefault));
        bool changed = true;
        file->ReadObject(1, kCreateObjectDefault, false, nullptr, &changed, *streamed);
        EXPECT_FALSE(changed) << "the streamed reader";

        ::MonoBehaviour* safe = static_cast<::MonoBehaviour*>(::Object::Produce(114, 0, kMemBaseObject, kCreateObjectDefault));
        safe->SetScript(PPtr<MonoScript>(script));
        ReadThroughStoredTypeTree(bytes, *file, 1, *safe);

        for (::MonoBehaviour* read : {streamed, safe})
        {
            SCOPED_TRACE(read == streamed ? "streamed" : "type tree");
            auto* selectable = static_cast<CT::Selectable*>(read->GetInstance());
            ASSERT_NE(nullptr, selectable);
            EXPECT_EQ(CT::Navigation::Mode::Explicit, selectable->m_Navigation.m_Mode);
            EXPECT_EQ(neighbour, selectable->m_Navigation.get_selectOnUp());
            EXPECT_EQ(nullptr, selectable->m_Navigation.get_selectOnDown());
            ExpectColor(Color(0.25F, 0.5F, 0.75F, 1.0F), selectable->m_Colors.m_NormalColor, "normal");
            ExpectColor(Color(0.0F, 1.0F, 0.0F, 0.5F), selectable->m_Colors.m_PressedColor, "pressed");
            EXPECT_FLOAT_EQ(2.0F, selectable->m_Colors.m_ColorMultiplier);
            EXPECT_FLOAT_EQ(0.25F, selectable->m_Colors.m_FadeDuration);
            EXPECT_EQ(sprite, selectable->m_SpriteState.get_pressedSprite());
            EXPECT_EQ(nullptr, selectable->m_SpriteState.get_disabledSprite());
        }
        DestroySingleObject(streamed);
        DestroySingleObject(safe);
    }

    TEST_F(SelectableTests, ColorBlockDefaults_AndSetIfChangedByValue)
    {
        CT::ColorBlock defaults = CT::ColorBlock::get_defaultColorBlock();
        EXPECT_NEAR(128.0F / 255.0F, defaults.get_disabledColor().a, 1e-6F);
        EXPECT_NEAR(245.0F / 255.0F, defaults.get_highlightedColor().r, 1e-6F);
        EXPECT_FLOAT_EQ(1.0F, defaults.get_colorMultiplier());
        EXPECT_FLOAT_EQ(0.1F, defaults.get_fadeDuration());

        CT::ColorBlock copy = defaults;
        EXPECT_FALSE(CT::SetPropertyUtility::SetStruct(copy, defaults));
        CT::ColorBlock changed = defaults;
        changed.set_fadeDuration(0.2F);
        EXPECT_TRUE(CT::SetPropertyUtility::SetStruct(copy, changed));

        CT::AnimationTriggers* triggers = Vu2Rid::New<CT::AnimationTriggers>();
        EXPECT_EQ(u"Normal", triggers->get_normalTrigger()->View());
        EXPECT_EQ(u"Highlighted", triggers->get_highlightedTrigger()->View());
        EXPECT_EQ(u"Pressed", triggers->get_pressedTrigger()->View());
        EXPECT_EQ(u"Disabled", triggers->get_disabledTrigger()->View());
    }

    TEST_F(SelectableTests, CanvasGroups_TheWalkStopsAtAForbiddingGroupOrOneIgnoringItsParents)
    {
        struct Case
        {
            const char* what;
            bool topInteractable;
            bool middleIgnoresParents;
            bool ownGroup;   // interactable false, ignores parents
            bool expected;
        };
        const Case cases[] = {
            {"forbidding group two levels up", false, false, false, false},
            {"a group between ignores its parents", false, true, false, true},
            {"own group ignores parents and forbids", true, false, true, false},
            {"no forbidding group", true, false, false, true},
        };
        for (const Case& c : cases)
        {
            GameObject* top = Make("Top", m_Canvas);
            Group(top, c.topInteractable, false);
            GameObject* middle = Make("Middle", top);
            Group(middle, true, c.middleIgnoresParents);
            // Made below the groups: it hears of no group change and looks itself.
            CT::Selectable* s = MakeSelectable("Control", 0.0F, 0.0F, middle);
            if (c.ownGroup)
            {
                Group(s->get_gameObject(), false, true);
                s->OnCanvasGroupChanged();
            }
            EXPECT_EQ(c.expected, s->IsInteractable()) << c.what;
            ZuvevEngine::Object::DestroyImmediate(top, false);
        }
    }

    TEST_F(SelectableTests, AControlMovedBelowAForbiddingGroup_IsDisabledAtOnce)
    {
        GameObject* locked = Make("Locked", m_Canvas);
        Group(locked, false, false);
        GameObject* child = Make("Child", locked);
        CT::Selectable* s = MakeSelectable("Control");
        ASSERT_TRUE(s->IsInteractable());
        s->get_transform()->SetParent(child->get_transform(), false);
        EXPECT_FALSE(s->IsInteractable());
        s->get_transform()->SetParent(m_Canvas->get_transform(), false);
        EXPECT_TRUE(s->IsInteractable());
    }

    TEST_F(SelectableTests, DirectionalSearch_ScoresAlignmentOverDistance_TiesKeepTheFirstEnabled_NeverPerpendicularOrBehind)
    {
        CT::Selectable* origin = MakeSelectable("Origin", 0.0F, 0.0F);
        CT::Selectable* right1 = MakeSelectable("Right1", 200.0F, 100.0F);
        CT::Selectable* right2 = MakeSelectable("Right2", 200.0F, -100.0F);
        CT::Selectable* far = MakeSelectable("Far", 600.0F, 0.0F);
        CT::Selectable* exactlyAbove = MakeSelectable("Above", -50.0F, 300.0F);
        UIFrame();
        // Right1 and Right2 score the same; Right1 was enabled first.
        EXPECT_EQ(right1, origin->FindSelectableOnRight());
        right1->set_enabled(false);
        EXPECT_EQ(right2, origin->FindSelectableOnRight());
        right2->set_interactable(false);
        EXPECT_EQ(far, origin->FindSelectableOnRight());
        // Above's centre (0, 350) is straight over the left edge's point
        // (0, 50): exactly perpendicular to the left, so never found there.
        EXPECT_EQ(exactlyAbove, origin->FindSelectableOnUp());
        EXPECT_EQ(nullptr, origin->FindSelectableOnLeft());
        EXPECT_EQ(nullptr, origin->FindSelectableOnDown()) << "all others are behind or not interactable";
        EXPECT_EQ(nullptr, origin->FindSelectable(Vector3(0.0F, 0.0F, 0.0F)));

        CT::Navigation none = CT::Navigation::get_defaultNavigation();
        none.set_mode(CT::Navigation::Mode::None);
        far->set_navigation(none);
        EXPECT_EQ(nullptr, origin->FindSelectableOnRight()) << "mode none is never found";

        CT::Navigation horizontal = CT::Navigation::get_defaultNavigation();
        horizontal.set_mode(CT::Navigation::Mode::Horizontal);
        origin->set_navigation(horizontal);
        EXPECT_EQ(nullptr, origin->FindSelectableOnUp()) << "horizontal mode does not search up";
    }

    TEST_F(SelectableTests, ExplicitNeighbours_AreReturnedAsStored_AndMoveOnlyToALiveOne)
    {
        Make("EventSystem")->AddComponent<ES::EventSystem>();
        UIFrame();
        CT::Selectable* origin = MakeSelectable("Origin");
        CT::Selectable* neighbour = MakeSelectable("Neighbour", -300.0F, 0.0F);
        neighbour->set_interactable(false);
        CT::Navigation nav = CT::Navigation::get_defaultNavigation();
        nav.set_mode(CT::Navigation::Mode::Explicit);
        nav.set_selectOnUp(neighbour);
        origin->set_navigation(nav);
        EXPECT_EQ(neighbour, origin->FindSelectableOnUp());
        EXPECT_EQ(nullptr, origin->FindSelectableOnLeft());

        ES::AxisEventData* move = Vu2Rid::New<ES::AxisEventData>(ES::EventSystem::get_current());
        move->set_moveDir(ES::MoveDirection::Up);
        origin->OnMove(move);
        EXPECT_EQ(neighbour->get_gameObject(), move->get_selectedObject());

        ES::AxisEventData* again = Vu2Rid::New<ES::AxisEventData>(ES::EventSystem::get_current());
        again->set_moveDir(ES::MoveDirection::Up);
        ES::EventSystem::get_current()->SetSelectedGameObject(origin->get_gameObject());
        ZuvevEngine::Object::DestroyImmediate(neighbour->get_gameObject(), false);
        origin->OnMove(again);
        EXPECT_EQ(origin->get_gameObject(), again->get_selectedObject()) << "a destroyed neighbour is null: no move";
    }

    TEST_F(SelectableTests, PointerStates_PressDragOffRelease_AndModeNoneTakesNoSelection)
    {
        GameObject* systemObject = Make("EventSystem");
        ES::EventSystem* system = systemObject->AddComponent<ES::EventSystem>();
        UIFrame();
        ASSERT_EQ(system, ES::EventSystem::get_current());

        CT::Selectable* s = MakeSelectable("Button");
        GameObject* go = s->get_gameObject();
        ES::PointerEventData* data = Pointer(go);
        s->OnPointerEnter(data);
        s->OnPointerDown(data);
        EXPECT_EQ(State::Pressed, s->get_currentSelectionState());
        EXPECT_EQ(go, system->get_currentSelectedGameObject()) << "a press selects at once";
        s->OnPointerExit(data);
        EXPECT_EQ(State::Highlighted, s->get_currentSelectionState()) << "dragged off, still down";
        system->SetSelectedGameObject(nullptr);
        s->OnPointerUp(data);
        EXPECT_EQ(State::Normal, s->get_currentSelectionState()) << "released outside, not selected";

        ES::PointerEventData* right = Pointer(go);
        right->set_button(ES::InputButton::Right);
        s->OnPointerDown(right);
        EXPECT_FALSE(s->get_isPointerDown()) << "only the left button presses";

        CT::Selectable* none = MakeSelectable("None", 300.0F, 0.0F);
        CT::Navigation nav = CT::Navigation::get_defaultNavigation();
        nav.set_mode(CT::Navigation::Mode::None);
        none->set_navigation(nav);
        ES::PointerEventData* press = Pointer(none->get_gameObject());
        none->OnPointerEnter(press);
        none->OnPointerDown(press);
        EXPECT_EQ(nullptr, system->get_currentSelectedGameObject());
        EXPECT_EQ(State::Pressed, none->get_currentSelectionState());
        none->OnPointerUp(press);
        EXPECT_EQ(State::Highlighted, none->get_currentSelectionState());

        // A non-pointer event highlights when selected or inside.
        none->OnPointerExit(press);
        none->OnSelect(Vu2Rid::New<ES::BaseEventData>(system));
        EXPECT_EQ(State::Highlighted, none->get_currentSelectionState());
    }

    // A controller of the four default triggers: from any state each trigger
    // goes at once to its state, whose clip holds the button's scale.
    TestAnimatorController* MakeTransitionController(std::vector<AnimationClip*>& clips)
    {
        const char* const triggers[] = {"Normal", "Highlighted", "Pressed", "Disabled"};
        const float scales[] = {1.0F, 1.1F, 0.9F, 0.5F};
        zevuvaz::animation::TestController description;
        zevuvaz::statemachine::TestStateMachine machine;
        for (int i = 0; i < 4; ++i)
        {
            const uint32_t id = ::Animator::StringToHash(triggers[i]);
            description.parameters.push_back({id, zevuvaz::kValueTrigger});
            machine.states.push_back(zevuvaz::statemachine::TestClipState(i, 100 + (uint32_t)i));
            zevuvaz::statemachine::TestTransition go;
            go.destination = (uint32_t)i;
            go.duration = 0.0F;
            go.conditions = {{zevuvaz::statemachine::kConditionIf, id}};
            machine.anyState.push_back(go);
            ZuvevEngine::Animation::GenericBinding scale;
            scale.classID = 4;
            scale.attribute = ZuvevEngine::Animation::kBindScale;
            AnimationClip* clip = static_cast<AnimationClip*>(::Object::Produce(AnimationClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            ::Object::AllocateAndAssignInstanceID(clip);
            zevuvaz::memory::ChainedAllocator& arena = clip->GetBlobAllocator();
            zevuvaz::animation::ClipMuscleConstant* record = zevuvaz::animation::CreateClipMuscleConstant(arena);
            zevuvaz::animation::Clip* runtime = arena.Construct<zevuvaz::animation::Clip>(8);
            float* values = arena.ConstructArray<float>(3, 4);
            values[0] = values[1] = values[2] = scales[i];
            runtime->m_ConstantClip.curveCount = 3;
            runtime->m_ConstantClip.data.Set(values);
            record->m_Clip.Set(runtime);
            record->m_StopTime = 1.0F;
            clip->m_MuscleClip = record;
            clip->m_MuscleClipSize = 4096;
            clip->m_ClipBindingConstant.genericBindings.push_back(scale);
            clips.push_back(clip);
        }
        description.layers = {{}};
        description.stateMachines = {machine};
        TestAnimatorController* controller = CreateObjectFromCode<TestAnimatorController>();
        controller->Build(description, clips);
        return controller;
    }

    // One frame of the animator's two director passes.
    // hash: the graph's topology at the last prepare, 0 before the first (the binding's).
    void AnimatorFrame(::Animator& animator, PlayableController& clock, uint64_t& hash)
    {
        FrameData& frame = clock.GetFrameData();
        frame.previousTime = frame.time;
        frame.time += 1.0 / 60.0;
        ++frame.frameId;
        const uint64_t now = clock.PrepareFrame(animator.GetBoundPlayable());
        if (hash != 0 && now != hash)
            animator.PostProcessTopologyChangeMultithreaded(frame, animator.GetBoundPlayable(), -1);
        hash = now;
        dynamic_array<DirectorJob> jobs(kMemTempAlloc);
        jobs.push_back(DirectorJob{&clock, &animator, -1, animator.GetBoundPlayable(), 0});
        ::Animator::BatchedFKPass(jobs);
        ::Animator::BatchedIKPass(jobs);
    }

    TEST_F(SelectableTests, AnimationTransition_APressResetsTheFourTriggersAndSetsPressed_AndTheAnimatorScalesTheButton)
    {
        GameObject* systemObject = Make("EventSystem");
        ES::EventSystem* system = systemObject->AddComponent<ES::EventSystem>();
        UIFrame();
        ASSERT_EQ(system, ES::EventSystem::get_current());
        CT::Selectable* s = MakeSelectable("Button");
        s->set_transition(CT::Selectable::Transition::Animation);
        s->DoStateTransition(State::Pressed, false);   // no animator: nothing

        ZuvevEngine::Animator* animator = s->get_gameObject()->AddComponent<ZuvevEngine::Animator>();
        ASSERT_NE(nullptr, animator);
        ::Animator& native = *static_cast<::Animator*>(::Object::IDToPointer(animator->GetInstanceID()));
        s->DoStateTransition(State::Pressed, false);   // no controller: nothing
        std::vector<AnimationClip*> clips;
        TestAnimatorController* controller = MakeTransitionController(clips);
        native.SetRuntimeAnimatorController(controller);
        ASSERT_TRUE(native.Prepare());
        AnimatorControllerPlayable& playable = *native.GetControllerPlayable();
        for (const char* trigger : {"Normal", "Highlighted", "Disabled"})
            ASSERT_EQ(kParameterDone, playable.SetTrigger(::Animator::StringToHash(trigger)));

        GameObject* go = s->get_gameObject();
        ES::PointerEventData* data = Pointer(go);
        s->OnPointerEnter(data);
        s->OnPointerDown(data);
        ASSERT_EQ(State::Pressed, s->get_currentSelectionState());
        for (const char* trigger : {"Normal", "Highlighted", "Pressed", "Disabled"})
        {
            bool set = false;
            ASSERT_EQ(kParameterDone, playable.GetBool(::Animator::StringToHash(trigger), set));
            EXPECT_EQ(std::string(trigger) == "Pressed", set) << trigger;
        }
        PlayableController clock;
        uint64_t hash = 0;
        for (int frame = 0; frame < 3; ++frame)
            AnimatorFrame(native, clock, hash);
        AnimatorStateInfo info;
        ASSERT_TRUE(native.GetAnimatorStateInfo(0, kCurrentState, info));
        EXPECT_EQ(102, info.fullPathHash);
        const Vector3 scale = go->get_transform()->get_localScale();
        EXPECT_NEAR(0.9F, scale.x, 1e-5F);
        EXPECT_NEAR(0.9F, scale.z, 1e-5F);

        animator->set_enabled(false);
        s->DoStateTransition(State::Normal, false);
        bool normal = true;
        playable.GetBool(::Animator::StringToHash("Normal"), normal);
        EXPECT_FALSE(normal) << "a disabled animator gets no triggers";
        DestroyObjectHighLevel(::Object::IDToPointer(go->GetInstanceID()), true);
        DestroyObjectHighLevel(controller, true);
        for (AnimationClip* clip : clips)
            DestroyObjectHighLevel(clip, true);
    }

    TEST_F(SelectableTests, SteadyEvaluations_GroupWalks_AndSearches_AllocateNoManagedMemory)
    {
        GameObject* grouped = Make("Grouped", m_Canvas);
        Place(grouped->AddComponent<ZuvevEngine::RectTransform>(), 0.0F, 0.0F, 640.0F, 1136.0F);
        Group(grouped, true, false);
        CT::Selectable* s = MakeSelectable("Held", 0.0F, 0.0F, grouped);
        MakeSelectable("Neighbour", 300.0F, 0.0F);
        ES::PointerEventData* data = Pointer(s->get_gameObject());
        s->OnPointerEnter(data);
        for (int i = 0; i < 10; ++i)
            UIFrame();
        uint64_t before = vu2rid_gc_allocation_count();
        for (int i = 0; i < 5; ++i)
        {
            s->OnPointerEnter(data);
            s->OnCanvasGroupChanged();
            EXPECT_NE(nullptr, s->FindSelectableOnRight());
            UIFrame();
        }
        EXPECT_EQ(before, vu2rid_gc_allocation_count());
        EXPECT_EQ(State::Highlighted, s->get_currentSelectionState());
    }
}
