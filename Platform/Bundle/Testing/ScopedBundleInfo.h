#pragma once
// For tests (header only): an application folder of its own under a fresh
// temporary root whose "Info.txt" holds the given lines; Set rewrites them.
// The folders root and the bundle cache go back to the defaults on
// destruction, and the folder is removed.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/Bundle/PlatformBundle.h"
#include "Platform/Folders/PlatformFolders.h"

class ScopedBundleInfo
{
public:
    explicit ScopedBundleInfo(const std::string& lines = std::string())
    {
        static int s_Count = 0;
        m_Root = std::filesystem::temp_directory_path() /
                 ("BundleInfo" + std::to_string(getpid()) + "-" + std::to_string(++s_Count));
        std::filesystem::create_directories(m_Root / "Application");
        SetPlatformFoldersRoot(m_Root.c_str());
        Set(lines);
    }
    ~ScopedBundleInfo()
    {
        SetPlatformFoldersRoot(nullptr);
        ResetBundleInfo();
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }
    ScopedBundleInfo(const ScopedBundleInfo&) = delete;
    ScopedBundleInfo& operator=(const ScopedBundleInfo&) = delete;

    // Replaces the dictionary with the lines ("key=value\n" each).
    void Set(const std::string& lines)
    {
        std::ofstream(m_Root / "Application" / kBundleInfoFilename, std::ios::trunc) << lines;
        ResetBundleInfo();
    }
    const std::filesystem::path& Root() const { return m_Root; }

private:
    std::filesystem::path m_Root;
};
