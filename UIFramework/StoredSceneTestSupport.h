#pragma once
// For the UI framework's tests of stored scenes: the objects of a scene
// written by the data writer (script components' fields through the field
// serializer, the scripts they name kept in memory), then read back into
// new objects and woken as a load wakes them.
//
//   UIFrameworkTest::StoredScene scene;
//   ASSERT_TRUE(scene.Write(objects)) << scene.Error();
//   DestroyMade();                                   // the originals go
//   std::vector<::Object*> loaded;
//   ASSERT_TRUE(scene.Read(loaded)) << scene.Error();  // in the order written

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/ScopedLocalIDTable.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Testing/LogCapture.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace UIFrameworkTest
{
    class StoredScene
    {
    public:
        // Every object of the game object's hierarchy: the object, its components, then its children's.
        static void Collect(Zuvev::GameObject& go, std::vector<::Object*>& out)
        {
            out.push_back(&go);
            for (const Zuvev::GameObject::ComponentPair& pair : go.GetComponentContainerInternal())
                out.push_back(pair.second.GetPtr());
            Transform& transform = go.GetComponentTransform();
            for (int i = 0; i < transform.GetChildrenCount(); ++i)
                Collect(transform.GetChild(i).GetGameObject(), out);
        }

        // The same with every child's objects before its parent's: a
        // reference to a script component read after the referring one reads
        // as null, so a control's parts (its children) go first.
        static void CollectChildrenFirst(Zuvev::GameObject& go, std::vector<::Object*>& out)
        {
            Transform& transform = go.GetComponentTransform();
            for (int i = 0; i < transform.GetChildrenCount(); ++i)
                CollectChildrenFirst(transform.GetChild(i).GetGameObject(), out);
            out.push_back(&go);
            for (const Zuvev::GameObject::ComponentPair& pair : go.GetComponentContainerInternal())
                out.push_back(pair.second.GetPtr());
        }

        // The objects under local IDs 1, 2, ... in order, then the scripts of
        // their script components (which stay: only the scene is read back).
        bool Write(const std::vector<::Object*>& objects)
        {
            std::vector<MonoScript*> scripts;
            for (::Object* object : objects)
                if (auto* behaviour = dynamic_cast<MonoBehaviour*>(object))
                    if (MonoScript* script = behaviour->GetScript(); std::find(scripts.begin(), scripts.end(), script) == scripts.end())
                        scripts.push_back(script);
            SerializedFileWriter writer(15);
            int64_t local = 1;
            for (::Object* object : objects)
            {
                m_ClassIDs.push_back(object->GetClassID());
                writer.AddObject(*object, local++);
            }
            for (MonoScript* script : scripts)
            {
                m_Table[local] = script->GetInstanceID();
                writer.AddObject(*script, local++);
            }
            if (!writer.WriteToMemory(m_Bytes))
            {
                m_Error = writer.GetError();
                return false;
            }
            return true;
        }

        // New objects of the written ones, in their order, read and woken; false
        // when the file does not open, an object cannot be made or the load logs.
        bool Read(std::vector<::Object*>& loaded)
        {
            SerializedFilePtr file;
            if (OpenSerializedFileInMemory(m_Bytes, file) != 0)
            {
                m_Error = "the written file does not open";
                return false;
            }
            std::map<int64_t, int> table = m_Table;
            for (size_t i = 0; i < m_ClassIDs.size(); ++i)
            {
                loaded.push_back(::Object::Produce(m_ClassIDs[i], 0, kMemBaseObject, kCreateObjectDefault));
                if (loaded.back() == nullptr)
                {
                    m_Error = "class " + std::to_string(m_ClassIDs[i]) + " cannot be made";
                    return false;
                }
                table[static_cast<int64_t>(i + 1)] = loaded.back()->GetInstanceID();
            }
            ScopedLocalIDTable ids(table);
            LogCapture log;
            AwakeFromLoadQueue queue(kMemTempAlloc);
            for (size_t i = 0; i < loaded.size(); ++i)
            {
                bool changed = false;
                file->ReadObject(static_cast<int64_t>(i + 1), kCreateObjectDefault, false, nullptr, &changed, *loaded[i]);
                queue.Add(*loaded[i]);
            }
            queue.PersistentManagerAwakeFromLoad();
            if (!log.Entries().empty())
            {
                m_Error = "the load logged: " + log.Text();
                return false;
            }
            return true;
        }

        // Makes the written file store a field under an older, shorter name
        // (as data of an earlier version does): every "from" in the type
        // trees' strings becomes "to", padded with NULs to the same length,
        // so no offset moves. False when the file holds no "from".
        bool RenameStoredField(const std::string& from, const std::string& to)
        {
            if (to.size() > from.size())
                return false;
            std::string padded = to;
            padded.resize(from.size(), '\0');
            const std::string key = from + '\0';
            bool found = false;
            for (auto at = std::search(m_Bytes.begin(), m_Bytes.end(), key.begin(), key.end()); at != m_Bytes.end();
                 at = std::search(at + key.size(), m_Bytes.end(), key.begin(), key.end()))
            {
                std::copy(padded.begin(), padded.end(), at);
                found = true;
            }
            return found;
        }

        const std::string& Error() const { return m_Error; }

    private:
        std::vector<uint8_t> m_Bytes;
        std::vector<int> m_ClassIDs;
        std::map<int64_t, int> m_Table;
        std::string m_Error;
    };
}
