#pragma once
// URL opening and the completion of a camera or microphone authorization
// request. Main thread.

#include <string>

class AsyncOperation;

// Hands the URL to the platform (Platform/Url: recorded; http, https and
// mailto URLs go to the launcher when one is set, never through a shell). The
// result is not checked.
void OpenURL(const std::string& url);

// The operation a pending authorization request completes; retained until
// FireAVCaptureAuth (a second one replaces the first, which is released
// without completing).
void SetPendingAVCaptureAuth(AsyncOperation* operation);
// Called by the deferred platform events: marks the authorization done and
// completes the pending operation once (its coroutine resumes), then releases it.
void FireAVCaptureAuth();
// Whether FireAVCaptureAuth has run (since the last SetPendingAVCaptureAuth).
bool IsAVCaptureAuthDone();
