#pragma once
// Opening URLs in place of the platform's shared application. Headless, every
// URL is recorded. When a launcher program is set, URLs of the schemes http,
// https and mailto are also handed to it: started with posix_spawn (never
// through a shell), the URL as its one argument; it is waited for, so it
// should hand the URL on and return. Other schemes ("file:", "javascript:",
// custom ones) are only recorded.
//
// Threads: main thread.

#include <string>
#include <vector>

// Records the URL and launches it when allowed; true when the launcher ran and
// exited with status 0.
bool PlatformOpenURL(const std::string& url);

// Whether the URL's scheme may be launched (http, https or mailto, in any case).
bool IsLaunchableURL(const std::string& url);

// Whether the text can name a URL scheme: a letter, then letters, digits,
// "+", "-" or ".".
bool IsURLSchemeName(const std::string& text);

// Whether an application answers the URL: true for http and https; for
// another scheme only when the bundle's "InstalledURLSchemes" (scheme names
// apart by commas or spaces, in any case) lists it, which stands for the
// applications installed on the device. False for text that has no scheme.
bool PlatformCanOpenURL(const std::string& url);

// The launcher's path; empty (the default) launches nothing.
void SetURLLauncher(const std::string& path);

// The URLs opened so far, oldest first, and a reset.
const std::vector<std::string>& GetOpenedURLs();
void ClearOpenedURLs();
