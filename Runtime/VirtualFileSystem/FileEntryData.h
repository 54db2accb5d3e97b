#pragma once
// The state of one path: its text, the handler that answers questions about
// it, the handler that serves its open file and that file. Copied by value; a
// copy never shares the open file.

#include "Runtime/VirtualFileSystem/FileSystemTypes.h"

class FileAccessorHandler;
class FileSystemHandler;

class FileEntryData
{
public:
    FileEntryData();
    // Copies the path and both handlers, clears file and last error, then lets
    // the handler initialize the copy.
    FileEntryData(const FileEntryData& other);
    FileEntryData& operator=(const FileEntryData& other);
    // Hands the entry back to its handler (DestroyFileEntry).
    ~FileEntryData();

    const char* Path() const { return m_Path; }
    // Copies the path, cut to kMaxPathLength characters; null gives "".
    void SetPathText(const char* path);

    char m_Path[kMaxPathLength + 1];
    FileSystemHandler* m_Handler;
    FileAccessorHandler* m_FileHandler;
    void* m_File;
    int m_LastError;

private:
    void CopyFrom(const FileEntryData& other);
};
