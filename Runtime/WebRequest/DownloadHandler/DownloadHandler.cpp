#include "Runtime/WebRequest/DownloadHandler/DownloadHandler.h"

void DownloadHandler::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}
