#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "Platform/Bundle/Testing/ScopedBundleInfo.h"
#include "Platform/Url/PlatformUrl.h"
#include "Platform/Url/Testing/RecordingLauncher.h"

TEST(PlatformUrl, OnlyWebAndMailSchemesAreLaunchable)
{
    for (const char* url : {"http://a", "https://a/b?c", "HTTPS://A", "mailto:a@b.c"})
        EXPECT_TRUE(IsLaunchableURL(url)) << url;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "httpx://a", "http", "", "-h", "ftp://a",
                            " http://a"})
        EXPECT_FALSE(IsLaunchableURL(url)) << url;
    EXPECT_FALSE(IsLaunchableURL(std::string("http://a\0b", 10)));
}

TEST_F(RecordingLauncher, AURLReachesTheLauncherAsOneArgumentUntouchedByAShell)
{
    const std::string url = URLWithShellMetacharacters();
    EXPECT_TRUE(PlatformOpenURL(url));
    EXPECT_EQ("1\n" + url + "\n", Output());
    EXPECT_NE(0, access(Marker().c_str(), F_OK));
    ASSERT_EQ(1u, GetOpenedURLs().size());
    EXPECT_EQ(url, GetOpenedURLs()[0]);
}

TEST_F(RecordingLauncher, OtherSchemesAreRecordedAndNeverLaunched)
{
    EXPECT_FALSE(PlatformOpenURL("file:///etc/passwd"));
    EXPECT_FALSE(PlatformOpenURL("javascript:alert(1)"));
    EXPECT_EQ("", Output());
    ASSERT_EQ(2u, GetOpenedURLs().size());
    EXPECT_EQ("javascript:alert(1)", GetOpenedURLs()[1]);
}

TEST(PlatformUrl, WithoutALauncherURLsAreOnlyRecorded)
{
    ClearOpenedURLs();
    EXPECT_FALSE(PlatformOpenURL("https://example.com"));
    ASSERT_EQ(1u, GetOpenedURLs().size());
    SetURLLauncher("/nonexistent/launcher");
    EXPECT_FALSE(PlatformOpenURL("https://example.com"));
    SetURLLauncher("");
    ClearOpenedURLs();
}

TEST(PlatformUrl, CanOpen_WebAlways_OtherSchemesOnlyWhenTheBundleListsThemAsInstalled)
{
    ScopedBundleInfo bundle;
    for (const char* url : {"http://a", "HTTPS://a/b"})
        EXPECT_TRUE(PlatformCanOpenURL(url)) << url;
    for (const char* url : {"eggroll://", "mailto:a@b.c", "", "://", "no scheme", "1a://", "a/b://"})
        EXPECT_FALSE(PlatformCanOpenURL(url)) << url;

    bundle.Set("InstalledURLSchemes=eggroll, Other-App.2\n");
    EXPECT_TRUE(PlatformCanOpenURL("eggroll://"));
    EXPECT_TRUE(PlatformCanOpenURL("EGGROLL://x"));
    EXPECT_TRUE(PlatformCanOpenURL("other-app.2://"));
    EXPECT_FALSE(PlatformCanOpenURL("egg://"));         // a prefix of a listed name
    EXPECT_FALSE(PlatformCanOpenURL("eggrolls://"));
    EXPECT_FALSE(PlatformCanOpenURL(std::string("eggroll\0://", 10)));

    for (const char* name : {"eggroll", "a", "A1+b-c.d"})
        EXPECT_TRUE(IsURLSchemeName(name)) << name;
    for (const char* name : {"", "1a", "a/b", "a b", "a:b", "-a", "a?"})
        EXPECT_FALSE(IsURLSchemeName(name)) << name;
}
