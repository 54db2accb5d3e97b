#include <cstring>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/CommonString.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/NamedObject.h"

namespace
{
    // NamedObject is abstract in the registry; a concrete stand-in for its subclasses.
    class TestAsset : public NamedObject
    {
    public:
        TestAsset(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    };

    class NamedObjectTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureAllClassesRegistered();
            m_Asset = static_cast<NamedObject*>(Object::AllocateAndAssignInstanceID(ProduceObject<TestAsset>(kMemResource, kCreateObjectDefault)));
        }
        void TearDown() override { DestroySingleObject(m_Asset); }

        NamedObject* m_Asset = nullptr;
    };

    uint32_t HeaderOf(const char* text)
    {
        uint32_t header;
        std::memcpy(&header, text - 4, sizeof(header));
        return header;
    }
}

TEST_F(NamedObjectTest, Name_IsEmptyAfterConstructionAndNeverNull)
{
    ASSERT_NE(nullptr, m_Asset->GetName());
    EXPECT_STREQ("", m_Asset->GetName());
    EXPECT_EQ(130, m_Asset->GetClassID());
    m_Asset->SetName(nullptr);
    EXPECT_STREQ("", m_Asset->GetName());
}

TEST_F(NamedObjectTest, SetName_WithTheCurrentText_KeepsTheString)
{
    m_Asset->SetName("Player Ship");
    const char* stored = m_Asset->GetName();
    EXPECT_EQ(1u, HeaderOf(stored) & 0xFFFF);
    EXPECT_EQ((uint32_t)kMemResource, HeaderOf(stored) >> 16) << "the name lives under the object's label";

    std::string sameText = "Player Ship";
    m_Asset->SetName(sameText.c_str());
    EXPECT_EQ(stored, m_Asset->GetName());

    m_Asset->SetName(stored);  // its own text
    EXPECT_EQ(stored, m_Asset->GetName());
    EXPECT_STREQ("Player Ship", m_Asset->GetName());
}

TEST_F(NamedObjectTest, SetName_WithACommonString_SharesTheBufferText)
{
    std::string text = "Transform";
    m_Asset->SetName(text.c_str());
    EXPECT_TRUE(Zuvev::CommonString::IsInBuffer(m_Asset->GetName()));
    EXPECT_EQ(Zuvev::CommonString::BufferBegin + 884, m_Asset->GetName());
    m_Asset->SetName("Car");
    EXPECT_FALSE(Zuvev::CommonString::IsInBuffer(m_Asset->GetName()));
    EXPECT_STREQ("Car", m_Asset->GetName());
}

TEST_F(NamedObjectTest, Produce_ClassesOfThisArea)
{
    EXPECT_EQ(nullptr, Object::Produce(130, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(nullptr, NamedObject::PRODUCE(kMemBaseObject, kCreateObjectDefault));
    Object* extension = Object::Produce(18, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, extension);
    EXPECT_LT(extension->GetInstanceID(), 0);
    EXPECT_STREQ("", extension->GetName());
    DestroySingleObject(extension);
}
