#pragma once
// Where a transport puts a response: the status code and the header block,
// into a StatusHelper and a HeaderHelper that its user owns. The transport
// writes on the connection thread while the user may read at any time, so
// both go through this helper's lock.

#include <cstdint>
#include <string>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/WebRequest/Helpers/HeaderHelper.h"
#include "Runtime/WebRequest/Helpers/StatusHelper.h"

class ResponseHelper
{
public:
    // Neither is owned; both must outlive the helper.
    ResponseHelper(StatusHelper& status, HeaderHelper& headers) : m_Status(&status), m_Headers(&headers) {}

    void SetStatusCode(int64_t code);
    // The headers of a new response replace those of an earlier one.
    void SetResponse(int64_t statusCode, const char* headerText);

    int64_t GetStatusCode() const;
    std::string GetAllHeaders() const;
    std::string GetHeader(const std::string& name) const;

private:
    mutable Mutex m_Mutex;
    StatusHelper* m_Status;
    HeaderHelper* m_Headers;
};
