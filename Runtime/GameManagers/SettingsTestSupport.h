#pragma once
// Shared by the tests of stored classes (the settings managers first): data
// of a stored layout (a small struct with the fields a file would hold) read
// into a manager as loading does it (Reset, the read, AwakeFromLoad and
// CheckConsistency), and round trips through the data writer and both readers.

#include <vector>

#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

// Through the safe reader, over the stored struct's type tree.
template<class Stored>
void ReadStoredLayout(Stored& stored, Object& object)
{
    std::vector<uint8_t> bytes = WriteToBytes(stored);
    TypeTree tree;
    GenerateTypeTreeOf(stored, tree);
    BlockedBytes memory(bytes);
    MemoryCacherReadBlocks back(memory.blocks.data(), bytes.size(), memory.blockSize);
    SafeBinaryRead reader;
    reader.Init(tree.Root(), 0, (int64_t)bytes.size(), 0, kMemDefault).InitRead(back, 0, bytes.size());
    object.Reset();
    object.VirtualRedirectTransfer(reader);
    reader.GetCachedReader().End();
    object.AwakeFromLoad(kDefaultAwakeFromLoad);
    object.CheckConsistency();
}

// Reads the object at localID of the file (bytes: the whole file) into object
// through the tolerant reader over the object's stored type tree, whatever
// the file's reader would choose; the whole of its data is read.
inline void ReadThroughStoredTypeTree(const std::vector<uint8_t>& bytes, SerializedFile& file, int64_t localID, Object& object)
{
    const SerializedFile::ObjectInfo* info = file.FindObject(localID);
    ASSERT_NE(nullptr, info);
    const std::vector<uint8_t> data(bytes.begin() + info->byteStart, bytes.begin() + info->byteStart + info->byteSize);
    BlockedBytes memory(data);
    MemoryCacherReadBlocks back(memory.blocks.data(), data.size(), memory.blockSize);
    SafeBinaryRead reader;
    reader.Init(file.GetTypeTree(localID)->Root(), 0, (int64_t)data.size(), kReadWriteFromSerializedFile, kMemDefault)
        .InitRead(back, 0, data.size());
    object.VirtualRedirectTransfer(reader);
    EXPECT_EQ(data.size(), reader.GetCachedReader().End());
}

// Writes the object into a serialized file with the data writer and reads it
// back into streamed (the file's stored tree matches: the plain streamed
// reader) and into safe (the tolerant reader over the stored tree), then
// wakes both as loading does.
inline void ReadBackThroughBothReaders(Object& written, Object& streamed, Object& safe)
{
    SerializedFileWriter writer;
    writer.AddObject(written, 1);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
    SerializedFilePtr file;
    ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
    bool changed = true;
    file->ReadObject(1, kCreateObjectDefault, false, nullptr, &changed, streamed);
    EXPECT_FALSE(changed) << "the stored tree is the class's own";

    safe.Reset();
    ReadThroughStoredTypeTree(bytes, *file, 1, safe);
    for (Object* object : {&streamed, &safe})
    {
        object->AwakeFromLoad(kDidLoadFromDisk);
        object->CheckConsistency();
    }
}
