/*
 * Counts owners of an object and deletes it when the last one releases. The pool holds one pending
 * release per addObject call, so an object added twice is released twice.
 */
#include "engine/base/Ref.h"

#include <algorithm>

#include "engine/base/Assert.h"

namespace eng {

Ref::~Ref() = default;

void Ref::retain() {
    ENG_ASSERT(referenceCount_ > 0, "retain of a destroyed object");
    ++referenceCount_;
}

void Ref::release() {
    ENG_ASSERT(referenceCount_ > 0, "release of a destroyed object");
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return &pool;
}

void AutoreleasePool::addObject(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    // Releasing may run destructors that autorelease more objects. Swapping first sends those to
    // objects_, so the loop's vector never grows under its iterator.
    draining_.swap(objects_);
    for (Ref* object : draining_) object->release();
    draining_.clear();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace eng
