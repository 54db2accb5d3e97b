// Writes the seed corpus of the serialized-file fuzz target into a folder:
// small files of each format version and byte order, with and without type
// trees, with externals, script components and references.
// Usage: WriteSerializedFileSeeds FOLDER

#include <cstdio>
#include <string>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Serialize/SerializedFileFuzzObject.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/Utilities/Word.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
struct Seed
{
    int version;
    bool bigEndian;
    bool typeTrees;
};

SerializedFileFuzzObject* MakeObject(int value)
{
    SerializedFileFuzzObject* object = ZUVEV_NEW(SerializedFileFuzzObject, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateAndAssignInstanceID(object);
    object->m_Data = MakeSerializeTestData();
    object->m_Data.m_Int = value;
    return object;
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    RuntimeInitialize();
    FileSystem::Start();
    const std::string folder = argv[1];
    CreateDirectory(folder);

    const Seed seeds[] = {
        {15, false, true}, {15, true, true}, {15, false, false}, {14, false, true}, {13, false, false}, {12, true, true},
        {11, false, true}, {10, false, true}, {9, false, false}, {9, true, true}, {8, false, true}, {6, true, true},
        {5, false, true},
    };
    int failures = 0;
    for (const Seed& seed : seeds)
    {
        SerializedFileFuzzObject* first = MakeObject(1);
        SerializedFileFuzzObject* second = MakeObject(2);
        SerializedFileFuzzObject* component = MakeObject(3);
        first->m_Data.m_Dependency = PPtr<Object>(second->GetInstanceID());
        second->m_Data.m_Reference = PPtr<Object>(-9000);
        component->m_Script = PPtr<Object>(-9001);
        component->m_GameObject = PPtr<Object>(first->GetInstanceID());

        SerializedFileWriter writer(seed.version, seed.bigEndian);
        writer.SetTypeTrees(seed.typeTrees);
        writer.AddExternal("library/shared.assets", ZuvevGUID(1, 2, 3, 4), 2);
        writer.AddExternal("library/zuvev default resources", ZuvevGUID(0, 0, 14, 0), 0);
        writer.MapInstanceID(-9000, 1, 40);
        writer.MapInstanceID(-9001, 1, 41);
        SerializedFileWriter::ObjectOptions options;
        options.classID = 49;
        writer.AddObject(*first, 1, options);
        options.classID = 1012;
        writer.AddObject(*second, 2, options);
        SerializedFileWriter::ObjectOptions script;
        script.classID = 114;
        script.script = LocalSerializedObjectIdentifier{1, 41};
        // A script component needs its stored tree for its script to be found in older files.
        if (seed.typeTrees || seed.version >= 11)
            writer.AddObject(*component, 7, script);

        const std::string path = Format("%s/v%d-%s-%s.assets", folder.c_str(), seed.version, seed.bigEndian ? "big" : "little",
                                        seed.typeTrees ? "trees" : "notrees");
        if (!writer.WriteToFile(path))
        {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), writer.GetError().c_str());
            ++failures;
        }
        DestroySingleObject(first);
        DestroySingleObject(second);
        DestroySingleObject(component);
    }
    FileSystem::Shutdown();
    RuntimeCleanup();
    return failures == 0 ? 0 : 1;
}
