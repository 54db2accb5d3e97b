#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/File/StreamedResource.h"
#include "Runtime/File/PersistentDataPath.h"

namespace
{
    // Records the order of the fields a transfer visits.
    struct RecordingTransfer
    {
        template<class T>
        void Transfer(T&, const char* name) { fields.push_back(name); }
        void Align() { fields.push_back("<align>"); }
        std::vector<std::string> fields;
    };
}

TEST(StreamedResource, Transfer_SourceAlignedThenOffsetThenSize)
{
    StreamedResource resource;
    RecordingTransfer transfer;
    resource.Transfer(transfer);
    EXPECT_EQ((std::vector<std::string>{"m_Source", "<align>", "m_Offset", "m_Size"}), transfer.fields);
}

TEST(StreamedResource, Equality_NeedsAllThreeFields)
{
    StreamedResource a;
    a.m_Source = "archive:/res";
    a.m_Offset = 16;
    a.m_Size = 100;
    StreamedResource b = a;
    EXPECT_EQ(a, b);
    b.m_Size = 101;
    EXPECT_NE(a, b);
    b = a;
    b.m_Offset = 17;
    EXPECT_NE(a, b);
    b = a;
    b.m_Source = "archive:/other";
    EXPECT_NE(a, b);
}

TEST(PersistentDataPath, DefaultCacheIdentifier_IsShared)
{
    EXPECT_EQ("Shared", GetDefaultApplicationIdentifierForCache());
}
