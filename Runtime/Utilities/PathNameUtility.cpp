#include "Runtime/Utilities/PathNameUtility.h"

#include <cstring>

std::string AppendPathName(std::string_view a, std::string_view b)
{
    if (a.empty())
        return std::string(b);
    if (b.empty())
        return std::string(a);

    const bool aHasSlash = a.back() == '/';
    const bool bHasSlash = b.front() == '/';
    std::string result;
    result.reserve(a.size() + b.size() + 1);
    result.append(a);
    if (aHasSlash && bHasSlash)
        b.remove_prefix(1);
    else if (!aHasSlash && !bHasSlash)
        result.push_back('/');
    result.append(b);
    return result;
}

std::string AppendPathNameExtension(std::string_view path, std::string_view extension)
{
    if (extension.empty())
        return std::string(path);
    std::string result;
    result.reserve(path.size() + 1 + extension.size());
    result.append(path).append(1, '.').append(extension);
    return result;
}

std::string GetPathNameExtension(std::string_view path)
{
    const size_t dot = path.find_last_of("./");
    if (dot == std::string_view::npos || path[dot] == '/')
        return std::string();
    return std::string(path.substr(dot + 1));
}

std::string DeletePathNameExtension(std::string_view path)
{
    const size_t dot = path.find_last_of("./");
    if (dot == std::string_view::npos || path[dot] == '/')
        return std::string(path);
    return std::string(path.substr(0, dot));
}

std::string GetLastPathNameComponent(std::string_view path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return std::string(path);
    return std::string(path.substr(slash + 1));
}

std::string DeleteLastPathNameComponent(std::string_view path)
{
    size_t end = path.size();
    while (end > 0 && path[end - 1] == '/')
        --end;
    if (end == 0)
        return std::string();

    const size_t slash = path.substr(0, end).rfind('/');
    if (slash == std::string_view::npos)
        return std::string();
    size_t parentEnd = slash;
    while (parentEnd > 0 && path[parentEnd - 1] == '/')
        --parentEnd;
    if (parentEnd == 0)
        return "/";
    return std::string(path.substr(0, parentEnd));
}

std::string DeleteFirstPathNameComponent(std::string_view path)
{
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos)
        return std::string();
    return std::string(path.substr(slash + 1));
}

std::string StandardizePathName(std::string_view path)
{
    if (path.size() >= 2 && path[0] == '/' && path[1] != '/')
        return std::string(path.substr(1));
    return std::string(path);
}

std::vector<std::string> FindSeparatedPathComponents(const char* text, size_t length, char separator)
{
    std::vector<std::string> components;
    size_t start = 0;
    for (size_t i = 0; i <= length; ++i)
    {
        if (i == length || text[i] == separator)
        {
            if (i > start)
                components.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    return components;
}

const char* SkipPathPrefix(const char* path, const char* prefix, size_t prefixLength, bool onlyAtStart)
{
    const char* rest = nullptr;
    if (onlyAtStart)
    {
        if (std::strncmp(path, prefix, prefixLength) == 0)
            rest = path + prefixLength;
    }
    else
    {
        const size_t found = std::string_view(path).find(std::string_view(prefix, prefixLength));
        if (found != std::string_view::npos)
            rest = path + found + prefixLength;
    }
    if (rest == nullptr)
        return path;
    while (*rest == '/')
        ++rest;
    return rest;
}
