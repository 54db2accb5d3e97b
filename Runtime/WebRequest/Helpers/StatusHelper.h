#pragma once
// The status code of a response, 0 until one arrives, and what it means.

#include <cstdint>

#include "Runtime/WebRequest/Helpers/HttpHelper.h"

class StatusHelper
{
public:
    virtual ~StatusHelper() {}

    virtual int64_t GetStatusCode() const { return m_StatusCode; }
    virtual void SetStatusCode(int64_t code) { m_StatusCode = code; }
    // 400 or above.
    virtual bool IsError() const { return m_StatusCode >= 400; }
    // Anything that is neither a redirect nor an interim answer (100, 101).
    virtual bool IsComplete() const { return !IsRedirect() && m_StatusCode != 100 && m_StatusCode != 101; }
    // 300 to 307, less 304 and 306.
    virtual bool IsRedirect() const { return HttpHelper::IsRedirectCode(m_StatusCode); }

private:
    int64_t m_StatusCode = 0;
};
