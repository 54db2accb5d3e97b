// Writes the seed corpus of AssetBundleFuzz into the folder given: bundle
// streams (valid, without serialized files, without a bundle object) and
// item and cache info files, each behind the fuzz target's mode bytes.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
void WriteSeed(const std::string& folder, const std::string& name, const std::vector<uint8_t>& header, const std::vector<uint8_t>& body)
{
    std::ofstream stream(folder + "/" + name, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(header.data()), (std::streamsize)header.size());
    stream.write(reinterpret_cast<const char*>(body.data()), (std::streamsize)body.size());
}

std::vector<uint8_t> Archive(const std::string& path, const std::vector<uint8_t>& file, uint32_t flags)
{
    ArchiveStorageCreator creator;
    uint32_t crc = 0;
    if (!creator.Initialize(path.c_str(), true, false) || !creator.BeginBlock(kCompressionLz4, 1, 4096) ||
        !creator.AppendData(file.data(), file.size()) || !creator.AppendRawNode("CAB-seed", flags, 0, file.size()) || !creator.Finalize(crc))
        return {};
    std::vector<uint8_t> bytes((size_t)GetFileLength(path));
    ReadFromFile(path, bytes.data(), 0, bytes.size());
    return bytes;
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: WriteAssetBundleFuzzSeeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    RuntimeInitialize();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    FileSystem::Start();
    {
        AssetBundle* bundle = static_cast<AssetBundle*>(
            Object::Produce(AssetBundle::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        AssetBundle* asset = static_cast<AssetBundle*>(
            Object::Produce(AssetBundle::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        AssetBundle::AssetInfo info;
        info.asset = PPtr<Object>(asset->GetInstanceID());
        bundle->m_PreloadTable.push_back(PPtr<Object>(asset->GetInstanceID()));
        info.preloadSize = 1;
        bundle->m_Container.insert(AssetBundle::AssetMap::value_type(ZuvevStr("assets/seed.prefab"), info));
        bundle->m_AssetBundleName.assign("seed", kMemDefault);

        std::vector<uint8_t> withBundle, withoutBundle;
        SerializedFileWriter first;
        first.AddObject(*bundle, 1);
        first.AddObject(*asset, 2);
        SerializedFileWriter second;
        second.AddObject(*asset, 2);
        if (!first.WriteToMemory(withBundle) || !second.WriteToMemory(withoutBundle))
            return 1;
        const std::string scratch = folder + "/scratch.rodov3i";
        WriteSeed(folder, "bundle", { 0, 16 }, Archive(scratch, withBundle, 4));
        WriteSeed(folder, "bundle-small-chunks", { 2, 0 }, Archive(scratch, withBundle, 4));
        WriteSeed(folder, "no-serialized-file", { 0, 1 }, Archive(scratch, withBundle, 0));
        WriteSeed(folder, "no-bundle-object", { 0, 0 }, Archive(scratch, withoutBundle, 4));
        std::remove(scratch.c_str());
        UnloadObject(bundle);
        UnloadObject(asset);
    }
    const std::string item = "-1\n1700000000\n1\n__data\n";
    const std::string info = "1800000000\n1\n1700000000\n";
    WriteSeed(folder, "item-info", { 1 }, std::vector<uint8_t>(item.begin(), item.end()));
    WriteSeed(folder, "cache-info", { 1 }, std::vector<uint8_t>(info.begin(), info.end()));
    FileSystem::Shutdown();
    RuntimeCleanup();
    return 0;
}
