#include "Platform/Url/PlatformUrl.h"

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
