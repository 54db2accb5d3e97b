#pragma once
// For the UI framework's tests: a scene of game objects written by the data
// writer (script fields through the field serializer) and read back into new
// objects, woken as a load wakes them. The scripts stay: only the scene is
// read. Loaded roots are destroyed with the helper.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/ScopedLocalIDTable.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Testing/LogCapture.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace UIFrameworkTest
{
    class SceneRoundTrip
    {
    public:
        ~SceneRoundTrip()
        {
            for (int id : m_LoadedRoots)
                if (::Object* object = ::Object::IDToPointer(id))
                    DestroyObjectHighLevel(object, true);
        }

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
        // The same with every child's objects before its parent's.
        static void CollectChildrenFirst(Zuvev::GameObject& go, std::vector<::Object*>& out)
        {
            Transform& transform = go.GetComponentTransform();
            for (int i = 0; i < transform.GetChildrenCount(); ++i)
                CollectChildrenFirst(transform.GetChild(i).GetGameObject(), out);
            out.push_back(&go);
            for (const Zuvev::GameObject::ComponentPair& pair : go.GetComponentContainerInternal())
                out.push_back(pair.second.GetPtr());
        }
        // A reference to a script component read after the referring one
        // reads as null: childrenFirst stores a control's parts (children)
        // before the control.
        void Add(Zuvev::GameObject& root, bool childrenFirst = false)
        {
            if (childrenFirst)
                CollectChildrenFirst(root, m_Objects);
            else
                Collect(root, m_Objects);
        }
        // The object's place in the file (from 1), 0 when it is not written.
        int LocalOf(int instanceID) const
        {
            auto at = std::find(m_Objects.begin(), m_Objects.end(), ::Object::IDToPointer(instanceID));
            return at == m_Objects.end() ? 0 : static_cast<int>(at - m_Objects.begin()) + 1;
        }

        // Writes the objects added, then their scripts.
        void Write()
        {
            std::vector<MonoScript*> scripts;
            for (::Object* object : m_Objects)
                if (auto* behaviour = dynamic_cast<MonoBehaviour*>(object))
                    if (MonoScript* script = behaviour->GetScript(); std::find(scripts.begin(), scripts.end(), script) == scripts.end())
                        scripts.push_back(script);
            SerializedFileWriter writer(15);
            int64_t local = 1;
            for (::Object* object : m_Objects)
            {
                m_ClassIDs.push_back(object->GetClassID());
                writer.AddObject(*object, local++);
            }
            for (MonoScript* script : scripts)
            {
                m_Table[local] = script->GetInstanceID();
                writer.AddObject(*script, local++);
            }
            ASSERT_TRUE(writer.WriteToMemory(m_Bytes)) << writer.GetError();
        }

        // New objects read from the file, in the written order, woken as a
        // load wakes them; the read logs nothing.
        std::vector<::Object*> Load()
        {
            std::vector<::Object*> loaded;
            SerializedFilePtr file;
            EXPECT_EQ(0, OpenSerializedFileInMemory(m_Bytes, file));
            if (!file)
                return loaded;
            for (size_t i = 0; i < m_ClassIDs.size(); ++i)
            {
                loaded.push_back(::Object::Produce(m_ClassIDs[i], 0, kMemBaseObject, kCreateObjectDefault));
                m_Table[static_cast<int64_t>(i + 1)] = loaded.back()->GetInstanceID();
            }
            {
                ScopedLocalIDTable ids(m_Table);
                LogCapture log;
                AwakeFromLoadQueue queue(kMemTempAlloc);
                for (size_t i = 0; i < loaded.size(); ++i)
                {
                    bool changed = false;
                    file->ReadObject(static_cast<int64_t>(i + 1), kCreateObjectDefault, false, nullptr, &changed, *loaded[i]);
                    queue.Add(*loaded[i]);
                }
                queue.PersistentManagerAwakeFromLoad();
                EXPECT_TRUE(log.Entries().empty()) << log.Text();
            }
            for (::Object* object : loaded)
                if (auto* go = dynamic_cast<Zuvev::GameObject*>(object); go != nullptr && go->GetComponentTransform().GetParent() == nullptr)
                    m_LoadedRoots.push_back(go->GetInstanceID());
            return loaded;
        }

    private:
        std::vector<::Object*> m_Objects;
        std::vector<int> m_ClassIDs;
        std::map<int64_t, int> m_Table;
        std::vector<uint8_t> m_Bytes;
        std::vector<int> m_LoadedRoots;
    };
}
