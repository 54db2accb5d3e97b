#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Url/PlatformUrl.h"

namespace
{
    // A launcher that writes its argument count and arguments, one a line, to a file.
    class RecordingLauncher : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            char pattern[] = "/tmp/urlXXXXXX";
            ASSERT_NE(nullptr, mkdtemp(pattern));
            m_Folder = pattern;
            m_Script = m_Folder + "/launcher";
            m_Output = m_Folder + "/arguments";
            std::ofstream(m_Script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" << m_Output << "'\n";
            chmod(m_Script.c_str(), 0755);
            SetURLLauncher(m_Script);
            ClearOpenedURLs();
        }
        void TearDown() override
        {
            SetURLLauncher("");
            ClearOpenedURLs();
            unlink(m_Script.c_str());
            unlink(m_Output.c_str());
            unlink((m_Folder + "/pwned").c_str());
            rmdir(m_Folder.c_str());
        }
        std::string Output() const
        {
            std::ifstream file(m_Output);
            std::stringstream text;
            text << file.rdbuf();
            return text.str();
        }

        std::string m_Folder;
        std::string m_Script;
        std::string m_Output;
    };
}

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
    const std::string url = "https://example.com/?q=$(touch " + m_Folder + "/pwned);x=`id`&y='\"|;* a";
    EXPECT_TRUE(PlatformOpenURL(url));
    EXPECT_EQ("1\n" + url + "\n", Output());
    EXPECT_NE(0, access((m_Folder + "/pwned").c_str(), F_OK));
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
