/*
 * Derives thin container classes from the standard and Boost ones, fixing the allocator and
 * leaving storage, lookup and iteration to the base. Each class inherits the base's constructors
 * and adds no data, so slicing one to its base loses nothing. Only the hashed containers change
 * behaviour as well, through the bucket count of their default constructor. The base destructors
 * are not virtual, so an object must not be deleted through a pointer to its base.
 */
#pragma once

#include <functional>
#include <list>
#include <map>
#include <utility>
#include <vector>

#include <boost/functional/hash.hpp>
#include <boost/pool/pool_alloc.hpp>
#include <boost/unordered_map.hpp>
#include <boost/unordered_set.hpp>

// Program-wide container aliases. Their storage comes from Boost's process-wide, mutex-guarded
// pools (one pool per element size): vectors from the array pool allocator, node containers from
// the fast single-node pool allocator; every pool first asks for 32 elements and has no upper
// bound. The containers themselves carry no lock.
namespace bc {

typedef boost::default_user_allocator_new_delete DefaultUserAllocator;
typedef boost::details::pool::default_mutex PoolMutex;
// These values are part of the pool's type: an allocator built with other numbers draws from a
// different pool, and memory taken from one must not be returned to the other.
enum { kPoolNextSize = 32, kPoolMaxSize = 0 };
// A minimum for default-constructed hashed containers; Boost may round it up, and the table still
// rehashes as it fills.
enum { kInitialBuckets = 11 };

template <class T, class UA = DefaultUserAllocator>
using PoolAllocator = boost::pool_allocator<T, UA, PoolMutex, kPoolNextSize, kPoolMaxSize>;

// A container rebinds this to its own node type, so the pool's slot size is that of the node, not
// of T.
template <class T, class UA = DefaultUserAllocator>
using FastPoolAllocator = boost::fast_pool_allocator<T, UA, PoolMutex, kPoolNextSize, kPoolMaxSize>;

template <class T, class UA = DefaultUserAllocator>
class vector : public std::vector<T, PoolAllocator<T, UA>> {
    typedef std::vector<T, PoolAllocator<T, UA>> Base;

public:
    using Base::Base;
    // Default, copy and move constructors are not inherited by the using-declaration, so they are
    // spelled out. The declared copy operations and destructor would suppress implicit moves;
    // without the two move members, std::move on a vector would copy.
    vector() {}
    vector(const vector& other) : Base(other) {}
    vector(vector&& other) : Base(std::move(other)) {}
    vector& operator=(const vector& other) { Base::operator=(other); return *this; }
    vector& operator=(vector&& other) { Base::operator=(std::move(other)); return *this; }
    ~vector() {}
};

template <class T, class UA = DefaultUserAllocator>
class list : public std::list<T, FastPoolAllocator<T, UA>> {
    typedef std::list<T, FastPoolAllocator<T, UA>> Base;

public:
    using Base::Base;
    list() {}
    list(const list& other) : Base(other) {}
    list(list&& other) : Base(std::move(other)) {}
    list& operator=(const list& other) { Base::operator=(other); return *this; }
    // Pool allocators of one type compare equal, so the nodes can change hands without moving the
    // elements one by one.
    list& operator=(list&& other) { Base::operator=(std::move(other)); return *this; }
    ~list() {}
};

template <class K, class V, class Compare = std::less<K>, class UA = DefaultUserAllocator>
class map : public std::map<K, V, Compare, FastPoolAllocator<std::pair<const K, V>, UA>> {
    // The allocator's value type has to match the map's own, in which the key is const.
    typedef std::map<K, V, Compare, FastPoolAllocator<std::pair<const K, V>, UA>> Base;

public:
    using Base::Base;
    map() {}
    map(const map& other) : Base(other) {}
    map(map&& other) : Base(std::move(other)) {}
    map& operator=(const map& other) { Base::operator=(other); return *this; }
    map& operator=(map&& other) { Base::operator=(std::move(other)); return *this; }
    ~map() {}
};

template <class K, class V, class Hash = boost::hash<K>, class Pred = std::equal_to<K>,
          class UA = DefaultUserAllocator>
class unordered_map
    : public boost::unordered_map<K, V, Hash, Pred, FastPoolAllocator<std::pair<const K, V>, UA>> {
    typedef boost::unordered_map<K, V, Hash, Pred, FastPoolAllocator<std::pair<const K, V>, UA>>
        Base;

public:
    using Base::Base;
    unordered_map() : Base(kInitialBuckets) {}
    unordered_map(const unordered_map& other) : Base(other) {}
    unordered_map(unordered_map&& other) : Base(std::move(other)) {}
    unordered_map& operator=(const unordered_map& other) { Base::operator=(other); return *this; }
    unordered_map& operator=(unordered_map&& other) {
        Base::operator=(std::move(other));
        return *this;
    }
    ~unordered_map() {}
};

template <class K, class Hash = boost::hash<K>, class Pred = std::equal_to<K>,
          class UA = DefaultUserAllocator>
class unordered_set : public boost::unordered_set<K, Hash, Pred, FastPoolAllocator<K, UA>> {
    typedef boost::unordered_set<K, Hash, Pred, FastPoolAllocator<K, UA>> Base;

public:
    using Base::Base;
    unordered_set() : Base(kInitialBuckets) {}
    unordered_set(const unordered_set& other) : Base(other) {}
    unordered_set(unordered_set&& other) : Base(std::move(other)) {}
    unordered_set& operator=(const unordered_set& other) { Base::operator=(other); return *this; }
    unordered_set& operator=(unordered_set&& other) {
        Base::operator=(std::move(other));
        return *this;
    }
    ~unordered_set() {}
};

}  // namespace bc

// A second name of bc::vector (the task pool's unit list).
namespace tc {
// An alias, not a derived class: both names denote one type, so values pass between them without
// conversion.
template <class T, class UA = bc::DefaultUserAllocator>
using vector = bc::vector<T, UA>;
}  // namespace tc
