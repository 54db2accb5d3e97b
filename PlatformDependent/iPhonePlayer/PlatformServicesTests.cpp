#include <gtest/gtest.h>

#include <unistd.h>

#include "Platform/Url/PlatformUrl.h"
#include "Platform/Url/Testing/RecordingLauncher.h"
#include "PlatformDependent/iPhonePlayer/PlatformServices.h"
#include "Runtime/Misc/AsyncOperation.h"

namespace
{
    class AuthorizationOperation : public AsyncOperation
    {
    public:
        explicit AuthorizationOperation(int& destroyed) : m_Destroyed(destroyed) {}
        ~AuthorizationOperation() override { ++m_Destroyed; }
        bool IsDone() override { return IsAVCaptureAuthDone(); }
        float GetProgress() override { return IsDone() ? 1.0f : 0.0f; }

    private:
        int& m_Destroyed;
    };

    // No script object waits here: the completion shows in the clean-up,
    // which runs once the operation completes.
    void Resume(Object*, void*) {}
    void CountCompletion(void* userData)
    {
        ++*static_cast<int*>(userData);
    }
}

TEST(PlatformServices, OpenURL_RecordsTheURL)
{
    ClearOpenedURLs();
    OpenURL("https://example.com/a b");
    OpenURL("javascript:alert(1)");
    ASSERT_EQ(2u, GetOpenedURLs().size());
    EXPECT_EQ("https://example.com/a b", GetOpenedURLs()[0]);
    EXPECT_EQ("javascript:alert(1)", GetOpenedURLs()[1]);
    ClearOpenedURLs();
}

TEST_F(RecordingLauncher, OpenURL_LaunchesOnlyWebAndMailURLsAsOneArgument)
{
    const std::string url = URLWithShellMetacharacters();
    OpenURL(url);
    OpenURL("file:///etc/passwd");
    OpenURL("javascript:alert(1)");
    OpenURL("mailto:someone@example.com");
    EXPECT_EQ("1\n" + url + "\n1\nmailto:someone@example.com\n", Output());
    EXPECT_NE(0, access(Marker().c_str(), F_OK));
    EXPECT_EQ(4u, GetOpenedURLs().size());
}

TEST(PlatformServices, FireAVCaptureAuth_CompletesAPendingOperationOnce)
{
    int destroyed = 0;
    int completions = 0;
    AuthorizationOperation* operation = new AuthorizationOperation(destroyed);
    operation->SetCoroutineCallback(Resume, nullptr, &completions, CountCompletion);
    SetPendingAVCaptureAuth(operation);
    EXPECT_EQ(2, operation->GetRefCount());
    EXPECT_FALSE(operation->IsDone());

    FireAVCaptureAuth();
    FireAVCaptureAuth();
    EXPECT_EQ(1, completions);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(1, operation->GetRefCount());  // the system's reference is gone
    operation->Release();
    EXPECT_EQ(1, destroyed);
}

TEST(PlatformServices, FireAVCaptureAuth_WithoutAPendingOperationOnlyMarksDone)
{
    SetPendingAVCaptureAuth(nullptr);
    EXPECT_FALSE(IsAVCaptureAuthDone());
    FireAVCaptureAuth();
    EXPECT_TRUE(IsAVCaptureAuthDone());
}
