#pragma once
// Stand-in for the file system's services until that layer exists: exactly the
// calls the path utilities make on it, on the local disk. Relative paths are
// resolved against the process's current folder. Any thread.

#include <string>
#include <string_view>

// The absolute form of a path.
std::string PathToAbsolutePath(std::string_view path);

// True only when an entry exists at the path and is not a folder.
bool IsFileCreated(std::string_view path);
// True when a folder exists at the path.
bool IsDirectoryCreated(std::string_view path);
// When an entry exists, answers whether it is a folder; otherwise creates the
// folder, or prints "CreateDirectory '%s' failed: %s\n" and answers false.
bool CreateDirectory(std::string_view path);

// A path as the file system resolves it.
class FileSystemEntry
{
public:
    explicit FileSystemEntry(std::string_view path) : m_Path(PathToAbsolutePath(path)) {}
    // Whether any entry exists at the path.
    bool Exists() const;
    // Creates a folder at the path; false on failure (an existing entry included).
    bool CreateAsDir() const;
private:
    std::string m_Path;
};
