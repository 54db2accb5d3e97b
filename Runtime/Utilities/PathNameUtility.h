#pragma once
// Path-name manipulation. '/' is the only separator; paths from outside are
// normalised with ConvertSeparatorsToZuvev first. Pure text functions: they do
// not touch the file system and never fail (any thread).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Turns every '\\' into '/' in place.
template<typename String>
void ConvertSeparatorsToZuvev(String& path)
{
    for (auto& c : path)
        if (c == '\\')
            c = '/';
}

// a and b joined with exactly one '/' at the seam; an empty side gives the other.
std::string AppendPathName(std::string_view a, std::string_view b);
// path + "." + extension; the path unchanged for an empty extension.
std::string AppendPathNameExtension(std::string_view path, std::string_view extension);
// The text after the last '.' of the last component; empty when it has none.
std::string GetPathNameExtension(std::string_view path);
// The path without the extension of its last component.
std::string DeletePathNameExtension(std::string_view path);
// The text after the last '/' (empty for a trailing '/'), or the whole path.
std::string GetLastPathNameComponent(std::string_view path);
// The parent: a/b/c and a/b/c/ give a/b, a//b gives a, /a gives "/", a single
// component gives the empty string.
std::string DeleteLastPathNameComponent(std::string_view path);
// The text after the first '/', or the empty string when there is none.
std::string DeleteFirstPathNameComponent(std::string_view path);
// Drops a single leading '/' ("/a" gives "a"); "/" and "//..." stay as they are.
std::string StandardizePathName(std::string_view path);
// The non-empty components between separators.
std::vector<std::string> FindSeparatedPathComponents(const char* text, size_t length, char separator);
// Skips the prefix (only at the start when onlyAtStart, else up to the end of
// its first occurrence) and the '/' characters after it. Returns a pointer into
// path; path itself when the prefix is not found.
const char* SkipPathPrefix(const char* path, const char* prefix, size_t prefixLength, bool onlyAtStart);
