// Retaining arrays.
#include "engine/base/Array.h"

#include <algorithm>
#include <utility>

namespace eng {

// Implements two containers that own one reference per stored entry: retained on insertion,
// released on removal or destruction. Array finds objects by address with a linear search, while
// SortedArray keeps its items in key order and finds them by binary search. Removal takes the
// entry out of the vector before releasing it, because a release may destroy the object and run
// code that comes back to the container.
Array* Array::create() {
    return createAutoreleased<Array>();
}

Array* Array::createWithCapacity(std::size_t capacity) {
    Array* array = create();
    // Only reserves room; the array still starts with a count of 0.
    array->items_.reserve(capacity);
    return array;
}

Array::~Array() {
    removeAllObjects();
}

void Array::addObject(Ref* object) {
    if (!object) return;
    object->retain();
    items_.push_back(object);
}

void Array::insertObject(Ref* object, std::size_t index) {
    if (!object) return;
    object->retain();
    if (index >= items_.size())
        items_.push_back(object);
    else
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), object);
}

// An object added twice stays in the array once after this call, with its other reference still
// held.
bool Array::removeObject(Ref* object) {
    int index = indexOfObject(object);
    if (index < 0) return false;
    return removeObjectAtIndex(static_cast<std::size_t>(index));
}

bool Array::removeObjectAtIndex(std::size_t index) {
    if (index >= items_.size()) return false;
    Ref* object = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    object->release();  // last: its destructor may touch this array
    return true;
}

// The elements are moved to a local vector first, so a destructor that calls back finds an empty
// array and cannot disturb the loop.
void Array::removeAllObjects() {
    std::vector<Ref*> old;
    old.swap(items_);
    for (Ref* object : old) object->release();
}

int Array::indexOfObject(const Ref* object) const {
    auto it = std::find(items_.begin(), items_.end(), object);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

Ref* Array::objectAtIndex(std::size_t index) const {
    return index < items_.size() ? items_[index] : nullptr;
}

Ref* Array::lastObject() const {
    return items_.empty() ? nullptr : items_.back();
}

SortedArray* SortedArray::create() {
    return createAutoreleased<SortedArray>();
}

SortedArray::~SortedArray() {
    removeAllObjects();
}

void SortedArray::insertSortedObject(Ref* object, int key) {
    if (!object) return;
    object->retain();
    // upper_bound gives the place after all equal keys, which keeps their insertion order: adding
    // key 3 to 1, 3, 3, 5 inserts at index 3.
    auto it = std::upper_bound(items_.begin(), items_.end(), key,
                               [](int k, const Item& item) { return k < item.key; });
    items_.insert(it, Item{key, object});
}

bool SortedArray::removeObjectWithKey(int key) {
    std::size_t index = indexOfSortedKey(key);
    // The index may point at a larger key, so equality is checked: looking for 3 in 1, 4 gives
    // index 1, whose key is 4.
    if (index >= items_.size() || items_[index].key != key) return false;
    Ref* object = items_[index].object;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    object->release();
    return true;
}

void SortedArray::removeAllObjects() {
    std::vector<Item> old;
    old.swap(items_);
    for (const Item& item : old) item.object->release();
}

Ref* SortedArray::objectWithKey(int key) const {
    std::size_t index = indexOfSortedKey(key);
    return index < items_.size() && items_[index].key == key ? items_[index].object : nullptr;
}

// Relies on items_ being sorted by key, which insertSortedObject() maintains.
std::size_t SortedArray::indexOfSortedKey(int key) const {
    auto it = std::lower_bound(items_.begin(), items_.end(), key,
                               [](const Item& item, int k) { return item.key < k; });
    return static_cast<std::size_t>(it - items_.begin());
}

Ref* SortedArray::objectAtIndex(std::size_t index) const {
    return index < items_.size() ? items_[index].object : nullptr;
}

}  // namespace eng
