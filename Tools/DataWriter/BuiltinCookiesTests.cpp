#include "Tools/DataWriter/BuiltinCookies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
    class BuiltinCookiesTest : public SceneTest::SceneFixture
    {
    };
}

TEST_F(BuiltinCookiesTest, SoftPsd_IsA64x64Alpha8FalloffOfTheSquaredRadius)
{
    SerializedFileWriter writer;
    std::vector<Object*> made;
    ASSERT_TRUE(BuiltinCookies::AddTo(writer, made));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
    for (Object* object : made)
        DestroySingleObject(object);
    SerializedFilePtr file;
    ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
    ASSERT_EQ(Texture2D::GetClassIDStatic(), file->GetClassID(10001));

    auto* texture = CreateObjectFromCode<Texture2D>();
    bool changed = false;
    file->ReadObject(10001, kCreateObjectDefault, false, nullptr, &changed, *texture);
    EXPECT_STREQ("Soft.psd", texture->GetName());
    ASSERT_EQ(kTexFormatAlpha8, texture->GetDataFormat());
    ASSERT_EQ(64, texture->GetDataWidth());
    ASSERT_EQ(64, texture->GetDataHeight());
    const uint8_t* alpha = texture->GetRawImageData();
    ASSERT_NE(nullptr, alpha);
    // Regenerated from the formula, texel by texel.
    int mismatches = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const double dx = (x + 0.5 - 32.0) / 32.0, dy = (y + 0.5 - 32.0) / 32.0;
            const double r2 = dx * dx + dy * dy;
            const double expected = r2 >= 1.0 ? 0.0 : 255.0 * (1.0 - r2) * (1.0 - r2);
            mismatches += std::fabs(alpha[y * 64 + x] - expected) > 0.5 + 1e-3 ? 1 : 0;
        }
    EXPECT_EQ(0, mismatches);
    EXPECT_GE(alpha[32 * 64 + 32], 254) << "almost full at the centre";
    EXPECT_EQ(0, alpha[0]) << "nothing in the corner";
    DestroySingleObject(texture);
}
