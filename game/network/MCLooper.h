// Message records and the locked first-in first-out queues between the main thread and the network thread.
#pragma once

#include <pthread.h>

#include <deque>
#include <functional>

// Allocated by the sender, freed by the thread that executes it. freeData, when
// set, releases data together with the message (executed, dropped or left
// queued at shutdown), so no payload is lost track of.
struct MCMessage {
    int type = 0;
    int first = 0;
    int second = 0;
    void* object = nullptr;
    void* data = nullptr;
    void* target = nullptr;
    void (*freeData)(void*) = nullptr;

    ~MCMessage();
};

class MCHandler {
public:
    virtual ~MCHandler() = default;
    virtual int handleMessage(MCMessage* /*message*/) { return 0; }
};

class MCMutex {
public:
    // Null when the mutex cannot be made.
    static MCMutex* create();
    ~MCMutex();
    int lock() { return pthread_mutex_lock(&mutex_); }
    int unLock() { return pthread_mutex_unlock(&mutex_); }

private:
    MCMutex() : ok_(pthread_mutex_init(&mutex_, nullptr) == 0) {}
    pthread_mutex_t mutex_;
    bool ok_;
};

// Holds a mutex of its own from construction to destruction.
class MCAutoLock {
public:
    MCAutoLock();
    ~MCAutoLock();

private:
    MCMutex* mutex_;
};

class MCLooper {
public:
    // Null when its mutex cannot be made.
    static MCLooper* create();
    ~MCLooper();

    // 0, or 1 when the lock failed: the message and its data are freed then.
    int pushMessage(MCMessage* message);
    // The front message, or null when empty or the lock failed.
    MCMessage* popMessage();
    // Pops one message, runs handler.handleMessage on it and frees it; 0 when empty.
    int excute(MCHandler& handler);
    // Frees every queued message that match accepts (called under the lock, so it must not touch
    // this queue); returns how many went.
    int discard(const std::function<bool(const MCMessage&)>& match);
    // The sum of weigh over every queued message, taken under the lock (weigh must not touch this
    // queue).
    long sum(const std::function<long(const MCMessage&)>& weigh);

private:
    explicit MCLooper(MCMutex* mutex) : mutex_(mutex) {}
    MCMutex* mutex_;
    std::deque<MCMessage*> list_;
};

// A new array of n + 1 bytes: the n bytes and a terminating zero.
char* mc_memndup(const void* src, int n);
char* mc_strdup(const char* text);
void mc_freeBytes(void* bytes);
