#pragma once
// For tests (header only, so the area's library does not link the test
// framework): a started file system and a fresh temporary folder, both gone
// after the test; and a local handler that claims only part of the disk, so a
// test can put a second handler (or a failing one) beside the root.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/LocalFileSystem/LocalFileSystemPosix.h"

class FileSystemTestFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vfsXXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Root = pattern;
        FileSystem::Start();
    }

    void TearDown() override
    {
        // A fresh file system, so the clean-up does not go through handlers a test mounted.
        FileSystem::Shutdown();
        FileSystem::Start();
        {
            FileSystemEntry root(m_Root.c_str());
            root.Delete(true);
        }
        FileSystem::Shutdown();
    }

    // The temporary folder joined with name.
    std::string PathIn(const std::string& name) const { return m_Root + "/" + name; }

    static void WriteText(const std::string& path, const std::string& text)
    {
        std::ofstream stream(path, std::ios::binary | std::ios::trunc);
        stream << text;
    }

    static std::string ReadText(const std::string& path)
    {
        std::ifstream stream(path, std::ios::binary);
        std::stringstream text;
        text << stream.rdbuf();
        return text.str();
    }

    static bool ExistsOnDisk(const std::string& path)
    {
        struct stat info;
        return lstat(path.c_str(), &info) == 0;
    }

    std::string m_Root;
};

// A local handler for the paths that begin with its prefix.
class PrefixLocalHandler : public LocalFileSystemPosix
{
public:
    explicit PrefixLocalHandler(std::string prefix) : m_Prefix(std::move(prefix)) {}
    bool CanHandle(const char* path) override { return std::string(path).compare(0, m_Prefix.size(), m_Prefix) == 0; }
    const char* Name() override { return "PrefixLocal"; }

private:
    std::string m_Prefix;
};
