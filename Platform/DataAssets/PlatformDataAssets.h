#pragma once
// The application's data assets in place of the platform's asset catalog: the
// folder "DataAssets" in the application folder (ZuvevApplicationDir), where a
// name maps to one file read whole at open; or a catalog in memory that a test
// installs. Without the folder and without a memory catalog the facility is
// absent (as on a system too old to have it).
//
// Names are relative: a name with a ".." segment, a leading "/" or a NUL is
// refused, so no name reaches outside the catalog.
//
// Threads: any thread may open assets; install a memory catalog only while no
// other thread opens one.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One data asset's bytes, loaded whole.
class PlatformDataAsset
{
public:
    explicit PlatformDataAsset(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}
    const uint8_t* Data() const { return m_Bytes.data(); }
    uint64_t Length() const { return m_Bytes.size(); }

private:
    std::vector<uint8_t> m_Bytes;
};

// Whether the catalog exists at all.
bool PlatformDataAssetsAvailable();
// Whether the name may name an asset (see above; the empty name may not).
bool IsValidDataAssetName(const std::string& name);
// The asset of that name, or null (no catalog, a refused name, no such asset,
// or a file that cannot be read).
std::unique_ptr<PlatformDataAsset> PlatformOpenDataAsset(const std::string& name);

// Installs a catalog of name -> bytes in place of the folder (not owned); null
// goes back to the folder.
typedef std::map<std::string, std::vector<uint8_t>> DataAssetMemoryCatalog;
void SetDataAssetMemoryCatalog(const DataAssetMemoryCatalog* catalog);

extern const char* const kDataAssetsFolderName;  // "DataAssets"
