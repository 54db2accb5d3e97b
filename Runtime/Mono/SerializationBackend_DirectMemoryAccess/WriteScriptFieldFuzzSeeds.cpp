// Writes the seed corpus of the script-field fuzz target into a folder:
// serialized files of the data writer (versions 15 and 12, both byte orders,
// with type trees) whose objects are the script fields of a filled object of
// the fuzz class, typed references to objects of other classes included, and
// of its older layout.
// Usage: WriteScriptFieldFuzzSeeds FOLDER

#include <cstdio>
#include <string>

#include "Runtime/File/FileUtilities.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptFieldsFuzzClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
    using FieldFuzz::ArrayOf;

    template<class T>
    ArrayOf<T> Array(std::initializer_list<T> values)
    {
        ArrayOf<T> array = ArrayOf<T>::New(values.size());
        uintptr_t i = 0;
        for (const T& v : values)
            array[i++] = v;
        return array;
    }

    FieldFuzz::Node* NewNode(int32_t value)
    {
        auto* node = static_cast<FieldFuzz::Node*>(scripting_object_new(scripting_class_from_fullname("", "FieldFuzz", "Node")));
        node->m_Value = value;
        node->m_Text = scripting_string_new("node");
        node->m_Values = Array<int32_t>({value, value + 1});
        return node;
    }

    FieldFuzz::Everything* Filled(const FieldFuzz::Classes& classes)
    {
        auto* o = static_cast<FieldFuzz::Everything*>(scripting_object_new(classes.everything));
        o->m_Bool = true;
        o->m_Char = u'q';
        o->m_Short = -4;
        o->m_Int = 12345;
        o->m_Long = 0x0102030405060708LL;
        o->m_Float = 0.5f;
        o->m_Double = -2.5;
        o->m_String = scripting_string_new("seed text");
        o->m_Vector3 = {1, 2, 3};
        o->m_Color = {0.1f, 0.2f, 0.3f, 1};
        o->m_Color32 = {1, 2, 3, 4};
        o->m_Mask = {0x100};
        o->m_Node = NewNode(5);
        o->m_Pair = {2, nullptr};
        o->m_Bools = Array<bool>({true, false, true});
        o->m_Bytes = Array<uint8_t>({1, 2, 3, 4, 5});
        o->m_Shorts = Array<int16_t>({-1, 2});
        o->m_Ints = Array<int32_t>({7, 8, 9});
        o->m_Doubles = Array<double>({1.25});
        o->m_Strings = Array<System::String*>({scripting_string_new("a"), scripting_string_new("bcdef")});
        o->m_Vectors = Array<ZuvevEngine::Vector3>({{4, 5, 6}});
        o->m_Colors = Array<ZuvevEngine::Color32>({{9, 8, 7, 6}});
        o->m_Nodes = Array<FieldFuzz::Node*>({NewNode(1), NewNode(2)});
        o->m_Pairs = Array<FieldFuzz::Pair>({{1, nullptr}, {2, nullptr}});
        auto* row = static_cast<FieldFuzz::Row*>(scripting_object_new(scripting_class_from_fullname("", "FieldFuzz", "Row")));
        row->m_Markers = Array<FieldFuzz::Marker*>({nullptr, nullptr, nullptr});
        o->m_Rows = Array<FieldFuzz::Row*>({row});
        // References of the field's class and of others, as a damaged file holds them.
        auto* transform = reinterpret_cast<ZuvevEngine::Transform*>(classes.targets[0]);
        auto* script = reinterpret_cast<FieldFuzz::Everything*>(classes.targets[1]);
        o->m_Transform = transform;
        o->m_Other = reinterpret_cast<FieldFuzz::Everything*>(classes.targets[0]);
        o->m_Transforms = Array<ZuvevEngine::Transform*>({transform, reinterpret_cast<ZuvevEngine::Transform*>(classes.targets[1]), nullptr});
        o->m_Others = Array<FieldFuzz::Everything*>({script, reinterpret_cast<FieldFuzz::Everything*>(classes.targets[2])});
        return o;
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
    const FieldFuzz::Classes& classes = FieldFuzz::StartRuntime();
    const std::string folder = argv[1];
    CreateDirectory(folder);

    FieldFuzz::StoredFields current{Filled(classes), classes.everything, classes.everythingCache};
    auto* old = static_cast<FieldFuzz::Older*>(scripting_object_new(classes.older));
    old->m_Int = 2.5f;
    old->m_Float = 3;
    old->m_Reference = scripting_string_new("not a reference");
    old->m_Doubles = Array<int32_t>({1, 2, 3});
    old->m_Vectors = Array<ZuvevEngine::Vector2>({{1, 2}});
    old->m_Nodes = Array<FieldFuzz::Node*>({NewNode(3)});
    old->m_Long = -7;
    old->m_Color = {1, 2, 3, 4};
    FieldFuzz::StoredFields older{old, classes.older, classes.olderCache};

    int failures = 0;
    int written = 0;
    for (int version : {15, 12})
        for (bool bigEndian : {false, true})
        {
            SerializedFileWriter writer(version, bigEndian);
            writer.AddStoredLayout(current, "MonoBehaviour", 114, 1);
            writer.AddStoredLayout(older, "MonoBehaviour", 114, 2);
            // The fuzz target reads references as instance IDs (not from a
            // file): each target is stored with its ID as the file word.
            for (int id : classes.targetIDs)
                writer.MapInstanceID(id, id, 0);
            const std::string path = folder + "/script-fields-v" + std::to_string(version) + (bigEndian ? "-be" : "-le");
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
