#pragma once
// Whole-path questions and whole-file reads and writes, through the file
// system (a path a mounted handler claims is served by that handler). Any
// thread once the file system has started.

#include <cstdint>
#include <set>
#include <string>

// Relative paths resolve against the file system's current folder.
bool IsDirectoryCreated(const std::string& path);
// False for a folder.
bool IsFileCreated(const std::string& path);
bool IsAbsoluteFilePath(const std::string& path);
std::string PathToAbsolutePath(const std::string& path);

// Inserts the path of every entry directly under path (flags:
// FileEnumerationFlag). Always true.
bool GetFolderContentsAtPath(const std::string& path, uint32_t flags, std::set<std::string>& paths);

// True when exactly the file's size was read; otherwise the string is cleared.
bool ReadStringFromFile(std::string* output, const std::string& path);
// Creates or truncates the file and writes the bytes once.
bool WriteBytesToFile(const void* data, uint64_t length, const std::string& path);
// Reads length bytes at position into buffer.
bool ReadFromFile(const std::string& path, void* buffer, uint64_t position, uint64_t length);
bool DeleteFileOrDirectory(const std::string& path);
// An existing entry gives whether it is a folder; otherwise creates the folder
// or prints "CreateDirectory '%s' failed: %s\n" and gives false.
bool CreateDirectory(const std::string& path);
uint64_t GetFileLength(const std::string& path);
bool SetFileFlags(const std::string& path, uint32_t mask, uint32_t values);
bool IsFileOrDirectoryInUse(const std::string& path);
