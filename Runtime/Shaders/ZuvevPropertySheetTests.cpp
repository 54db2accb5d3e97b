#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ZuvevPropertySheet.h"

using DadedoRoz::FastPropertyName;

namespace
{
    // Little-endian stream bytes written out by hand.
    struct Bytes
    {
        std::vector<uint8_t> data;
        Bytes& Int(int32_t value)
        {
            const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
            data.insert(data.end(), p, p + 4);
            return *this;
        }
        Bytes& Float(float value)
        {
            int32_t bits;
            std::memcpy(&bits, &value, 4);
            return Int(bits);
        }
        Bytes& Name(const char* text)
        {
            const size_t length = std::strlen(text);
            Int((int32_t)length);
            data.insert(data.end(), text, text + length);
            while (data.size() % 4 != 0)
                data.push_back(0);
            return *this;
        }
        Bytes& NoTexture() { return Int(0).Int(0).Int(0); }  // instance ID 0, 64-bit path ID 0
    };

    // A float map of ints.
    struct IntFloats
    {
        ZuvevPropertySheet::TexEnvMap m_TexEnvs;
        std::map<FastPropertyName, int> m_Floats;
        static const char* GetTypeString() { return "ZuvevPropertySheet"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(m_TexEnvs, "m_TexEnvs");
            transfer.Transfer(m_Floats, "m_Floats");
        }
    };

    // Saved without a float map.
    struct WithoutFloats
    {
        ZuvevPropertySheet::TexEnvMap m_TexEnvs;
        ZuvevPropertySheet::ColorMap m_Colors;
        static const char* GetTypeString() { return "ZuvevPropertySheet"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(m_TexEnvs, "m_TexEnvs");
            transfer.Transfer(m_Colors, "m_Colors");
        }
    };

    ZuvevPropertySheet ThreeProperties()
    {
        ZuvevPropertySheet sheet;
        ZuvevPropertySheet::ZuvevTexEnv mainTex;
        mainTex.m_Scale = Vector2f(2.0F, 1.0F);
        mainTex.m_Offset = Vector2f(0.0F, 0.5F);
        sheet.m_TexEnvs[FastPropertyName("_MainTex")] = mainTex;
        sheet.m_Floats[FastPropertyName("_Cutoff")] = 0.5F;
        sheet.m_Colors[FastPropertyName("_Color")] = ColorRGBAf(1, 0, 0, 1);
        return sheet;
    }

    std::vector<uint8_t> ThreePropertiesBytes()
    {
        return Bytes()
            .Int(1).Name("_MainTex").NoTexture().Float(2.0F).Float(1.0F).Float(0.0F).Float(0.5F)
            .Int(1).Name("_Cutoff").Float(0.5F)
            .Int(1).Name("_Color").Float(1).Float(0).Float(0).Float(1)
            .data;
    }

    void ExpectSameMaps(const ZuvevPropertySheet& a, const ZuvevPropertySheet& b)
    {
        ASSERT_EQ(a.m_TexEnvs.size(), b.m_TexEnvs.size());
        for (const auto& entry : a.m_TexEnvs)
        {
            ASSERT_EQ(1u, b.m_TexEnvs.count(entry.first)) << entry.first.GetName();
            const ZuvevPropertySheet::ZuvevTexEnv& other = b.m_TexEnvs.at(entry.first);
            EXPECT_EQ(entry.second.m_Scale, other.m_Scale);
            EXPECT_EQ(entry.second.m_Offset, other.m_Offset);
            EXPECT_EQ(entry.second.m_Texture.GetInstanceID(), other.m_Texture.GetInstanceID());
        }
        EXPECT_EQ(a.m_Floats, b.m_Floats);
        EXPECT_EQ(a.m_Colors, b.m_Colors);
    }
}

TEST(ZuvevPropertySheet, Write_GivesTheBytesWorkedOutByHand_SortedByNameText)
{
    ZuvevPropertySheet sheet = ThreeProperties();
    EXPECT_EQ(ThreePropertiesBytes(), WriteToBytes(sheet));

    ZuvevPropertySheet empty;
    EXPECT_EQ(std::vector<uint8_t>(12, 0), WriteToBytes(empty));

    ZuvevPropertySheet order;
    order.m_Floats[FastPropertyName("_ZetaFirstInterned")] = 1.0F;
    order.m_Floats[FastPropertyName("_AlphaLaterInterned")] = 2.0F;
    EXPECT_EQ(Bytes().Int(0).Int(2).Name("_AlphaLaterInterned").Float(2.0F).Name("_ZetaFirstInterned").Float(1.0F).Int(0).data,
              WriteToBytes(order));
}

TEST(ZuvevPropertySheet, EveryReadKind_GivesTheWrittenMaps)
{
    ZuvevPropertySheet written = ThreeProperties();
    const std::vector<uint8_t> bytes = ThreePropertiesBytes();

    ZuvevPropertySheet streamed;
    EXPECT_EQ(bytes.size(), ReadFromBytes<false>(bytes, streamed));
    ExpectSameMaps(written, streamed);

    ZuvevPropertySheet swapped;
    std::vector<uint8_t> swappedBytes = WriteInByteOrder<true>(written);
    EXPECT_EQ(bytes.size(), ReadFromBytes<true>(swappedBytes, swapped));
    ExpectSameMaps(written, swapped);

    TypeTree tree;
    GenerateTypeTreeOf(written, tree);
    ZuvevPropertySheet checked;
    SafeReadFromBytes(bytes, tree, checked);
    ExpectSameMaps(written, checked);
}

TEST(ZuvevPropertySheet, Reads_KeepTheFirstOfAName_AndToleranceFillsGaps)
{
    ZuvevPropertySheet twice;
    ReadFromBytes<false>(Bytes().Int(0).Int(0).Int(2).Name("_Color").Float(1).Float(0).Float(0).Float(1).Name("_Color").Float(0).Float(1).Float(0).Float(1).data,
                         twice);
    ASSERT_EQ(1u, twice.m_Colors.size());
    EXPECT_EQ(ColorRGBAf(1, 0, 0, 1), twice.m_Colors.begin()->second);

    WithoutFloats old;
    old.m_Colors[FastPropertyName("_Color")] = ColorRGBAf(0, 1, 0, 1);
    TypeTree oldTree;
    GenerateTypeTreeOf(old, oldTree);
    const std::vector<uint8_t> oldBytes = WriteToBytes(old);
    // A sheet saved without its float map.
    ZuvevPropertySheet read;
    read.m_Floats[FastPropertyName("_Stale")] = 9.0F;
    SafeReadFromBytes(oldBytes, oldTree, read);
    EXPECT_TRUE(read.m_Floats.empty()) << "a missing map reads empty";
    EXPECT_EQ(ColorRGBAf(0, 1, 0, 1), read.m_Colors.at(FastPropertyName("_Color")));

    // A float saved as an int converts.
    IntFloats ints;
    ints.m_Floats[FastPropertyName("_Cutoff")] = 3;
    TypeTree intTree;
    GenerateTypeTreeOf(ints, intTree);
    ZuvevPropertySheet converted;
    InitializeStdConverters();
    SafeReadFromBytes(WriteToBytes(ints), intTree, converted);
    CleanupStdConverters();
    ASSERT_EQ(1u, converted.m_Floats.size());
    EXPECT_EQ(3.0F, converted.m_Floats.at(FastPropertyName("_Cutoff")));
}

TEST(ZuvevPropertySheet, AssignDefinedPropertiesTo_SetsOnlyWhatTheRuntimeSheetDeclaresWithItsType)
{
    ZuvevPropertySheet saved = ThreeProperties();
    saved.m_Floats[FastPropertyName("_Color")] = 0.25F;  // saved as a float, declared as a colour
    ShaderPropertySheet sheet;
    sheet.SetVector(FastPropertyName("_Color"), Vector4f(0, 0, 1, 1));
    sheet.SetTexture(FastPropertyName("_MainTex"), nullptr);
    saved.AssignDefinedPropertiesTo(sheet);

    EXPECT_EQ(Vector4f(1, 0, 0, 1), sheet.GetVectorAt(sheet.FindVectorOffset(FastPropertyName("_Color"))));
    EXPECT_EQ(-1, sheet.FindFloatOffset(FastPropertyName("_Color")));
    EXPECT_EQ(-1, sheet.FindFloatOffset(FastPropertyName("_Cutoff"))) << "undeclared names are ignored";
    EXPECT_EQ(Vector4f(2, 1, 0, 0.5F), sheet.GetVectorAt(sheet.FindVectorOffset(FastPropertyName("_MainTex_ST"))));
    EXPECT_EQ(2u, saved.m_Floats.size()) << "and kept";
}

TEST(ZuvevPropertySheet, AddNewDadedorozProps_AddsOnlyWhatIsMissing_WithoutAuxiliaryVectors)
{
    ShaderPropertySheet defaults;
    defaults.SetFloat(FastPropertyName("_Cutoff"), 0.1F);
    defaults.SetFloat(FastPropertyName("_Glossiness"), 0.7F);
    defaults.SetVector(FastPropertyName("_Color"), Vector4f(0, 1, 0, 1));
    defaults.SetTextureScaleAndOffset(FastPropertyName("_BumpMap"), Vector2f(3, 4), Vector2f(0.5F, 0.25F));
    defaults.SetTexture(FastPropertyName("_MainTex"), nullptr);

    ZuvevPropertySheet saved = ThreeProperties();
    EXPECT_TRUE(saved.AddNewDadedorozProps(defaults));
    EXPECT_EQ(0.5F, saved.m_Floats.at(FastPropertyName("_Cutoff"))) << "never overwritten";
    EXPECT_EQ(0.7F, saved.m_Floats.at(FastPropertyName("_Glossiness")));
    EXPECT_EQ(ColorRGBAf(1, 0, 0, 1), saved.m_Colors.at(FastPropertyName("_Color")));
    EXPECT_EQ(1u, saved.m_Colors.size()) << "no _ST, _TexelSize or _HDR vectors";
    ASSERT_EQ(2u, saved.m_TexEnvs.size());
    EXPECT_EQ(Vector2f(2, 1), saved.m_TexEnvs.at(FastPropertyName("_MainTex")).m_Scale);
    const ZuvevPropertySheet::ZuvevTexEnv& bump = saved.m_TexEnvs.at(FastPropertyName("_BumpMap"));
    EXPECT_EQ(Vector2f(3, 4), bump.m_Scale);
    EXPECT_EQ(Vector2f(0.5F, 0.25F), bump.m_Offset);
    EXPECT_FALSE(saved.AddNewDadedorozProps(defaults)) << "nothing left to add";

    ZuvevPropertySheet other;
    other.m_Floats[FastPropertyName("_Cutoff")] = 0.9F;
    other.m_Floats[FastPropertyName("_Extra")] = 0.3F;
    saved.AddNewSerializedProps(other);
    EXPECT_EQ(0.5F, saved.m_Floats.at(FastPropertyName("_Cutoff")));
    EXPECT_EQ(0.3F, saved.m_Floats.at(FastPropertyName("_Extra")));
}

namespace
{
    // Answers ten times each ID it is given and keeps the order it saw them in.
    class TimesTenFunctor : public GenerateIDFunctor
    {
    public:
        std::vector<int> seen;
        int GenerateInstanceID(int oldInstanceID, TransferMetaFlags) override
        {
            seen.push_back(oldInstanceID);
            return oldInstanceID * 10;
        }
    };
}

TEST(ZuvevPropertySheet, ReferenceRemapping_VisitsOnlyTheTextures_AndWritesTheirNewIDsBack)
{
    ZuvevPropertySheet saved;
    saved.m_TexEnvs[FastPropertyName("_MainTex")].m_Texture.SetInstanceID(7);
    saved.m_TexEnvs[FastPropertyName("_BumpMap")].m_Texture.SetInstanceID(9);
    saved.m_TexEnvs[FastPropertyName("_BumpMap")].m_Scale = Vector2f(3, 4);
    saved.m_Floats[FastPropertyName("_Cutoff")] = 0.5F;
    saved.m_Colors[FastPropertyName("_Color")] = ColorRGBAf(1, 0, 0, 1);

    TimesTenFunctor functor;
    RemapPPtrTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    saved.Transfer(remap);

    EXPECT_EQ((std::vector<int>{9, 7}), functor.seen) << "the two textures, in the saved order of their names, and nothing else";
    EXPECT_EQ(70, saved.m_TexEnvs.at(FastPropertyName("_MainTex")).m_Texture.GetInstanceID());
    EXPECT_EQ(90, saved.m_TexEnvs.at(FastPropertyName("_BumpMap")).m_Texture.GetInstanceID());
    EXPECT_EQ(Vector2f(3, 4), saved.m_TexEnvs.at(FastPropertyName("_BumpMap")).m_Scale);
    EXPECT_EQ(0.5F, saved.m_Floats.at(FastPropertyName("_Cutoff")));
    EXPECT_EQ(ColorRGBAf(1, 0, 0, 1), saved.m_Colors.at(FastPropertyName("_Color")));
}
