#include "Runtime/Scripting/TextAsset.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"

namespace
{
    class TextAssetTest : public ::testing::Test
    {
    protected:
        void SetUp() override { EnsureManagerClassesRegistered(); }
        TextAsset& Make()
        {
            TextAsset* asset = static_cast<TextAsset*>(Object::Produce(49, 0, kMemBaseObject, kCreateObjectDefault));
            m_Made.push_back(asset);
            return *asset;
        }
        void TearDown() override
        {
            for (TextAsset* asset : m_Made)
                DestroySingleObject(asset);
        }
        std::vector<TextAsset*> m_Made;
    };

    int32_t TextInt32At(const std::vector<uint8_t>& bytes, size_t at)
    {
        int32_t value;
        memcpy(&value, bytes.data() + at, sizeof(value));
        return value;
    }
}

TEST_F(TextAssetTest, NulBytesAndInvalidUTF8_SurviveAWriteAndARead)
{
    const std::string content("a\0\xff\xfe" "b\xc3", 6);
    TextAsset& asset = Make();
    asset.SetScript(content);
    asset.SetPathName("p/x");
    TextAsset& read = Make();
    ObjectFields<TextAsset> fields{asset};
    ReadFromBytes<false>(WriteInByteOrder<false>(fields), read);
    EXPECT_EQ(content, read.GetScript());
    EXPECT_EQ("p/x", read.GetPathName());
    EXPECT_EQ("", read.GetScriptClassName());
}

TEST_F(TextAssetTest, ContentNotAMultipleOfFour_IsPaddedBeforeThePathName)
{
    // m_Name (4: empty), m_Script (4 + n, padded), m_PathName (4 + 3, padded).
    for (size_t length : {4u, 5u, 6u, 7u})
    {
        TextAsset& asset = Make();
        asset.SetScript(std::string(length, 'x'));
        asset.SetPathName("p/x");
        ObjectFields<TextAsset> fields{asset};
        const std::vector<uint8_t> bytes = WriteInByteOrder<false>(fields);
        const size_t padded = (length + 3) / 4 * 4;
        ASSERT_EQ(4 + 4 + padded + 8, bytes.size()) << length;
        EXPECT_EQ((int32_t)length, TextInt32At(bytes, 4));
        for (size_t at = 8 + length; at < 8 + padded; ++at)
            EXPECT_EQ(0, bytes[at]) << "padding byte " << at << " of " << length;
        EXPECT_EQ(3, TextInt32At(bytes, 8 + padded)) << "the path name's length follows the padding";
    }
}
