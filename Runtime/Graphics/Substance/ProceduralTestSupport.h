#pragma once
// Shared by the procedural material, texture, system and pass tests: the
// recording device fixture with objects made as a load makes them (not yet
// awake), destroyed after the test, one object read back through a
// data-writer file, the package input that sets the output size, and a
// system of the test's own.
//
// Threads: the test's.

#include <vector>

#include "Platform/Substance/SubstancePackage.h"
#include "Runtime/Graphics/Substance/SubstanceSystem.h"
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

// "$outputsize" of a package graph: outputs of 2^log2 x 2^log2 by default.
inline SubstancePackage::Input OutputSizeInput(uint32_t identifier, float log2)
{
    SubstancePackage::Input size;
    size.identifier = identifier;
    size.name = "$outputsize";
    size.kind = 8;
    size.defaultValue[0] = log2;
    size.defaultValue[1] = log2;
    size.maximum = 12;
    return size;
}

// A system of the test's own with its worker running, installed in place of
// whichever was (Install), and the one before put back (Uninstall, after the
// test's objects are gone).
class TestSubstanceSystem
{
public:
    SubstanceSystem* Install()
    {
        m_Installed = GetSubstanceSystem();
        m_InstalledInterface = GetSubstanceSystemPtr();
        m_System = ZUVEV_NEW(SubstanceSystem, kMemSubstance)();
        SetSubstanceSystem(m_System);
        SetSubstanceSystemPtr(m_System);
        m_System->StartWorker();
        return m_System;
    }
    void Uninstall()
    {
        ZUVEV_DELETE(m_System, kMemSubstance);
        m_System = nullptr;
        SetSubstanceSystem(m_Installed);
        SetSubstanceSystemPtr(m_InstalledInterface);
    }

private:
    SubstanceSystem* m_System = nullptr;
    SubstanceSystem* m_Installed = nullptr;
    ISubstanceSystem* m_InstalledInterface = nullptr;
};
