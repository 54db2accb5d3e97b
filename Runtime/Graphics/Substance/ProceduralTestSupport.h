#pragma once
// Shared by the procedural material, texture and system tests: the recording
// device fixture with objects made as a load makes them (not yet awake),
// destroyed after the test, and one object read back through a data-writer
// file.
//
// Threads: the test's.

#include <vector>

#include "Runtime/Graphics/Texture2DTestFixture.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

class ProceduralObjectsTest : public Texture2DOnRecordingDeviceTest
{
protected:
    void TearDown() override
    {
        DestroyMade();
        Texture2DOnRecordingDeviceTest::TearDown();
    }
    // Destroys what Produce and Adopt gave, in order.
    void DestroyMade()
    {
        for (int id : m_Produced)
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        m_Produced.clear();
    }
    template<class T>
    T& Produce()
    {
        Object* object = Object::Produce(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
        m_Produced.push_back(object->GetInstanceID());
        return *static_cast<T*>(object);
    }
    // An object made elsewhere (a clone), destroyed with the others.
    void Adopt(int instanceID) { m_Produced.push_back(instanceID); }

    // Local ID 1 of the written file, read into `into`.
    static void ReadBack(SerializedFileWriter& writer, Object& into)
    {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
        SerializedFilePtr file;
        ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
        bool changed = false;
        file->ReadObject(1, kCreateObjectDefault, false, nullptr, &changed, into);
    }

private:
    std::vector<int> m_Produced;
};
