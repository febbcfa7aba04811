/*
 * Implements the reference-counted value objects and the two containers that hold them. The create
 * functions return autoreleased objects, so a caller that wants to keep one must retain it or put
 * it in a container. A container retains an object on the way in and releases it on the way out.
 * It updates its own storage before each release, because a release may run a destructor that
 * comes back to the container. Look-ups hand out pointers without retaining them.
 */
#include "engine/base/Values.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/Assert.h"

namespace eng {

String* String::create(std::string value) {
    auto* s = new String(std::move(value));
    s->autorelease();
    return s;
}

int String::intValue() const {
    // Parsing skips leading white space and stops at the first character that does not fit: "12px"
    // gives 12 and "3.9" gives 3.
    return static_cast<int>(std::strtol(value_.c_str(), nullptr, 10));
}
double String::doubleValue() const {
    return std::strtod(value_.c_str(), nullptr);
}

Integer* Integer::create(int value) {
    auto* v = new Integer(value);
    v->autorelease();
    return v;
}

Bool* Bool::create(bool value) {
    auto* v = new Bool(value);
    v->autorelease();
    return v;
}

Double* Double::create(double value) {
    auto* v = new Double(value);
    v->autorelease();
    return v;
}

// ---- Array

Array* Array::create() {
    auto* a = new Array();
    a->autorelease();
    return a;
}

Array* Array::createWithCapacity(size_t capacity) {
    Array* a = create();
    // Only sets memory aside; count() is still 0.
    a->items_.reserve(capacity);
    return a;
}

Array::~Array() {
    removeAllObjects();
}

Ref* Array::objectAtIndex(size_t index) const {
    return index < items_.size() ? items_[index] : nullptr;
}

bool Array::containsObject(const Ref* object) const {
    return indexOfObject(object) >= 0;
}

long Array::indexOfObject(const Ref* object) const {
    // Compares pointers, not contents: two String objects with the same text are different
    // elements.
    auto it = std::find(items_.begin(), items_.end(), object);
    return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
}

void Array::addObject(Ref* object) {
    ENG_ASSERT(object, "Array::addObject(nullptr)");
    if (!object) return;
    object->retain();
    items_.push_back(object);
}

void Array::insertObject(Ref* object, size_t index) {
    ENG_ASSERT(object && index <= items_.size(), "Array::insertObject: bad object or index");
    // Repeats the asserted condition, so bad arguments leave the array unchanged whenever
    // execution gets past the assertion. An index equal to count() is valid and appends.
    if (!object || index > items_.size()) return;
    object->retain();
    items_.insert(items_.begin() + static_cast<long>(index), object);
}

void Array::removeObject(Ref* object) {
    long i = indexOfObject(object);
    if (i >= 0) removeObjectAtIndex(static_cast<size_t>(i));
}

void Array::removeObjectAtIndex(size_t index) {
    if (index >= items_.size()) return;
    Ref* object = items_[index];
    // The slot goes before the release, which may destroy the object; its destructor must not find
    // a dangling pointer here.
    items_.erase(items_.begin() + static_cast<long>(index));
    object->release();
}

void Array::removeLastObject() {
    if (!items_.empty()) removeObjectAtIndex(items_.size() - 1);
}

void Array::removeAllObjects() {
    // Releasing may destroy objects that touch this array; detach the elements first.
    std::vector<Ref*> old;
    old.swap(items_);
    for (Ref* object : old) object->release();
}

// ---- Dictionary

Dictionary* Dictionary::create() {
    auto* d = new Dictionary();
    d->autorelease();
    return d;
}

Dictionary::~Dictionary() {
    removeAllObjects();
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    auto it = items_.find(key);
    return it == items_.end() ? nullptr : it->second;
}

void Dictionary::setObject(Ref* object, const std::string& key) {
    if (!object) {
        removeObjectForKey(key);
        return;
    }
    // Retained before the old value is released, so setting the same object under its key again
    // cannot drop its last reference.
    object->retain();
    // emplace leaves an existing entry alone and returns its position, so the value is then
    // exchanged by hand.
    auto [it, inserted] = items_.emplace(key, object);
    if (!inserted) {
        Ref* old = it->second;
        it->second = object;
        old->release();
    }
}

void Dictionary::removeObjectForKey(const std::string& key) {
    auto it = items_.find(key);
    if (it == items_.end()) return;
    Ref* old = it->second;
    items_.erase(it);
    old->release();
}

void Dictionary::removeAllObjects() {
    std::map<std::string, Ref*> old;
    old.swap(items_);
    for (auto& [key, object] : old) object->release();
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(items_.size());
    for (auto& [key, object] : items_) keys.push_back(key);
    return keys;
}

const String* Dictionary::stringForKey(const std::string& key) const {
    return dynamic_cast<const String*>(objectForKey(key));
}

std::string Dictionary::valueForKey(const std::string& key, const std::string& fallback) const {
    // Values of other kinds are not converted: an Integer under this key yields the fallback.
    const String* s = stringForKey(key);
    return s ? s->getString() : fallback;
}

int Dictionary::intForKey(const std::string& key, int fallback) const {
    Ref* o = objectForKey(key);
    if (auto* i = dynamic_cast<Integer*>(o)) return i->getValue();
    // Text is parsed, so "12" gives 12, but text without a number gives 0 and not the fallback.
    if (auto* s = dynamic_cast<String*>(o)) return s->intValue();
    return fallback;
}

}  // namespace eng
