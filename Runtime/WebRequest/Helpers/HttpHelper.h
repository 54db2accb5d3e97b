#pragma once
// What the web request code shares about HTTP itself: the request methods a
// transport is asked for and the range of redirect status codes.

#include <cstdint>

// The method of a request; a value outside 0 to 4 is sent as "unknown".
enum ZuvevWebRequestMethod
{
    kWebRequestMethodGET = 0,
    kWebRequestMethodPOST = 1,
    kWebRequestMethodPUT = 2,
    kWebRequestMethodHEAD = 3,
    kWebRequestMethodCustom = 4,
};

struct HttpHelper
{
    // Redirects lie in this range, less 304 (not modified) and 306 (unused).
    static constexpr int64_t kFirstRedirectCode = 300;
    static constexpr int64_t kLastRedirectCode = 307;

    static bool IsRedirectCode(int64_t code)
    {
        return code >= kFirstRedirectCode && code <= kLastRedirectCode && code != 304 && code != 306;
    }
};
