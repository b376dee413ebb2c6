#pragma once

#include "foundation/Containers.h"
#include "foundation/Lock.h"

// Dense table of pointer values addressed by an id. An erased value's slot becomes null and
// its index is reused by a later insert (the index freed last first), so iterating over the
// slots stays valid while erasing; callers skip null slots. The table owns nothing.
template <class K, class V, class Map = bc::unordered_map<K, unsigned int>>
class CIndexedVector {
public:
    typedef V* iterator;
    typedef const V* const_iterator;

    // False, with nothing changed, when id is already present.
    bool insert(K id, V value) {
        if (index_.find(id) != index_.end()) return false;
        unsigned int slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
            slots_[slot] = value;
        } else {
            slot = static_cast<unsigned int>(slots_.size());
            slots_.push_back(value);
        }
        index_[id] = slot;
        return true;
    }

    // False when id is absent.
    bool erase(K id) {
        typename Map::iterator it = index_.find(id);
        if (it == index_.end()) return false;
        unsigned int slot = it->second;
        index_.erase(it);
        slots_[slot] = V();
        free_.push_back(slot);
        return true;
    }

    bool empty() const { return index_.empty(); }

    // Every slot, null ones included; nothing at all when no id is present.
    iterator begin() { return index_.empty() ? nullptr : slots_.data(); }
    iterator end() { return index_.empty() ? nullptr : slots_.data() + slots_.size(); }
    const_iterator begin() const { return index_.empty() ? nullptr : slots_.data(); }
    const_iterator end() const { return index_.empty() ? nullptr : slots_.data() + slots_.size(); }

    // Removes every id and nulls every slot; the following inserts reuse indexes 0, 1, 2, ...
    void clear() {
        index_.clear();
        free_.clear();
        free_.reserve(slots_.size());
        for (std::size_t i = slots_.size(); i > 0; --i) {
            slots_[i - 1] = V();
            free_.push_back(static_cast<unsigned int>(i - 1));
        }
    }

private:
    bc::vector<V> slots_;
    Map index_;
    bc::vector<unsigned int> free_;
};

// CIndexedVector with a lock taken by insert and erase; callers that iterate or clear take it
// with Lock and Unlock.
template <class K, class V, class Map = bc::unordered_map<K, unsigned int>>
class CIndexedVectorWithLock : public CIndexedVector<K, V, Map> {
    typedef CIndexedVector<K, V, Map> Base;

public:
    bool insert(K id, V value) {
        CScopedLock guard(lock_);
        return Base::insert(id, value);
    }
    bool erase(K id) {
        CScopedLock guard(lock_);
        return Base::erase(id);
    }

    void Lock() const { lock_.Lock(); }
    void Unlock() const { lock_.Unlock(); }

private:
    CLock lock_;
};
