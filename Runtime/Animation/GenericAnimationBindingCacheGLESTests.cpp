// A white sprite whose red and blue colour channels are animated to 0 through
// the binding cache, drawn on the OpenGL ES device over the machine's driver
// into a 32 x 32 target, comes out green.
#include "Runtime/Graphics/RenderersGLESTestFixture.h"

#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"

using namespace ZuvevEngine::Animation;

namespace
{
const int kSize = 32;


class AnimatedSpriteGLESTest : public RenderersGLESTest
{
protected:
    AnimatedSpriteGLESTest() : RenderersGLESTest(kSize, true) {}

    void TearDown() override
    {
        if (Object* gameObject = Object::IDToPointer(m_GameObject))
            DestroyObjectHighLevel(gameObject);
        RenderersGLESTest::TearDown();
    }

    int m_GameObject = 0;
};
}

TEST_F(AnimatedSpriteGLESTest, RedAndBlueCurvesWrittenZero_TurnAWhiteSpriteGreen)
{
    Matrix4x4f projection;
    projection.SetOrtho(-kSize / 2.0F, kSize / 2.0F, -kSize / 2.0F, kSize / 2.0F, -10.0F, 10.0F);
    device->SetProjectionMatrix(projection);

    Texture2D* texture = Track(CreateObjectFromCode<Texture2D>());
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 1, 0));
    for (int i = 0; i < 4; ++i)
        texture->SetPixel(0, i % 2, i / 2, ColorRGBAf(1, 1, 1, 1));
    texture->SetFilterMode(0);
    texture->Apply(false, false);
    Shader* shader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
    LoadShader(*shader, ReadSourceFile("Tools/BuiltinResources/Shaders/Sprites-Default.shader"));
    Zuvev::Material* material = Track(Zuvev::Material::CreateMaterial(shader, 0));
    material->SetTexture(DadedoRoz::FastPropertyName("_MainTex"), texture);
    // 2 texels at 1/16 texel a unit: 32 units, the whole target.
    Sprite* sprite = Track(CreateObjectFromCode<Sprite>());
    sprite->Initialize(texture, Rectf(0, 0, 2, 2), Vector2f(0.5F, 0.5F), 0.0625F, 0, kSpriteMeshTypeFullRect, Vector4f(), false, nullptr);
    sprite->AwakeFromLoad(kDefaultAwakeFromLoad);

    Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Animated", true, 0, "Transform", "SpriteRenderer", nullptr);
    m_GameObject = gameObject.GetInstanceID();
    SpriteRenderer* renderer = static_cast<SpriteRenderer*>(gameObject.QueryComponentImplementation(SpriteRenderer::GetClassIDStatic()));
    ASSERT_NE(nullptr, renderer);
    renderer->SetSprite(sprite);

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

    device->Clear(7, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
    const ChannelAssigns* channels = material->SetPassSlow(0, GetSharedPassContext(), shader->GetActiveSubShaderIndex());
    ASSERT_NE(nullptr, channels);
    device->SetWorldMatrix(Matrix4x4f());
    renderer->Render(0, *channels);
    const std::vector<unsigned char> pixels = Pixels();
    for (int y : {4, 16, 28})
        for (int x : {4, 16, 28})
            EXPECT_EQ((std::vector<int>{0, 255, 0, 255}), At(pixels, x, y)) << x << ", " << y;
}
