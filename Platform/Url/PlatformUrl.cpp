#include "Platform/Url/PlatformUrl.h"

#include "Platform/Bundle/PlatformBundle.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
    std::string s_Launcher;
    std::vector<std::string> s_Opened;

    bool HasScheme(const std::string& url, const char* scheme)
    {
        const size_t length = strlen(scheme);
        return url.size() > length && url[length] == ':' && strncasecmp(url.c_str(), scheme, length) == 0;
    }
}

bool IsLaunchableURL(const std::string& url)
{
    if (url.find('\0') != std::string::npos)
        return false;
    return HasScheme(url, "http") || HasScheme(url, "https") || HasScheme(url, "mailto");
}

bool IsURLSchemeName(const std::string& text)
{
    if (text.empty())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && (i == 0 || !other))
            return false;
    }
    return true;
}

bool PlatformCanOpenURL(const std::string& url)
{
    if (url.find('\0') != std::string::npos)
        return false;
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    const std::string scheme = url.substr(0, colon);
    if (!IsURLSchemeName(scheme))
        return false;
    if (HasScheme(url, "http") || HasScheme(url, "https"))
        return true;
    std::string installed;
    if (!GetBundleInfoValue("InstalledURLSchemes", installed))
        return false;
    size_t start = 0;
    while (start < installed.size())
    {
        size_t end = installed.find_first_of(", \t", start);
        if (end == std::string::npos)
            end = installed.size();
        if (end - start == scheme.size() && strncasecmp(installed.c_str() + start, scheme.c_str(), scheme.size()) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool PlatformOpenURL(const std::string& url)
{
    s_Opened.push_back(url);
    if (s_Launcher.empty() || !IsLaunchableURL(url))
        return false;

    std::string program = s_Launcher;
    std::string argument = url;
    char* arguments[] = {&program[0], &argument[0], nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, s_Launcher.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void SetURLLauncher(const std::string& path)
{
    s_Launcher = path;
}

const std::vector<std::string>& GetOpenedURLs()
{
    return s_Opened;
}

void ClearOpenedURLs()
{
    s_Opened.clear();
}
