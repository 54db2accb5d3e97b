#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Shaders/FastPropertyName.h"

using DadedoRoz::FastPropertyName;

namespace
{
    // Names made by static initializers, long before the name tables exist:
    // more of them than the early queue starts with room for.
    enum { kEarlyNameCount = 600 };
    struct EarlyNames
    {
        std::vector<std::string> texts;
        std::vector<FastPropertyName> names;
        int firstWordAtStaticInit = 0;
        EarlyNames() : texts(kEarlyNameCount), names(kEarlyNameCount)
        {
            for (int i = 0; i < kEarlyNameCount; ++i)
            {
                texts[(size_t)i] = "_EarlyName" + std::to_string(i);
                names[(size_t)i].Init(texts[(size_t)i].c_str());
            }
            firstWordAtStaticInit = names[0].index;
        }
    };
    EarlyNames s_EarlyNames;
}

TEST(FastPropertyName, Init_GivesBuiltinsTheirKindAndIndex_AndOtherNamesOnePlainIndex)
{
    const struct { const char* name; unsigned word; } builtins[] = {
        { "zuvev_LightColor0", 0x40000000u }, { "_ProjectionParams", 0x40000026u }, { "glstate_light2_position", 0x4000000Au },
        { "zuvev_MatrixV", 0x80000000u }, { "glstate_matrix_projection", 0x80000001u }, { "zuvev_World2Shadow0", 0x80000005u },
        { "white", 0xC0000000u }, { "zuvev_SpecCube1", 0xC0000014u },
    };
    for (const auto& b : builtins)
    {
        const FastPropertyName name(b.name);
        EXPECT_EQ(b.word, (unsigned)name.index) << b.name;
        EXPECT_TRUE(name.IsBuiltin()) << b.name;
    }
    EXPECT_STREQ("zuvev_LightColor0", FastPropertyName(0x40000000).GetName());
    EXPECT_STREQ("zuvev_MatrixV", FastPropertyName((int)0x80000000u).GetName());
    EXPECT_STREQ("white", FastPropertyName((int)0xC0000000u).GetName());
    EXPECT_STREQ("_World2Shadow", FastPropertyName("zuvev_World2Shadow0").GetName()) << "a synonym reads the table's name";

    const FastPropertyName color("_Color");
    const FastPropertyName mvp("glstate_matrix_mvp");
    EXPECT_EQ(0u, color.Kind());
    EXPECT_EQ(0u, mvp.Kind()) << "per-instance matrices are plain names";
    EXPECT_EQ(color.index, FastPropertyName("_Color").index);
    EXPECT_NE(color.index, mvp.index);
    EXPECT_EQ(color.index, DadedoRoz::GetFastPropertyIndexByName("_Color"));
    EXPECT_STREQ("_Color", color.GetName());
    EXPECT_STREQ("glstate_matrix_mvp", mvp.GetName());
}

TEST(FastPropertyName, GetName_OfNoNameOrAnUnassignedIndex_IsNoninit)
{
    const int next = FastPropertyName("_GetNameProbe").index + 1;
    EXPECT_STREQ("<noninit>", FastPropertyName().GetName());
    EXPECT_STREQ("<noninit>", FastPropertyName(next).GetName());
    EXPECT_STREQ("<noninit>", FastPropertyName((int)0x40000000u + 5000).GetName()) << "a built-in index outside the table";
}

TEST(FastPropertyName, TwentyEightBitHash_IsTheMaskedCrc32_AndFindsItsName)
{
    EXPECT_EQ(0x052441C2u, DadedoRoz::GenerateFastPropertyName28BitHash("abc"));
    const FastPropertyName abc("abc");
    FastPropertyName found;
    found.InitBy28BitHash(0x052441C2u);
    EXPECT_EQ(abc.index, found.index);
    found.InitBy28BitHash(DadedoRoz::GenerateFastPropertyName28BitHash("_NeverInterned"));
    EXPECT_EQ(-1, found.index);
}

TEST(FastPropertyName, NamesOfStaticInitializers_ReadNoNameUntilStartUp_ThenAreAllInterned)
{
    EXPECT_EQ(-1, s_EarlyNames.firstWordAtStaticInit);
    for (int i = 0; i < kEarlyNameCount; ++i)
    {
        ASSERT_TRUE(s_EarlyNames.names[(size_t)i].IsValid()) << i;
        EXPECT_EQ(s_EarlyNames.texts[(size_t)i], s_EarlyNames.names[(size_t)i].GetName());
    }
    EXPECT_EQ(s_EarlyNames.names[599].index, FastPropertyName("_EarlyName599").index);
}
