// Sprites drawn on the OpenGL ES device over the machine's driver: a white
// one whose red and blue colour channels are animated to 0 through the
// binding cache comes out green; one moved by an animator's trigger.
#include "Runtime/Graphics/RenderersGLESTestFixture.h"

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorTestSupport.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"

using namespace ZuvevEngine::Animation;

namespace
{
// A size x size target seen through an orthographic projection of one unit a pixel.
class SpriteGLESTest : public RenderersGLESTest
{
protected:
    explicit SpriteGLESTest(int size) : RenderersGLESTest(size, true), m_FrameSize(size) {}

    void TearDown() override
    {
        if (Object* gameObject = Object::IDToPointer(m_GameObject))
            DestroyObjectHighLevel(gameObject);
        RenderersGLESTest::TearDown();
    }

    // A game object "Animated" with a sprite renderer of a 2 x 2 white sprite
    // of the given texels a unit, drawn with the default sprite shader.
    SpriteRenderer* MakeWhiteSprite(float pixelsPerUnit)
    {
        Matrix4x4f projection;
        const float half = (float)m_FrameSize / 2.0F;
        projection.SetOrtho(-half, half, -half, half, -10.0F, 10.0F);
        device->SetProjectionMatrix(projection);
        Texture2D* texture = Track(CreateObjectFromCode<Texture2D>());
        EXPECT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 1, 0));
        for (int i = 0; i < 4; ++i)
            texture->SetPixel(0, i % 2, i / 2, ColorRGBAf(1, 1, 1, 1));
        texture->SetFilterMode(0);
        texture->Apply(false, false);
        m_Shader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
        LoadShader(*m_Shader, ReadSourceFile("Tools/BuiltinResources/Shaders/Sprites-Default.shader"));
        m_Material = Track(Zuvev::Material::CreateMaterial(m_Shader, 0));
        m_Material->SetTexture(DadedoRoz::FastPropertyName("_MainTex"), texture);
        Sprite* sprite = Track(CreateObjectFromCode<Sprite>());
        sprite->Initialize(texture, Rectf(0, 0, 2, 2), Vector2f(0.5F, 0.5F), pixelsPerUnit, 0, kSpriteMeshTypeFullRect, Vector4f(), false, nullptr);
        sprite->AwakeFromLoad(kDefaultAwakeFromLoad);
        Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Animated", true, 0, "Transform", "SpriteRenderer", nullptr);
        m_GameObject = gameObject.GetInstanceID();
        SpriteRenderer* renderer = static_cast<SpriteRenderer*>(gameObject.QueryComponentImplementation(SpriteRenderer::GetClassIDStatic()));
        EXPECT_NE(nullptr, renderer);
        if (renderer != nullptr)
            renderer->SetSprite(sprite);
        return renderer;
    }
    // A black frame with the renderer drawn at its transform.
    void Draw(SpriteRenderer& renderer)
    {
        device->Clear(7, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
        const ChannelAssigns* channels = m_Material->SetPassSlow(0, GetSharedPassContext(), m_Shader->GetActiveSubShaderIndex());
        ASSERT_NE(nullptr, channels);
        device->SetWorldMatrix(renderer.GetComponentTransform().GetLocalToWorldMatrix());
        renderer.Render(0, *channels);
    }

    int m_FrameSize;
    int m_GameObject = 0;
    Shader* m_Shader = nullptr;
    Zuvev::Material* m_Material = nullptr;
};

class AnimatedSpriteGLESTest : public SpriteGLESTest
{
protected:
    AnimatedSpriteGLESTest() : SpriteGLESTest(32) {}
};
}

TEST_F(AnimatedSpriteGLESTest, RedAndBlueCurvesWrittenZero_TurnAWhiteSpriteGreen)
{
    // 2 texels at 1/16 texel a unit: 32 units, the whole target.
    SpriteRenderer* renderer = MakeWhiteSprite(0.0625F);
    ASSERT_NE(nullptr, renderer);
    Zuvev::GameObject& gameObject = *renderer->GetGameObjectPtr();

    GenericAnimationBindingCache* cache = GetGenericAnimationBindingCache();
    ASSERT_NE(nullptr, cache);
    BoundCurve curves[2];
    const char* const attributes[2] = {"m_Color.r", "m_Color.b"};
    for (int i = 0; i < 2; ++i)
    {
        GenericBinding binding;
        cache->CreateGenericBinding(ZuvevStr(""), SpriteRenderer::GetClassIDStatic(), PPtr<MonoScript>(), ZuvevStr(attributes[i]), false, binding);
        ASSERT_EQ(100002, cache->BindGeneric(binding, gameObject.GetComponentTransform(), curves[i])) << attributes[i];
    }
    for (const BoundCurve& curve : curves)
        EXPECT_TRUE(SetBoundCurveFloatValue(curve, 0.0F));
    BoundCurveValueAwakeGeneric(*renderer);

    Draw(*renderer);
    const std::vector<unsigned char> pixels = Pixels();
    for (int y : {4, 16, 28})
        for (int x : {4, 16, 28})
            EXPECT_EQ((std::vector<int>{0, 255, 0, 255}), At(pixels, x, y)) << x << ", " << y;
}

// A sprite whose animator goes from state "Left" to "Right" on the trigger
// "Go", drawn into a 64 x 64 target after each frame of the director's two
// passes: it covers the left quarter before and the right quarter after.
namespace
{
class AnimatorSpriteGLESTest : public SpriteGLESTest
{
protected:
    AnimatorSpriteGLESTest() : SpriteGLESTest(64) {}
};

// A clip holding the root's position at (x, 0, 0).
AnimationClip* PositionClip(float x)
{
    return AnimatorTest::MakeConstantClip({AnimatorTest::TransformCurve("", kBindPosition)}, {x, 0.0F, 0.0F});
}
}

TEST_F(AnimatorSpriteGLESTest, TheTriggerMovesTheSpriteFromTheLeftQuarterToTheRight)
{
    // 2 texels at 1/8 texel a unit: 16 units, a quarter of the target.
    SpriteRenderer* renderer = MakeWhiteSprite(0.125F);
    ASSERT_NE(nullptr, renderer);
    Zuvev::GameObject& gameObject = *renderer->GetGameObjectPtr();

    AnimationClip* left = Track(PositionClip(-24.0F));
    AnimationClip* right = Track(PositionClip(24.0F));
    const uint32_t go = Animator::StringToHash("Go");
    zevuvaz::animation::TestController description;
    description.parameters = {{go, zevuvaz::kValueTrigger}};
    description.layers = {{}};
    zevuvaz::statemachine::TestStateMachine machine;
    machine.states = {zevuvaz::statemachine::TestClipState(0, Animator::StringToHash("Left")),
                      zevuvaz::statemachine::TestClipState(1, Animator::StringToHash("Right"))};
    zevuvaz::statemachine::TestTransition toRight;
    toRight.destination = 1;
    toRight.duration = 0.0F;
    toRight.conditions = {{zevuvaz::statemachine::kConditionIf, go}};
    machine.states[0].transitions = {toRight};
    description.stateMachines = {machine};
    TestAnimatorController* controller = Track(CreateObjectFromCode<TestAnimatorController>());
    controller->Build(description, {left, right});
    Animator* animator = static_cast<Animator*>(AddComponent(gameObject, Animator::GetClassIDStatic(), nullptr, nullptr));
    ASSERT_NE(nullptr, animator);
    animator->SetRuntimeAnimatorController(controller);
    ASSERT_TRUE(animator->Prepare());

    PlayableController clock;
    uint64_t topology = 0;
    auto frameAndDraw = [&]() {
        FrameData& frame = clock.GetFrameData();
        frame.previousTime = frame.time;
        frame.time += 1.0 / 60.0;
        ++frame.frameId;
        const uint64_t now = clock.PrepareFrame(animator->GetBoundPlayable());
        if (topology != 0 && now != topology)
            animator->PostProcessTopologyChangeMultithreaded(frame, animator->GetBoundPlayable(), -1);
        topology = now;
        dynamic_array<DirectorJob> jobs(kMemTempAlloc);
        jobs.push_back(DirectorJob{&clock, animator, -1, animator->GetBoundPlayable(), 0});
        Animator::BatchedFKPass(jobs);
        Animator::BatchedIKPass(jobs);
        Draw(*renderer);
    };
    const std::vector<int> white{255, 255, 255, 255}, black{0, 0, 0, 255};
    frameAndDraw();
    std::vector<unsigned char> pixels = Pixels();
    EXPECT_EQ(white, At(pixels, 8, 32)) << "state Left";
    EXPECT_EQ(black, At(pixels, 56, 32));
    EXPECT_EQ(black, At(pixels, 32, 32));

    ASSERT_EQ(kParameterDone, animator->SetTrigger((int)go));
    frameAndDraw();
    frameAndDraw();
    pixels = Pixels();
    EXPECT_EQ(black, At(pixels, 8, 32));
    EXPECT_EQ(white, At(pixels, 56, 32)) << "state Right";
}
