#include "Runtime/Animation/GenericAnimationBindingCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/zevuvaz/CRCKey.h"

using namespace ZuvevEngine::Animation;

namespace
{
// A handler that records what it is asked and answers as told.
class RecordingAnimationBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve&) const override { return 0.0F; }
    void SetFloatValue(const BoundCurve&, float value) const override { written.push_back(value); }
    void SetPPtrValue(const BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const ZuvevStr& attribute, bool, GenericBinding& output) const override
    {
        calls.push_back("GenerateBinding " + std::string(attribute.c_str()));
        if (attribute != accepted.c_str())
            return false;
        output.attribute = 77;
        return true;
    }
    int BindValue(Object& target, const GenericBinding& binding, BoundCurve& bound) const override
    {
        calls.push_back("BindValue");
        preparedType = bound.bindType;
        preparedHandler = bound.customBinding;
        preparedTarget = bound.targetObject;
        EXPECT_EQ(&target, bound.targetObject);
        EXPECT_EQ(77u, binding.attribute);
        bound.customBindingValue = 5;
        return answer;
    }

    std::string accepted = "m_Tint";
    int answer = 100002;
    mutable std::vector<std::string> calls;
    mutable std::vector<float> written;
    mutable uint32_t preparedType = 0;
    mutable IAnimationBinding* preparedHandler = nullptr;
    mutable Object* preparedTarget = nullptr;
};

// A native record with one field of each kind the field tables look at.
struct AnimatedFields
{
    float speed = 1.0F;
    bool visible = true;
    uint8_t plainByte = 0;
    uint8_t flagByte = 0;
    float frozen = 0.0F;
    ColorRGBAf tint = ColorRGBAf(1, 1, 1, 1);
    DECLARE_SERIALIZE(AnimatedFields)
};
template<class TF>
void AnimatedFields::Transfer(TF& transfer)
{
    transfer.Transfer(speed, "m_Speed");
    transfer.Transfer(visible, "m_Visible");
    transfer.Transfer(plainByte, "m_PlainByte");
    transfer.Transfer(flagByte, "m_FlagByte", kTreatIntegerValueAsBoolean);
    transfer.Transfer(frozen, "m_Frozen", kDontAnimate);
    transfer.Transfer(tint, "m_Tint");
}

class BindingCacheTest : public SceneTest::SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // Each test starts from a fresh cache with only its own handlers.
        CleanupGenericAnimationBindingCache();
        InitializeGenericAnimationBindingCache();
        cache = GetGenericAnimationBindingCache();
        ASSERT_NE(nullptr, cache);
    }
    void TearDown() override
    {
        CleanupGenericAnimationBindingCache();
        InitializeGenericAnimationBindingCache();
        SceneFixture::TearDown();
    }
    GenericBinding Binding(const char* path, int classID, const char* attribute, bool isPPtrCurve = false)
    {
        GenericBinding binding;
        cache->CreateGenericBinding(ZuvevStr(path), classID, PPtr<MonoScript>(), ZuvevStr(attribute), isPPtrCurve, binding);
        return binding;
    }

    GenericAnimationBindingCache* cache = nullptr;
};
}

TEST_F(BindingCacheTest, CreateGenericBinding_HashesNamesFindsMusclesAndAsksHandlersOfBaseClasses)
{
    EXPECT_EQ(0u, Binding("", 4, "m_LocalPosition").path);
    EXPECT_EQ(zevuvaz::crc32("Body/Arm"), Binding("Body/Arm", 4, "x").path);
    // The attribute of a nested field, built on the running register.
    uint32_t crc = CRCFeed(CRCBegin(), "m_Color", 7);
    crc = CRCFeed(crc, ".", 1);
    crc = CRCFeed(crc, "r", 1);
    EXPECT_EQ(CRCDone(crc), Binding("", 212, "m_Color.r").attribute);
    EXPECT_EQ(zevuvaz::crc32("m_Color.r"), CRCDone(crc));

    const GenericBinding muscle = Binding("", 95, "LeftHand.Thumb.Spread");
    EXPECT_EQ(8, muscle.customType);
    EXPECT_EQ(95u, muscle.attribute);
    EXPECT_TRUE(IsMuscleBinding(muscle));
    const GenericBinding reference = Binding("", 95, "LeftHand.Thumb.Spread", true);
    EXPECT_EQ(0, reference.customType);
    EXPECT_EQ(zevuvaz::crc32("LeftHand.Thumb.Spread"), reference.attribute);

    RecordingAnimationBinding handler;
    cache->RegisterIAnimationBinding(25, 21, &handler);
    const GenericBinding derived = Binding("", 212, "m_Tint");
    EXPECT_EQ(21, derived.customType);
    EXPECT_EQ(77u, derived.attribute);
    EXPECT_EQ(0, Binding("", 212, "m_Other").customType);
    EXPECT_EQ(0, Binding("", 4, "m_Tint").customType) << "a transform is no renderer";
    EXPECT_EQ((std::vector<std::string>{"GenerateBinding m_Tint", "GenerateBinding m_Other"}), handler.calls);

    EXPECT_EQ(3, GetCurveCountForBindingType(kBindPosition));
    EXPECT_EQ(4, GetCurveCountForBindingType(kBindRotation));
    EXPECT_EQ(3, GetCurveCountForBindingType(kBindEulerAngles));
    EXPECT_EQ(1, GetCurveCountForBindingType(kBindActiveState));
}

TEST(BindingCacheFields, FieldTable_HoldsFloatsBoolsFlaggedBytesAndColourChannelsSortedByHash)
{
    AnimatedFields fields;
    TypeTree tree;
    GenerateTypeTreeOf(fields, tree);
    CachedComponentBindings* table = GenerateComponentBindings(tree, 1000);
    ASSERT_NE(nullptr, table);
    struct Expected
    {
        const char* name;
        const void* field;
        int type;
    };
    const Expected expected[] = {{"m_Speed", &fields.speed, 5},       {"m_Visible", &fields.visible, 6}, {"m_FlagByte", &fields.flagByte, 6},
                                 {"m_Tint.r", &fields.tint.r, 5},     {"m_Tint.g", &fields.tint.g, 5},   {"m_Tint.b", &fields.tint.b, 5},
                                 {"m_Tint.a", &fields.tint.a, 5}};
    ASSERT_EQ(7u, table->count);
    for (uint32_t i = 1; i < table->count; ++i)
        EXPECT_LT(table->bindings[i - 1].attribute, table->bindings[i].attribute);
    for (const Expected& e : expected)
    {
        const uint32_t hash = zevuvaz::crc32(e.name);
        const CachedBinding* found = nullptr;
        for (uint32_t i = 0; i < table->count; ++i)
            if (table->bindings[i].attribute == hash)
                found = &table->bindings[i];
        ASSERT_NE(nullptr, found) << e.name;
        EXPECT_EQ((uint32_t)(static_cast<const char*>(e.field) - reinterpret_cast<const char*>(&fields)), found->offset) << e.name;
        EXPECT_EQ(e.type, found->bindType) << e.name;
        EXPECT_EQ(-1, found->classID);
    }
    DestroyComponentBindings(table);
}

TEST_F(BindingCacheTest, BindGeneric_ResolvesEachKindOfTarget)
{
    Zuvev::GameObject& root = NewGameObject("Root");
    Zuvev::GameObject& child = NewGameObject("Child", &root.GetComponentTransform());
    SpriteRenderer& sprite = Add<SpriteRenderer>(child, SpriteRenderer::GetClassIDStatic());
    Transform& childTransform = child.GetComponentTransform();

    struct Case
    {
        const char* what;
        const char* path;
        int classID;
        const char* attribute;
        bool isPPtrCurve;
        bool onChild;
        int expected;
        uint32_t bindType;
        const void* target;
        const Object* targetObject;
    };
    const Case cases[] = {
        {"active state of the root", "", 1, "m_IsActive", false, false, -1, 0xFFu, nullptr, nullptr},
        {"active state below the root", "Child", 1, "m_IsActive", false, true, 100001, 7, nullptr, &child},
        {"an animator value", "", 95, "Speed", false, false, 100002, 0xFFu, nullptr, nullptr},
        {"a colour channel", "Child", 212, "m_Color.g", false, true, 100002, 5, &sprite.GetColor().g, &sprite},
        {"an unknown attribute", "Child", 212, "m_Nothing", false, true, -1, 0, nullptr, nullptr},
        {"a reference curve on a float field", "Child", 212, "m_Color.g", true, true, -1, 0, nullptr, nullptr},
        {"a class the object lacks", "Child", 23, "m_Color.g", false, true, -1, 0xFFu, nullptr, nullptr},
        {"a class past the table", "Child", 400, "m_Color.g", false, true, -1, 0xFFu, nullptr, nullptr},
        {"a script without a behaviour", "Child", 114, "m_Speed", false, true, -1, 0, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const GenericBinding binding = Binding(c.path, c.classID, c.attribute, c.isPPtrCurve);
        BoundCurve bound;
        bound.bindType = 0xFF;  // what "unchanged" looks like
        Transform& transform = c.onChild ? childTransform : root.GetComponentTransform();
        EXPECT_EQ(c.expected, cache->BindGeneric(binding, transform, bound));
        EXPECT_EQ(c.bindType, bound.bindType);
        if (c.bindType != 0xFFu)
        {
            EXPECT_EQ(c.target, bound.targetPtr);
            EXPECT_EQ(c.targetObject, bound.targetObject);
        }
    }
    BoundCurve reference;
    EXPECT_EQ(-1, cache->BindPPtrGeneric(Binding("Child", 212, "m_Color.g", true), childTransform, reference));
}

TEST_F(BindingCacheTest, SetBoundCurveFloatValue_WritesFieldsBoolsAndActiveStates)
{
    struct
    {
        float value = 0.0F;
        uint8_t flag = 0;
    } fields;
    BoundCurve boolCurve;
    boolCurve.bindType = kBindBoolField;
    boolCurve.targetPtr = &fields.flag;
    struct Case
    {
        float value;
        uint8_t stored;
        bool changed;
    };
    const Case cases[] = {{0.0005F, 0, false}, {-0.002F, 1, true}, {-0.002F, 1, false}, {0.001F, 0, true},
                          {std::numeric_limits<float>::quiet_NaN(), 0, false}, {2.0F, 1, true}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.changed, SetBoundCurveFloatValue(boolCurve, c.value)) << c.value;
        EXPECT_EQ(c.stored, fields.flag) << c.value;
        EXPECT_EQ(c.stored ? 1.0F : 0.0F, GetBoundCurveFloatValue(boolCurve));
    }
    BoundCurve floatCurve;
    floatCurve.bindType = kBindFloatField;
    floatCurve.targetPtr = &fields.value;
    EXPECT_TRUE(SetBoundCurveFloatValue(floatCurve, 2.5F));
    EXPECT_FALSE(SetBoundCurveFloatValue(floatCurve, 2.5F));
    EXPECT_EQ(2.5F, GetBoundCurveFloatValue(floatCurve));

    Zuvev::GameObject& root = NewGameObject("Root");
    Zuvev::GameObject& child = NewGameObject("Child", &root.GetComponentTransform());
    BoundCurve active;
    ASSERT_EQ(100001, cache->BindGeneric(Binding("Child", 1, "m_IsActive"), child.GetComponentTransform(), active));
    EXPECT_FALSE(SetBoundCurveFloatValue(active, 0.0F));
    EXPECT_FALSE(child.IsSelfActive());
    EXPECT_TRUE(root.IsSelfActive());
    EXPECT_EQ(0.0F, GetBoundCurveFloatValue(active));
    SetBoundCurveFloatValue(active, 1.0F);
    EXPECT_TRUE(child.IsSelfActive());
}

TEST_F(BindingCacheTest, HandlerBinding_PreparesTheCurveAndKeepsTheOutputOnRefusal)
{
    RecordingAnimationBinding handler;
    cache->RegisterIAnimationBinding(212, 23, &handler);
    cache->RegisterIAnimationBinding(212, 26, &handler);  // no such type: ignored
    Zuvev::GameObject& gameObject = NewGameObject("Sprite");
    SpriteRenderer& sprite = Add<SpriteRenderer>(gameObject, SpriteRenderer::GetClassIDStatic());
    const GenericBinding binding = Binding("", 212, "m_Tint");
    ASSERT_EQ(23, binding.customType);

    BoundCurve bound;
    EXPECT_EQ(100002, cache->BindGeneric(binding, gameObject.GetComponentTransform(), bound));
    EXPECT_EQ((std::vector<std::string>{"GenerateBinding m_Tint", "BindValue"}), handler.calls);
    EXPECT_EQ(23u, handler.preparedType);
    EXPECT_EQ(&handler, handler.preparedHandler);
    EXPECT_EQ(&sprite, handler.preparedTarget);
    EXPECT_EQ(23u, bound.bindType);
    EXPECT_EQ(5u, bound.customBindingValue);
    EXPECT_EQ(nullptr, bound.targetPtr);
    EXPECT_FALSE(SetBoundCurveFloatValue(bound, 0.25F));
    EXPECT_EQ(std::vector<float>{0.25F}, handler.written);

    handler.answer = -1;
    BoundCurve untouched;
    untouched.customBindingValue = 9;
    EXPECT_EQ(-1, cache->BindGeneric(binding, gameObject.GetComponentTransform(), untouched));
    EXPECT_EQ(9u, untouched.customBindingValue);
    EXPECT_EQ(0u, untouched.bindType);
}

TEST_F(BindingCacheTest, InitialiseAndCleanUp_LeaveNothingBehind)
{
    Zuvev::GameObject& gameObject = NewGameObject("Sprite");
    Add<SpriteRenderer>(gameObject, SpriteRenderer::GetClassIDStatic());
    BoundCurve bound;
    ASSERT_EQ(100002, cache->BindGeneric(Binding("", 212, "m_Color.a"), gameObject.GetComponentTransform(), bound));
    EXPECT_TRUE(GlobalCallbacks::Get().domainReloaded.IsRegistered(&GenericAnimationBindingCache::DidReloadDomain));
    GlobalCallbacks::Get().domainReloaded.Invoke();
    CleanupGenericAnimationBindingCache();
    EXPECT_EQ(nullptr, GetGenericAnimationBindingCache());
    EXPECT_FALSE(GlobalCallbacks::Get().domainReloaded.IsRegistered(&GenericAnimationBindingCache::DidReloadDomain));
    CleanupGenericAnimationBindingCache();
    InitializeGenericAnimationBindingCache();
    EXPECT_NE(nullptr, GetGenericAnimationBindingCache());
}
