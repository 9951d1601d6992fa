// Reference-counted base of engine objects and the autorelease pool drained at the end of each frame.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {

// An object starts with one reference held by its creator. release() of the last
// reference deletes it; autorelease() hands that reference to the current pool,
// which releases it when the pool is drained (the director does so after each frame).
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return refs_; }

protected:
    Ref() = default;

private:
    unsigned int refs_ = 1;
};

class AutoreleasePool {
public:
    // The pool of the main thread; there is one per process.
    static AutoreleasePool& current();

    void add(Ref* object);
    // Releases every object added so far, in the order they were added. Objects
    // autoreleased while draining go to the next drain.
    void drain();
    std::size_t size() const { return objects_.size(); }
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> objects_;
};

// create() of the engine's convention: new, init, autorelease; null when init fails.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(static_cast<Args&&>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// A member that keeps one reference to the object it points at: assigning retains the new object
// before releasing the old one, so assigning the object it already holds is safe. Only reset()
// needs T's whole type; a holder whose T is only declared can still be destroyed.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(const RefPtr&) = delete;
    RefPtr& operator=(const RefPtr&) = delete;
    ~RefPtr() {
        if (ref_) ref_->release();
    }

    void reset(T* object) {
        Ref* ref = object;
        if (ref) ref->retain();
        if (ref_) ref_->release();
        ref_ = ref;
        object_ = object;
    }
    T* get() const { return object_; }

private:
    T* object_ = nullptr;
    Ref* ref_ = nullptr;
};

}  // namespace eng
