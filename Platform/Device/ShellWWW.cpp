#include "Platform/Device/ShellWWW.h"

namespace
{
    ZuvevShellWWWFunctions s_Functions;
    ZuvevWWWReports s_Reports;
}

void ZuvevShellSetWWWFunctions(const ZuvevShellWWWFunctions* functions)
{
    s_Functions = functions != nullptr ? *functions : ZuvevShellWWWFunctions();
}

void ZuvevShellSetWWWReports(const ZuvevWWWReports* reports)
{
    s_Reports = reports != nullptr ? *reports : ZuvevWWWReports();
}

const ZuvevWWWReports& ZuvevShellGetWWWReports() { return s_Reports; }

ZuvevWWWConnection* ZuvevStartWWWConnectionCustom(void* udata, const char* method, const ZuvevWWWHeaders* headers, const char* url)
{
    return s_Functions.start != nullptr ? s_Functions.start(udata, method, headers, url) : nullptr;
}

void ZuvevSendWWWConnection(ZuvevWWWConnection* connection, const void* data, unsigned length, bool blockImmediately)
{
    if (s_Functions.send != nullptr && connection != nullptr)
        s_Functions.send(connection, data, length, blockImmediately);
}

int ZuvevBlockWWWConnectionIsDone(ZuvevWWWConnection* connection)
{
    if (s_Functions.isDone == nullptr || connection == nullptr)
        return 1;
    return s_Functions.isDone(connection);
}

void ZuvevBlockWWWConnectionUntilDone(ZuvevWWWConnection* connection)
{
    if (s_Functions.untilDone != nullptr && connection != nullptr)
        s_Functions.untilDone(connection);
}

void ZuvevShouldCancelWWW(ZuvevWWWConnection* connection)
{
    if (s_Functions.cancel != nullptr && connection != nullptr)
        s_Functions.cancel(connection);
}

void ZuvevDestroyWWWConnection(ZuvevWWWConnection* connection)
{
    if (s_Functions.destroy != nullptr && connection != nullptr)
        s_Functions.destroy(connection);
}
