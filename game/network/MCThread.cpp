// A POSIX thread running one runnable.
#include "game/network/MCThread.h"

// Starts a joinable thread that calls run() once on a runnable it does not own, so the runnable
// must stay alive until run() returns.
MCThread* MCThread::create(MCRunnable* runnable) {
    if (!runnable) return nullptr;
    MCThread* t = new MCThread();
    if (pthread_create(&t->thread_, nullptr, entry, runnable) != 0) {
        delete t;
        return nullptr;
    }
    return t;
}

void* MCThread::entry(void* runnable) {
    static_cast<MCRunnable*>(runnable)->run();
    return nullptr;
}

int MCThread::join(void** result) {
    return pthread_join(thread_, result);
}
