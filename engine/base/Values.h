#pragma once
// Value objects passed around as notification objects and kept in containers. Receivers tell the
// kinds apart with dynamic_cast (a text object is an eng::String, and so on).
//   String, Integer, Bool, Double   single values
//   Array                           ordered, retains its elements
//   Dictionary                      text keys in sorted order, retains its values

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class String : public Ref {
public:
    static String* create(std::string value);
    const std::string& getString() const { return value_; }
    const char* getCString() const { return value_.c_str(); }
    size_t length() const { return value_.size(); }
    // The text read as a number; 0 when it does not start with one.
    int intValue() const;
    double doubleValue() const;
    bool isEqual(const String* other) const { return other && other->value_ == value_; }

private:
    explicit String(std::string value) : value_(std::move(value)) {}
    std::string value_;
};

class Integer : public Ref {
public:
    static Integer* create(int value);
    int getValue() const { return value_; }

private:
    explicit Integer(int value) : value_(value) {}
    int value_;
};

class Bool : public Ref {
public:
    static Bool* create(bool value);
    bool getValue() const { return value_; }

private:
    explicit Bool(bool value) : value_(value) {}
    bool value_;
};

class Double : public Ref {
public:
    static Double* create(double value);
    double getValue() const { return value_; }

private:
    explicit Double(double value) : value_(value) {}
    double value_;
};

class Array : public Ref {
public:
    static Array* create();
    static Array* createWithCapacity(size_t capacity);
    ~Array() override;

    size_t count() const { return items_.size(); }
    // Null when index is out of range.
    Ref* objectAtIndex(size_t index) const;
    Ref* lastObject() const { return items_.empty() ? nullptr : items_.back(); }
    bool containsObject(const Ref* object) const;
    // The index of the first occurrence, or -1.
    long indexOfObject(const Ref* object) const;

    void addObject(Ref* object);
    void insertObject(Ref* object, size_t index);
    // Removes the first occurrence.
    void removeObject(Ref* object);
    void removeObjectAtIndex(size_t index);
    void removeLastObject();
    void removeAllObjects();

    const std::vector<Ref*>& data() const { return items_; }
    std::vector<Ref*>::const_iterator begin() const { return items_.begin(); }
    std::vector<Ref*>::const_iterator end() const { return items_.end(); }

private:
    Array() = default;
    std::vector<Ref*> items_;
};

class Dictionary : public Ref {
public:
    static Dictionary* create();
    ~Dictionary() override;

    size_t count() const { return items_.size(); }
    // Null when the key is absent.
    Ref* objectForKey(const std::string& key) const;
    // Replaces (and releases) an earlier value under the same key. A null object removes the key.
    void setObject(Ref* object, const std::string& key);
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    // The keys in sorted order.
    std::vector<std::string> allKeys() const;

    // Typed look-ups: the value when it is of that kind, else the fallback.
    const String* stringForKey(const std::string& key) const;
    std::string valueForKey(const std::string& key, const std::string& fallback = "") const;
    int intForKey(const std::string& key, int fallback = 0) const;

    const std::map<std::string, Ref*>& data() const { return items_; }

private:
    Dictionary() = default;
    std::map<std::string, Ref*> items_;
};

}  // namespace eng
