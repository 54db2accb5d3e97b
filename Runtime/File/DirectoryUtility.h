#pragma once
// Folder creation through the file system (a path a mounted handler claims is
// created by that handler). Any thread once the file system has started.

#include <string>
#include <string_view>

// Creates the folder and every missing parent. True when the folder exists
// afterwards (an empty path counts as the current folder); false when a file
// is in the way or the file system refuses. Relative paths resolve against
// the file system's current folder.
bool CreateDirectoryRecursive(std::string_view path);

// Creates a new folder named basePath directly followed (no separator added)
// by the text of a new GUID, trying up to attempts times; returns its path, or
// the empty string when every attempt failed (each failure logs a warning).
std::string CreateUniqueTempDirectory(std::string_view basePath, int attempts);
