#include "Platform/DataAssets/PlatformDataAssets.h"

#include <atomic>
#include <cstdio>
#include <sys/stat.h>

#include "Platform/Folders/PlatformFolders.h"

const char* const kDataAssetsFolderName = "DataAssets";

namespace
{
    std::atomic<const DataAssetMemoryCatalog*> s_MemoryCatalog{nullptr};

    std::string CatalogFolder()
    {
        return std::string(ZuvevApplicationDir()) + "/" + kDataAssetsFolderName;
    }
}

bool PlatformDataAssetsAvailable()
{
    if (s_MemoryCatalog.load(std::memory_order_acquire) != nullptr)
        return true;
    struct stat info;
    return stat(CatalogFolder().c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsValidDataAssetName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

std::unique_ptr<PlatformDataAsset> PlatformOpenDataAsset(const std::string& name)
{
    if (!IsValidDataAssetName(name))
        return nullptr;
    if (const DataAssetMemoryCatalog* catalog = s_MemoryCatalog.load(std::memory_order_acquire))
    {
        const auto found = catalog->find(name);
        if (found == catalog->end())
            return nullptr;
        return std::make_unique<PlatformDataAsset>(found->second);
    }

    const std::string path = CatalogFolder() + "/" + name;
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
    const size_t read = bytes.empty() ? 0 : fread(bytes.data(), 1, bytes.size(), file);
    const bool complete = read == bytes.size() && fgetc(file) == EOF;
    fclose(file);
    if (!complete)
        return nullptr;
    return std::make_unique<PlatformDataAsset>(std::move(bytes));
}

void SetDataAssetMemoryCatalog(const DataAssetMemoryCatalog* catalog)
{
    s_MemoryCatalog.store(catalog, std::memory_order_release);
}
