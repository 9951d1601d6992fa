// Retaining arrays of engine objects: one in insertion order, one kept sorted by an int key.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

// Holds one reference on every element (an element added twice is held twice). Indexes out of
// range answer null or do nothing rather than crash: callers index with counts from the server.
class Array : public Ref {
public:
    static Array* create();
    static Array* createWithCapacity(std::size_t capacity);
    ~Array() override;
    bool init() { return true; }

    void addObject(Ref* object);                        // null is ignored
    void insertObject(Ref* object, std::size_t index);  // index past the end appends
    // Removes the first occurrence; false when the object is not held.
    bool removeObject(Ref* object);
    bool removeObjectAtIndex(std::size_t index);
    void removeAllObjects();
    // Index of the first occurrence, or -1.
    int indexOfObject(const Ref* object) const;
    Ref* objectAtIndex(std::size_t index) const;
    Ref* lastObject() const;
    std::size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    template <typename T>
    T* at(std::size_t index) const {
        return dynamic_cast<T*>(objectAtIndex(index));
    }

    // A copy of the current elements, for walks whose calls may change the array.
    std::vector<Ref*> snapshot() const { return items_; }
    std::vector<Ref*>::const_iterator begin() const { return items_.begin(); }
    std::vector<Ref*>::const_iterator end() const { return items_.end(); }

private:
    std::vector<Ref*> items_;
};

// Elements ordered by ascending key; equal keys keep insertion order. Retains its elements.
class SortedArray : public Ref {
public:
    static SortedArray* create();
    ~SortedArray() override;
    bool init() { return true; }

    void insertSortedObject(Ref* object, int key);
    // Removes the element with that key (the first one when several share it); false when none.
    bool removeObjectWithKey(int key);
    void removeAllObjects();
    Ref* objectWithKey(int key) const;
    // Position of the first element whose key is >= key (count() when none).
    std::size_t indexOfSortedKey(int key) const;
    Ref* objectAtIndex(std::size_t index) const;
    std::size_t count() const { return items_.size(); }

private:
    struct Item {
        int key;
        Ref* object;
    };
    std::vector<Item> items_;
};

}  // namespace eng
