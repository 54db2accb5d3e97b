#include "Runtime/WebRequest/UploadHandler/UploadHandler.h"

void UploadHandler::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}
