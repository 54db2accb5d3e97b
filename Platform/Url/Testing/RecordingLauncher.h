#pragma once
// For tests (header only): a URL launcher, installed for the test, that
// appends its argument count and its arguments, one a line, to a file; the
// opened-URL record starts empty.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Url/PlatformUrl.h"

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
        unlink(Marker().c_str());
        rmdir(m_Folder.c_str());
    }

    // What the launcher received so far: "<count>\n<argument>\n..." per launch.
    std::string Output() const
    {
        std::ifstream file(m_Output);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // A URL that would create Marker() if a shell ever interpreted it.
    std::string URLWithShellMetacharacters() const
    {
        return "https://example.com/?q=$(touch " + Marker() + ");x=`id`&y='\"|;* a";
    }
    std::string Marker() const { return m_Folder + "/pwned"; }

    std::string m_Folder;
    std::string m_Script;
    std::string m_Output;
};
