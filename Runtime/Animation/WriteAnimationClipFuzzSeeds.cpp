// Writes the seed corpus of the animation clip fuzz target into a folder:
// files of the data writer (both byte orders, with and without type trees)
// holding a clip with every kind of stored content (rotation, Euler,
// position, scale, float and object-reference curves, events, a runtime clip
// with dense curve data and bindings), once as it is and once with its
// rotation curves compressed.
// Usage: WriteAnimationClipFuzzSeeds FOLDER

#include <cstdio>
#include <string>

#include "Runtime/Animation/AnimationClipTestSupport.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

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

    AnimationClip* clip = ZUVEV_NEW(AnimationClip, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateAndAssignInstanceID(clip);
    clip->SetName("Seed");
    FillFullClip(*clip);
    int failures = 0;
    int written = 0;
    for (bool compressed : {false, true})
        for (bool bigEndian : {false, true})
            for (bool typeTrees : {true, false})
            {
                clip->m_Compressed = compressed;
                SerializedFileWriter writer(kSerializedFileNewestVersion, bigEndian);
                writer.SetTypeTrees(typeTrees);
                writer.AddObject(*clip, 1);
                const std::string path = folder + "/clip" + (compressed ? "-compressed" : "") + (bigEndian ? "-be" : "-le") +
                                         (typeTrees ? "-types" : "");
                if (!writer.WriteToFile(path))
                {
                    std::fprintf(stderr, "%s: %s\n", path.c_str(), writer.GetError().c_str());
                    ++failures;
                }
                else
                    ++written;
            }
    std::printf("%d seeds written\n", written);
    return failures == 0 ? 0 : 1;
}
