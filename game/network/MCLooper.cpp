// Locked message queues between the threads.
#include "game/network/MCLooper.h"

#include <cstring>
#include <new>

// Passes heap-allocated messages between threads in the order they were pushed. pushMessage takes
// the message over, and whoever pops it must delete it, which also releases its payload through
// freeData. The mutex guards the list except in the looper's destructor, so both threads must be
// done with the queue by then.
MCMessage::~MCMessage() {
    if (freeData && data) freeData(data);
}

MCMutex* MCMutex::create() {
    MCMutex* m = new (std::nothrow) MCMutex();
    if (m && !m->ok_) {
        delete m;
        return nullptr;
    }
    return m;
}

MCMutex::~MCMutex() {
    // A mutex whose initialisation failed must not be destroyed.
    if (ok_) pthread_mutex_destroy(&mutex_);
}

MCAutoLock::MCAutoLock() : mutex_(MCMutex::create()) {
    if (mutex_) mutex_->lock();
}

MCAutoLock::~MCAutoLock() {
    if (mutex_) {
        mutex_->unLock();
        delete mutex_;
    }
}

MCLooper* MCLooper::create() {
    MCMutex* m = MCMutex::create();
    if (!m) return nullptr;
    return new MCLooper(m);
}

MCLooper::~MCLooper() {
    for (MCMessage* m : list_) delete m;
    delete mutex_;
}

int MCLooper::pushMessage(MCMessage* message) {
    if (!message) return 1;
    if (mutex_->lock() != 0) {
        delete message;
        return 1;
    }
    list_.push_back(message);
    mutex_->unLock();
    return 0;
}

MCMessage* MCLooper::popMessage() {
    if (mutex_->lock() != 0) return nullptr;
    MCMessage* m = nullptr;
    if (!list_.empty()) {
        m = list_.front();
        list_.pop_front();
    }
    mutex_->unLock();
    return m;
}

int MCLooper::excute(MCHandler& handler) {
    MCMessage* m = popMessage();
    if (!m) return 0;
    // The lock is already released here, so the handler may push to this same queue.
    int r = handler.handleMessage(m);
    delete m;
    return r;
}

int MCLooper::discard(const std::function<bool(const MCMessage&)>& match) {
    if (mutex_->lock() != 0) return 0;
    int n = 0;
    for (auto it = list_.begin(); it != list_.end();) {
        if (match(**it)) {
            delete *it;
            // erase returns the following element, so the iterator is advanced only in the other
            // branch.
            it = list_.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    mutex_->unLock();
    return n;
}

long MCLooper::sum(const std::function<long(const MCMessage&)>& weigh) {
    if (mutex_->lock() != 0) return 0;
    long total = 0;
    for (MCMessage* m : list_) total += weigh(*m);
    mutex_->unLock();
    return total;
}

char* mc_memndup(const void* src, int n) {
    if (n < 0) return nullptr;
    // The extra byte means n = 0 still gives a real one-byte array, and null is left to mean
    // failure.
    char* out = new (std::nothrow) char[static_cast<size_t>(n) + 1];
    if (!out) return nullptr;
    if (n) std::memcpy(out, src, static_cast<size_t>(n));
    out[n] = '\0';
    return out;
}

char* mc_strdup(const char* text) {
    return text ? mc_memndup(text, static_cast<int>(std::strlen(text))) : nullptr;
}

void mc_freeBytes(void* bytes) {
    // Must match the new char[] of mc_memndup; the void pointer lets it serve as a message's
    // freeData.
    delete[] static_cast<char*>(bytes);
}
