#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/Bindings/TextureBindingsTestClasses.h"

namespace
{
    typedef ReadOnlyScriptingObjectOfType<::Sprite> SpriteArgument;
    typedef ScriptingObjectPtr (*CreateFunction)(ReadOnlyScriptingObjectOfType<::Texture2D>, const Rectf*, const Vector2fIcall*, float, unsigned, int,
                                                 const Vector4f*);

    class SpriteBindings : public TextureSpriteBindingsTest
    {
    protected:
        void SetUp() override
        {
            TextureSpriteBindingsTest::SetUp();
            m_Create = Vu2Rid::InternalCall<CreateFunction>(
                "ZuvevEngine.Sprite::INTERNAL_CALL_Create(ZuvevEngine.Texture2D,ZuvevEngine.Rect&,ZuvevEngine.Vector2&,System.Single,System.UInt32,"
                "ZuvevEngine.SpriteMeshType,ZuvevEngine.Vector4&)");
        }
        ::Texture2D& MakeTexture(int width, int height)
        {
            ::Texture2D& texture = Make<::Texture2D>();
            EXPECT_TRUE(texture.InitTexture(width, height, kTexFormatRGBA32, 0, 1, -1, 0));
            return texture;
        }
        // The new sprite's wrapper (null when none), kept for destruction.
        ScriptingObjectPtr Create(ScriptingObjectPtr texture, const Rectf& rect, const Vector4f& border = Vector4f())
        {
            const Vector2fIcall pivot{0.5F, 0.5F};
            ScriptingObjectPtr sprite = m_Create(texture, &rect, &pivot, 32.0F, 1, kSpriteMeshTypeTight, &border);
            KeepWrapped<::Sprite>(sprite);
            return sprite;
        }

        CreateFunction m_Create = nullptr;
    };

    void ExpectVector(const Vector4f& expected, const Vector4f& actual)
    {
        EXPECT_FLOAT_EQ(expected.x, actual.x);
        EXPECT_FLOAT_EQ(expected.y, actual.y);
        EXPECT_FLOAT_EQ(expected.z, actual.z);
        EXPECT_FLOAT_EQ(expected.w, actual.w);
    }
}

TEST_F(SpriteBindings, Create_AcceptsARectangleEndingAtTheTextureEdges_AndTheSpriteReadsBack)
{
    auto getRect = Vu2Rid::InternalCall<void (*)(SpriteArgument, Rectf*)>("ZuvevEngine.Sprite::INTERNAL_get_rect(ZuvevEngine.Rect&)");
    auto pixelsPerUnit = Vu2Rid::InternalCall<float (*)(SpriteArgument)>("ZuvevEngine.Sprite::get_pixelsPerUnit()");
    auto texture = Vu2Rid::InternalCall<ScriptingObjectPtr (*)(SpriteArgument)>("ZuvevEngine.Sprite::get_texture()");
    auto border = Vu2Rid::InternalCall<void (*)(SpriteArgument, Vector4f*)>("ZuvevEngine.Sprite::INTERNAL_get_border(ZuvevEngine.Vector4&)");
    auto minSize = Vu2Rid::InternalCall<void (*)(SpriteArgument, Vector2fIcall*)>(
        "ZuvevEngine.Sprites.DataUtility::Internal_GetMinSize(ZuvevEngine.Sprite,ZuvevEngine.Vector2&)");
    ::Texture2D& source = MakeTexture(64, 32);
    ScriptingObjectPtr sprite = Create(Wrap(source), Rectf(16, 8, 48, 24), Vector4f(1, 2, 3, 4));
    ASSERT_NE(nullptr, sprite);
    ::Sprite* native = static_cast<::Sprite*>(Scripting::GetCachedPtrFromScriptingWrapper(sprite));
    EXPECT_EQ(kSpriteMeshTypeTight, native->GetMeshType());
    EXPECT_EQ(1u, native->GetExtrude());

    Rectf rect;
    getRect(sprite, &rect);
    EXPECT_EQ(Rectf(16, 8, 48, 24), rect);
    EXPECT_EQ(32.0F, pixelsPerUnit(sprite));
    EXPECT_EQ(Wrap(source), texture(sprite));
    Vector4f read;
    border(sprite, &read);
    ExpectVector(Vector4f(1, 2, 3, 4), read);
    Vector2fIcall size;
    minSize(sprite, &size);
    EXPECT_EQ(4.0F, size.x) << "left + right";
    EXPECT_EQ(6.0F, size.y) << "bottom + top";
}

TEST_F(SpriteBindings, Create_RefusesRectanglesOutsideTheTexture_EmptyOrNotFinite_WithTheRectangleInTheMessage)
{
    ::Texture2D& source = MakeTexture(64, 32);
    const float nan = std::nanf("");
    struct Case
    {
        Rectf rect;
        const char* numbers;  // null: not compared (NaN prints by the C library's rules)
    } cases[] = {
        {Rectf(1, 0, 64, 32), "(1.000000, 0.000000, 64.000000, 32.000000)"},
        {Rectf(0, 0.5F, 64, 32), "(0.000000, 0.500000, 64.000000, 32.000000)"},
        {Rectf(-1, 0, 10, 10), "(-1.000000, 0.000000, 10.000000, 10.000000)"},
        {Rectf(0, -0.25F, 10, 10), "(0.000000, -0.250000, 10.000000, 10.000000)"},
        {Rectf(0, 0, 0, 10), "(0.000000, 0.000000, 0.000000, 10.000000)"},
        {Rectf(0, 0, 10, -2), "(0.000000, 0.000000, 10.000000, -2.000000)"},
        {Rectf(nan, 0, 10, 10), nullptr},
        {Rectf(0, 0, INFINITY, 10), nullptr},
    };
    for (const Case& c : cases)
    {
        const std::string raised = Raised([&] { Create(Wrap(source), c.rect); });
        if (c.numbers != nullptr)
            EXPECT_EQ(std::string("ArgumentException: Could not create sprite ") + c.numbers + " from a 64x32 texture.", raised);
        else
        {
            EXPECT_EQ(0u, raised.find("ArgumentException: Could not create sprite (")) << raised;
            EXPECT_NE(std::string::npos, raised.find(") from a 64x32 texture.")) << raised;
        }
    }
}

TEST_F(SpriteBindings, Create_FromANullOrDestroyedTexture_GivesNull)
{
    EXPECT_EQ(nullptr, Create(nullptr, Rectf(0, 0, 1, 1)));
    ::Texture2D& source = MakeTexture(4, 4);
    ScriptingObjectPtr wrapper = Wrap(source);
    DestroySingleObject(&source);
    EXPECT_EQ(nullptr, Create(wrapper, Rectf(0, 0, 1, 1)));
}

TEST_F(SpriteBindings, TextureRect_OfATightlyPackedSprite_Raises_AndTheUVsComeFromTheTextureRectangle)
{
    auto textureRect = Vu2Rid::InternalCall<void (*)(SpriteArgument, Rectf*)>("ZuvevEngine.Sprite::INTERNAL_get_textureRect(ZuvevEngine.Rect&)");
    auto innerUV = Vu2Rid::InternalCall<void (*)(SpriteArgument, Vector4f*)>(
        "ZuvevEngine.Sprites.DataUtility::INTERNAL_CALL_GetInnerUV(ZuvevEngine.Sprite,ZuvevEngine.Vector4&)");
    auto outerUV = Vu2Rid::InternalCall<void (*)(SpriteArgument, Vector4f*)>(
        "ZuvevEngine.Sprites.DataUtility::INTERNAL_CALL_GetOuterUV(ZuvevEngine.Sprite,ZuvevEngine.Vector4&)");
    auto padding = Vu2Rid::InternalCall<void (*)(SpriteArgument, Vector4f*)>(
        "ZuvevEngine.Sprites.DataUtility::INTERNAL_CALL_GetPadding(ZuvevEngine.Sprite,ZuvevEngine.Vector4&)");
    // Power-of-two edges: the UVs are fractions of the texture's device size.
    ::Texture2D& source = MakeTexture(128, 64);
    ScriptingObjectPtr sprite = Create(Wrap(source), Rectf(16, 0, 64, 64), Vector4f(8, 16, 24, 32));
    ::Sprite& native = *static_cast<::Sprite*>(Scripting::GetCachedPtrFromScriptingWrapper(sprite));

    Rectf rect;
    textureRect(sprite, &rect);
    EXPECT_EQ(Rectf(16, 0, 64, 64), rect);
    Vector4f uv;
    outerUV(sprite, &uv);
    ExpectVector(Vector4f(0.125F, 0.0F, 0.625F, 1.0F), uv);
    innerUV(sprite, &uv);
    ExpectVector(Vector4f(0.1875F, 0.25F, 0.4375F, 0.5F), uv);
    padding(sprite, &uv);
    ExpectVector(Vector4f(0, 0, 0, 0), uv);

    native.SetPacking(Rectf(0, 0, 40, 50), true, true);
    textureRect(sprite, &rect);
    EXPECT_EQ(Rectf(0, 0, 40, 50), rect) << "rectangle-packed";
    native.SetPacking(Rectf(0, 0, 40, 50), true, false);
    EXPECT_EQ("ZuvevException: Sprite is not rectangle-packed. TextureRect is invalid.", Raised([&] { textureRect(sprite, &rect); }));
}
