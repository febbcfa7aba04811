#pragma once
// Intrusive reference counting and the autorelease pool.
//
// A Ref starts with a count of 1, owned by whoever created it. create(...) factories hand the
// object to the autorelease pool, so it lives until the end of the frame unless someone retains it.
// Counts are not atomic and the pool is not locked: create, retain and release Refs on the
// game-loop thread only (other threads hand work over with Scheduler::performFunctionInMainThread).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the count reaches 0.
    void release();
    // Adds the object to the autorelease pool, which releases it once at the next drain.
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    unsigned referenceCount_ = 1;
};

// Objects handed over by autorelease(); the director drains it at the end of every frame.
// Game-loop thread only.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    // Releases every object once, in the order they were added. Objects autoreleased while the
    // pool drains wait for the next drain.
    void drain();
    size_t size() const { return objects_.size(); }
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

// A retained Ref in a type of its own, so containers and members cannot forget the release.
// The one shape behind every create(...): `object`, just allocated by the class's own create
// (which may reach a private constructor), is initialised by init(object); on success it goes to
// the autorelease pool and is returned, else it is destroyed and null is returned.
template <class T, class Init>
T* createWith(T* object, Init&& init) {
    if (!init(object)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(const RefPtr& o) {  // NOLINT(bugprone-unhandled-self-assignment): reset retains first
        reset(o.p_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            T* old = p_;
            p_ = o.p_;
            o.p_ = nullptr;
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* p) {
        reset(p);
        return *this;
    }
    void reset(T* p = nullptr) {
        if (p) p->retain();
        T* old = p_;
        p_ = p;
        if (old) old->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

}  // namespace eng
