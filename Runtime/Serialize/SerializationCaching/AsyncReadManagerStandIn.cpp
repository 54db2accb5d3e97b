#include "Runtime/Serialize/SerializationCaching/AsyncReadManagerStandIn.h"

#include <condition_variable>
#include <thread>
#include <deque>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

#include "Runtime/Threads/Thread.h"

namespace
{
class AsyncReadManager
{
public:
    AsyncReadManager()
    {
        m_Thread.SetName("AsyncRead");
        m_Thread.Run(&AsyncReadManager::ThreadEntry, this);
    }

    ~AsyncReadManager()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Quit = true;
        }
        m_WakeUp.notify_one();
        m_Thread.WaitForExit();
        for (auto& file : m_OpenFiles)
            close(file.second);
    }

    void Request(AsyncReadCommand* command)
    {
        // A signal left from an earlier wait that returned early must not end the next one.
        command->doneSignal.Reset();
        command->status.store(kAsyncReadInProgress);
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Queue.push_back(command);
            m_Pending.fetch_add(1);
        }
        m_WakeUp.notify_one();
    }

private:
    static void* ThreadEntry(void* self)
    {
        static_cast<AsyncReadManager*>(self)->Loop();
        return nullptr;
    }

    void Loop()
    {
        for (;;)
        {
            // Reads come in bursts (read-ahead asks for the next block as soon as
            // one is lent): look for more work briefly before sleeping, which
            // saves a wake-up per block.
            for (int spin = 0; spin < kSpinsBeforeSleep && m_Pending.load() == 0; ++spin)
                std::this_thread::yield();
            AsyncReadCommand* command;
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_WakeUp.wait(lock, [this] { return m_Quit || !m_Queue.empty(); });
                if (m_Queue.empty())
                    return;
                command = m_Queue.front();
                m_Queue.pop_front();
                m_Pending.fetch_sub(1);
            }
            const bool ok = Execute(*command);
            command->status.store(ok ? kAsyncReadDone : kAsyncReadFailed);
            command->doneSignal.Signal();
        }
    }

    bool Execute(AsyncReadCommand& command)
    {
        if (command.requestKind == kAsyncReadRequestCloseAllFiles)
        {
            for (auto& file : m_OpenFiles)
                close(file.second);
            m_OpenFiles.clear();
            return true;
        }
        auto found = m_OpenFiles.find(command.fileName);
        if (command.requestKind == kAsyncReadRequestCloseFile)
        {
            if (found != m_OpenFiles.end())
            {
                close(found->second);
                m_OpenFiles.erase(found);
            }
            return true;
        }
        if (found == m_OpenFiles.end())
        {
            const int fd = open(command.fileName.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return false;
            found = m_OpenFiles.emplace(command.fileName, fd).first;
        }
        size_t done = 0;
        while (done < command.size)
        {
            const ssize_t got = pread(found->second, static_cast<char*>(command.buffer) + done, command.size - done,
                                      (off_t)(command.offset + done));
            if (got <= 0)
                break;
            done += (size_t)got;
        }
        return done == command.size;
    }

    Thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_WakeUp;
    std::deque<AsyncReadCommand*> m_Queue;
    std::atomic<int> m_Pending{0};
    static const int kSpinsBeforeSleep = 200;
    std::map<std::string, int> m_OpenFiles;   // read thread only
    bool m_Quit = false;
};

std::mutex gManagerMutex;
AsyncReadManager* gManager = nullptr;

AsyncReadManager& GetManager()
{
    std::lock_guard<std::mutex> lock(gManagerMutex);
    if (gManager == nullptr)
        gManager = new AsyncReadManager();
    return *gManager;
}
}

void AsyncReadRequest(AsyncReadCommand* command)
{
    GetManager().Request(command);
}

void AsyncReadWaitDone(AsyncReadCommand* command)
{
    // Block reads finish within microseconds: a short wait without sleeping
    // avoids a wake-up per block.
    for (int spin = 0; spin < 200 && command->status.load() == kAsyncReadInProgress; ++spin)
        std::this_thread::yield();
    while (command->status.load() == kAsyncReadInProgress)
        command->doneSignal.WaitForSignal();
}

void AsyncReadForceCloseFile(const std::string& path)
{
    AsyncReadCommand command;
    command.fileName = path;
    command.requestKind = kAsyncReadRequestCloseFile;
    AsyncReadRequest(&command);
    AsyncReadWaitDone(&command);
}

void CleanupAsyncReadManager()
{
    std::lock_guard<std::mutex> lock(gManagerMutex);
    delete gManager;
    gManager = nullptr;
}
