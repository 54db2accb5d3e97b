#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"

#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/AssetBundleUtility.h"
#include "Runtime/AssetBundles/UnloadAssetBundle.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/AssetBundleFileSystem/AssetBundleFileSystem.h"

namespace
{
    const uint64_t kCrcPieceSize = 32768;
    const uint32_t kLoadFileStreamFlags = 256;
}

AssetBundleLoadFromAsyncOperation::AssetBundleLoadFromAsyncOperation(const std::string& bundleName)
    : m_FolderIsCached(false)
    , m_Reader(nullptr)
    , m_AssetBundle(0)
    , m_ExpectedCRC(0)
    , m_Result(kSuccess)
    , m_BundleName(bundleName)
    , m_CompatibilityChecks(true)
{
    Retain();
}

AssetBundleLoadFromAsyncOperation::~AssetBundleLoadFromAsyncOperation()
{
    ReleaseReader();
    if (m_FolderPath.empty())
        return;
    if (m_FolderIsCached)
        GetCachingManager().DidUnloadAssetBundle(m_FolderPath);
    else
        DeleteFileOrDirectory(m_FolderPath);
}

void AssetBundleLoadFromAsyncOperation::ReleaseReader()
{
    if (m_Reader == nullptr)
        return;
    m_Reader->Release(kMemFile);
    m_Reader = nullptr;
}

std::string AssetBundleLoadFromAsyncOperation::GetResultText(int code, const std::string& bundleName)
{
    const char* format;
    switch (code)
    {
        case kSuccess: return std::string();
        case kCancelled: format = "Cancelled loading AssetBundle '%s'."; break;
        case kCRCMismatch: format = "AssetBundle '%s' has invalid crc!"; break;
        case kCacheSetupFailed: format = "Failed to initialize cache for the AssetBundle '%s'."; break;
        case kNotAValidBundle: format = "The '%s' file is not a valid AssetBundle."; break;
        case kNoSerializedData: format = "The AssetBundle '%s' can't be loaded because it doesn't have serialized data."; break;
        case kIncompatible: format = "The AssetBundle '%s' can't be loaded because it was not built with the right version or build target."; break;
        case kAlreadyLoaded:
            format = "The AssetBundle '%s' can't be loaded because another AssetBundle with the same files is already loaded.";
            break;
        case kReadFailed: format = "Failed to read data for the AssetBundle '%s'."; break;
        case kDecompressionFailed: format = "Failed to decompress data for the AssetBundle '%s'."; break;
        default: format = "The AssetBundle '%s' can't be loaded because of internal error."; break;
    }
    return Format(format, bundleName.c_str());
}

void AssetBundleLoadFromAsyncOperation::SetResult(int code, const char* text)
{
    if (code == kSuccess)
        return;
    std::string message = text != nullptr ? std::string(text) : GetResultText(code, m_BundleName);
    {
        // The code is published under the text's mutex, so a reader that saw
        // the code and then asks for the text waits for it.
        Mutex::AutoLock lock(m_ResultTextMutex);
        int expected = kSuccess;
        if (!m_Result.compare_exchange_strong(expected, code, std::memory_order_acq_rel))
            return;
        m_ResultText = message;
    }
    if (code != kCancelled)
        ErrorString(message.c_str());
}

std::string AssetBundleLoadFromAsyncOperation::GetResultStr() const
{
    Mutex::AutoLock lock(m_ResultTextMutex);
    return m_ResultText;
}

int AssetBundleLoadFromAsyncOperation::InitializeAssetBundleStorage(const std::string& path)
{
    ReleaseReader();
    m_Reader = new (kMemFile, 16, __FILE__, __LINE__) ArchiveStorageReader();
    if (m_Reader->Initialize(path.c_str()) != 0)
    {
        ReleaseReader();
        return -1;
    }
    if (!m_Reader->IsDirectoryKnown() || m_Reader->HasStreamBlocks())
    {
        m_Reader->MakeStorageUnused();
        ReleaseReader();
        return 1;
    }
    if (!IsCrc32Valid())
    {
        m_Reader->MakeStorageUnused();
        ReleaseReader();
        return -1;
    }
    // The file is opened again when the bundle's files are read.
    m_Reader->MakeStorageUnused();
    return 0;
}

bool AssetBundleLoadFromAsyncOperation::IsCrc32Valid()
{
    if (m_Reader == nullptr)
        return false;
    if (m_ExpectedCRC == 0)
        return true;
    const uint64_t total = m_Reader->GetUncompressedSize();
    dynamic_array<uint8_t> piece(kMemTempAlloc);
    piece.resize_uninitialized((size_t)kCrcPieceSize);
    uint32_t crc = CRCBegin();
    for (uint64_t position = 0; position < total;)
    {
        const uint64_t want = std::min(kCrcPieceSize, total - position);
        uint64_t read = 0;
        if (!m_Reader->Read(position, want, piece.data(), read) || read == 0)
            break;
        crc = CRCFeed(crc, piece.data(), (size_t)read);
        position += read;
    }
    crc = CRCDone(crc);
    if (crc == m_ExpectedCRC)
        return true;
    SetResult(kCRCMismatch, Format("CRC Mismatch. Provided %x, calculated %x from data. Will not load AssetBundle '%s'", m_ExpectedCRC, crc,
                                   m_BundleName.c_str())
                                .c_str());
    return false;
}

bool AssetBundleLoadFromAsyncOperation::TryToLoadAndInitializeAssetBundle()
{
    if (GetResult() != kSuccess)
    {
        ReleaseReader();
        return false;
    }
    if (m_Reader == nullptr)
        return false;

    const std::vector<ArchiveStorageHeader::Node>& nodes = m_Reader->GetDirectoryInfo().nodes;
    const std::string prefix = nodes.empty() ? std::string() : GetAssetBundlePrefix(nodes[0].path);
    m_Reader->SetMountPoint(prefix);
    const std::string absolutePrefix = "archive:/" + prefix;
    std::vector<std::string> paths;
    for (const ArchiveStorageHeader::Node& node : nodes)
        if ((node.flags & ArchiveStorageHeader::kNodeSerializedFile) != 0)
            paths.push_back(AppendPathName(absolutePrefix, node.path));
    if (paths.empty())
    {
        SetResult(kNoSerializedData);
        return false;
    }

    PersistentManager& persistent = GetPersistentManager();
    persistent.Lock();
    for (const std::string& path : paths)
    {
        if (persistent.IsStreamLoaded(path))
        {
            persistent.Unlock();
            SetResult(kAlreadyLoaded);
            return false;
        }
    }
    GetAssetBundleFileSystem().AddArchive(m_Reader);
    std::vector<std::string> opened;
    for (const std::string& path : paths)
    {
        if (!persistent.LoadFileStream(path, path, kLoadFileStreamFlags, 0, -1))
        {
            persistent.Unlock();
            SetResult(kIncompatible);
            UnloadAssetBundleFileStreams(opened);
            GetAssetBundleFileSystem().RemoveArchive(m_Reader);
            return false;
        }
        opened.push_back(path);
    }
    if (m_CompatibilityChecks)
    {
        for (const std::string& path : paths)
        {
            std::string error;
            if (!TestAssetBundleCompatibility(path, m_BundleName, error))
            {
                persistent.Unlock();
                SetResult(kIncompatible, error.c_str());
                UnloadAssetBundleFileStreams(opened);
                GetAssetBundleFileSystem().RemoveArchive(m_Reader);
                return false;
            }
        }
    }
    persistent.Unlock();
    return InitializeAssetBundle(paths[0]);
}

bool AssetBundleLoadFromAsyncOperation::InitializeAssetBundle(const std::string& path)
{
    PersistentManager& persistent = GetPersistentManager();
    AssetBundle* bundle = nullptr;
    for (int64_t localID : { 1, 2 })
    {
        if (persistent.GetClassIDFromPathAndFileID(path, localID) != AssetBundle::GetClassIDStatic())
            continue;
        bundle = dynamic_pptr_cast<AssetBundle*>(static_cast<Object*>(PPtr<Object>(persistent.GetInstanceIDFromPathAndFileID(path, localID))));
        break;
    }
    if (bundle == nullptr)
    {
        bundle = CreateObjectFromCode<AssetBundle>();
        bundle->m_RuntimeCompatibility = 0;
    }

    bundle->SetArchiveReader(m_Reader);
    m_Reader = nullptr;
    bundle->SetFolder(m_FolderPath, m_FolderIsCached);
    m_FolderPath.clear();

    std::string error;
    if (m_CompatibilityChecks && !TestAssetBundleCompatibility(*bundle, m_BundleName, error))
    {
        SetResult(kIncompatible, error.c_str());
        UnloadAssetBundle(bundle, true);
        return false;
    }
    GetAssetBundleManager().RegisterAssetBundle(bundle);
    m_AssetBundle.store(bundle->GetInstanceID(), std::memory_order_release);
    return true;
}
