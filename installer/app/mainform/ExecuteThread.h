#pragma once

#include <functional>
#include <thread>

// A worker thread that runs one procedure at normal priority. The window
// keeps it and waits for it when it closes, so the procedure never outlives
// what it works on.
namespace orv {

class TExecuteThread {
public:
    explicit TExecuteThread(std::function<void()> procedure);
    ~TExecuteThread();
    TExecuteThread(const TExecuteThread&) = delete;
    TExecuteThread& operator=(const TExecuteThread&) = delete;

private:
    std::thread Thread;
};

} // namespace orv
