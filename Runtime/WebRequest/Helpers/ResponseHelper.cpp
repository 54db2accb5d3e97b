#include "Runtime/WebRequest/Helpers/ResponseHelper.h"

void ResponseHelper::SetStatusCode(int64_t code)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Status->SetStatusCode(code);
}

void ResponseHelper::SetResponse(int64_t statusCode, const char* headerText)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Status->SetStatusCode(statusCode);
    m_Headers->Clear();
    m_Headers->SetAllHeaders(headerText);
}

int64_t ResponseHelper::GetStatusCode() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Status->GetStatusCode();
}

std::string ResponseHelper::GetAllHeaders() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Headers->GetAllHeaders();
}

std::string ResponseHelper::GetHeader(const std::string& name) const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Headers->GetHeader(name);
}
