// A POSIX thread running one runnable.
#pragma once

#include <pthread.h>

class MCRunnable {
public:
    virtual ~MCRunnable() = default;
    virtual void run() = 0;
};

class MCThread {
public:
    // Null when the thread cannot be started.
    static MCThread* create(MCRunnable* runnable);
    // The destructor does not stop the thread.
    ~MCThread() = default;
    int join(void** result = nullptr);

private:
    MCThread() = default;
    static void* entry(void* runnable);
    pthread_t thread_;
};
