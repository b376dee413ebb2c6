/*
 * Serves byte blocks by two separate routes. CFixedSizeMemoryAllocator picks a pool by size class
 * and stores the owner in front of the block, so that Free needs only the address. CMemoryChunk
 * carves blocks out of large areas and merges neighbours when they return; it takes no lock
 * itself. CMemoryManager puts locks around the chunk and only queues released blocks, while
 * CMemoryManagerController creates the manager in Init and forwards to it.
 */
#include "foundation/MemoryManager.h"

#include <cstdlib>
#include <new>

#include "foundation/Ownership.h"

// Index i covers sizes up to 8 << i: 1 to 8 give 0, 9 to 16 give 1, 17 to 32 give 2. For n = 100,
// 99 >> 3 is 12, which has four significant bits, so the index is 4 (up to 128).
unsigned ConvertMemorySizeToFixedSizePoolIndex(unsigned n)
{
    if (n == 0)
        return 0;
    unsigned v = (n - 1) >> 3;
    unsigned bits = 0;
    while (v != 0) {
        ++bits;
        v >>= 1;
    }
    return bits;
}

// ---------------------------------------------------------------------------------------------
// CFixedSizeMemoryAllocator

namespace {
// The word stored in front of each block: its pool, or null when it came from new[].
typedef CFixedSizeMemoryPoolInterface* OwnerWord;
}

CFixedSizeMemoryAllocator::CFixedSizeMemoryAllocator() : pools_(POOL_COUNT) {}

CFixedSizeMemoryAllocator::~CFixedSizeMemoryAllocator()
{
    // Blocks still out name their pool in the owner word, so they must be freed before this runs.
    for (unsigned i = 0; i < pools_.Size(); ++i)
        SafeDelete(pools_[i]);
    pools_.Clear();
}

CFixedSizeMemoryPoolInterface* CFixedSizeMemoryAllocator::FindFixedSizeMemoryPool(unsigned n) const
{
    // Null for an index beyond the table as well as for a slot without a pool; both send the
    // request to the heap.
    return pools_.Get(ConvertMemorySizeToFixedSizePoolIndex(n));
}

void* CFixedSizeMemoryAllocator::Allocate(unsigned n)
{
    CFixedSizeMemoryPoolInterface* pool = FindFixedSizeMemoryPool(n);
    // A pool's block must have room for the owner word besides the n bytes. The cast widens n
    // before the addition, so a size near the unsigned limit does not wrap on a 64-bit platform.
    void* block = pool != nullptr ? pool->Allocate() : new char[static_cast<std::size_t>(n) + sizeof(OwnerWord)];
    if (block == nullptr)
        throw std::bad_alloc();
    *static_cast<OwnerWord*>(block) = pool;
    return static_cast<char*>(block) + sizeof(OwnerWord);
}

void CFixedSizeMemoryAllocator::Free(void* p)
{
    if (p == nullptr)
        return;
    // Steps back to the true start of the block, which is the address both release paths expect.
    char* block = static_cast<char*>(p) - sizeof(OwnerWord);
    CFixedSizeMemoryPoolInterface* pool = *reinterpret_cast<OwnerWord*>(block);
    if (pool != nullptr)
        pool->Free(block);
    else
        delete[] block;
}

// ---------------------------------------------------------------------------------------------
// CMemoryChunk

CMemoryChunk::CMemoryChunk(unsigned char* area, int size) : counter_(0), total_(0), used_(0), largest_(0)
{
    AddArea(area, size);
}

void CMemoryChunk::AddMemory(unsigned char* area, int size) { AddArea(area, size); }

void CMemoryChunk::AddArea(unsigned char* area, int size)
{
    if (area == nullptr || size < 1)
        return;
    MemoryBlockIndex key;
    InsertFreeBlock(area, size, key);
    // Area bounds are kept apart from starts_ and ends_. Since merging looks only in those two
    // maps, blocks of two areas that happen to touch are never joined.
    areaStarts_.insert(area);
    areaEnds_.insert(area + size);
    total_ += size;
}

short CMemoryChunk::GetCurrentMemoryBlockIndex()
{
    // Wraps through the whole 16-bit range: 32767 is followed by -32768, and -1 by 0.
    counter_ = static_cast<short>(static_cast<unsigned short>(counter_) + 1);
    return counter_;
}

// On success key names the new entry, and the caller must record it at the block's bounds. False
// means that all 65536 numbers are taken for this size; the block is then not listed.
bool CMemoryChunk::InsertFreeBlock(unsigned char* start, int size, MemoryBlockIndex& key)
{
    // The 16-bit numbers repeat; a number that a live block of the same size holds is skipped.
    for (int attempt = 0; attempt < 0x10000; ++attempt) {
        key = MemoryBlockIndex{size, GetCurrentMemoryBlockIndex()};
        if (free_.insert(std::make_pair(key, MemoryBlock{start, size})).second)
            return true;
    }
    return false;
}

int CMemoryChunk::GetMemorySizeFromAddressPtr(unsigned char* p) const
{
    auto it = allocated_.find(p);
    return it != allocated_.end() ? it->second : 0;
}

bool CMemoryChunk::IsStartBoundPtr(unsigned char* a) const { return areaStarts_.count(a) != 0; }

bool CMemoryChunk::IsEndBoundPtr(unsigned char* a) const { return areaEnds_.count(a) != 0; }

void CMemoryChunk::InsertStartAddressMatchData(unsigned char* a, const MemoryBlockIndex& key)
{
    if (!IsStartBoundPtr(a))
        starts_.insert(std::make_pair(a, key));
}

void CMemoryChunk::InsertEndAddressMatchData(unsigned char* a, const MemoryBlockIndex& key)
{
    if (!IsEndBoundPtr(a))
        ends_.insert(std::make_pair(a, key));
}

unsigned char* CMemoryChunk::AllocMemory(int n, bool& fromHeap)
{
    fromHeap = false;
    if (n < 1)
        return nullptr;
    if (n > largest_)
        largest_ = n;
    // Only the first entry is tested, so free_ has to be ordered with the largest block first.
    if (free_.empty() || free_.begin()->second.size < n) {
        // A heap block gets no entry in allocated_; fromHeap tells the caller to keep track of it.
        void* p = std::calloc(static_cast<std::size_t>(n), 1);
        if (p == nullptr)
            throw std::bad_alloc();
        used_ += n;
        fromHeap = true;
        return static_cast<unsigned char*>(p);
    }
    // Copied, because the entry is erased next. Taking 30 bytes from a free block of 100 at A
    // returns A and lists the remaining 70 at A + 30; the end entry at A + 100, if there is one,
    // is switched to the new key.
    const MemoryBlock block = free_.begin()->second;
    free_.erase(free_.begin());
    unsigned char* start = block.start;
    unsigned char* end = block.start + block.size;
    const int rest = block.size - n;
    starts_.erase(start);
    if (rest > 0) {
        MemoryBlockIndex key;
        if (InsertFreeBlock(start + n, rest, key)) {
            InsertStartAddressMatchData(start + n, key);
            auto e = ends_.find(end);
            if (e != ends_.end())
                e->second = key;
        } else {
            // The remainder is not listed, so its end entry would name a key that no longer
            // exists.
            ends_.erase(end);
        }
    } else {
        ends_.erase(end);
    }
    allocated_[start] = n;
    used_ += n;
    return start;
}

void CMemoryChunk::FreeMemory(unsigned char* p)
{
    if (p == nullptr)
        return;
    auto record = allocated_.find(p);
    // A second release of the same address, or a block that came from the heap, ends here.
    if (record == allocated_.end() || record->second < 1)
        return;
    const int s = record->second;

    // The block after this one starts at p + s, the one before ends at p. Freeing 30 bytes at A +
    // 30 between free blocks of 30 at A and 40 at A + 60 yields a single block of 100 at A.
    auto nextIt = starts_.find(p + s);
    auto prevIt = ends_.find(p);
    auto nextBlock = nextIt != starts_.end() ? free_.find(nextIt->second) : free_.end();
    auto prevBlock = prevIt != ends_.end() ? free_.find(prevIt->second) : free_.end();
    const bool hasNext = nextBlock != free_.end();
    const bool hasPrev = prevBlock != free_.end();

    unsigned char* start = p;
    int size = s;
    if (hasNext) {
        size += nextBlock->second.size;
        free_.erase(nextBlock);
        starts_.erase(nextIt);
    }
    if (hasPrev) {
        start = prevBlock->second.start;
        size += prevBlock->second.size;
        free_.erase(prevBlock);
        ends_.erase(prevIt);
    }
    unsigned char* end = start + size;
    // Any entries left at the merged block's bounds name the blocks just merged.
    starts_.erase(start);
    ends_.erase(end);
    MemoryBlockIndex key;
    if (InsertFreeBlock(start, size, key)) {
        // These inserts do not overwrite, which is why old entries at both bounds are erased
        // first.
        InsertStartAddressMatchData(start, key);
        InsertEndAddressMatchData(end, key);
    }
    // Subtracts s, not the merged size: the neighbours were already free.
    used_ -= s;
    allocated_.erase(record);
}

bool CMemoryChunk::IsAllocRequired() const
{
    if (total_ <= 0 || free_.empty())
        return true;
    // 512 bytes used out of 1024 already count as half.
    if (static_cast<double>(used_) / static_cast<double>(total_) >= 0.5)
        return true;
    // Asks for room for two requests of the largest size seen: with 300, a biggest free block of
    // 599 gives true and 600 false. The 64-bit product cannot overflow.
    return static_cast<std::int64_t>(free_.begin()->second.size) < 2 * static_cast<std::int64_t>(largest_);
}

bc::vector<MemoryBlock> CMemoryChunk::GetFreeBlocks() const
{
    bc::vector<MemoryBlock> blocks;
    for (const auto& entry : free_)
        blocks.push_back(entry.second);
    return blocks;
}

// Checks both directions: each free block must be found at its bounds under its own key, and each
// bound entry must lead back to a block there. allocated_ and the byte totals are not examined.
bool CMemoryChunk::CheckConsistency() const
{
    for (const auto& entry : free_) {
        const MemoryBlockIndex& key = entry.first;
        const MemoryBlock& b = entry.second;
        if (key.size != b.size)
            return false;
        if (!IsStartBoundPtr(b.start)) {
            auto s = starts_.find(b.start);
            if (s == starts_.end() || s->second.size != key.size || s->second.number != key.number)
                return false;
        }
        if (!IsEndBoundPtr(b.start + b.size)) {
            auto e = ends_.find(b.start + b.size);
            if (e == ends_.end() || e->second.size != key.size || e->second.number != key.number)
                return false;
        }
    }
    for (const auto& entry : starts_)
        if (free_.count(entry.second) == 0 || free_.find(entry.second)->second.start != entry.first)
            return false;
    for (const auto& entry : ends_) {
        auto b = free_.find(entry.second);
        if (b == free_.end() || b->second.start + b->second.size != entry.first)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// CMemoryManager

CMemoryManager::CMemoryManager(int size)
    : chunk_(nullptr), releasePending_(false), size_(size), allocationMade_(false)
{
    unsigned char* area = nullptr;
    // With a size of zero or less the chunk starts without an area.
    if (size > 0) {
        area = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(size)));
        if (area == nullptr)
            throw std::bad_alloc();
    }
    try {
        chunk_ = new CMemoryChunk(area, size);
        if (area != nullptr)
            areas_.push_back(area);
    } catch (...) {
        // The destructor does not run when a constructor throws, so both allocations are undone
        // here.
        delete chunk_;
        std::free(area);
        throw;
    }
}

CMemoryManager::~CMemoryManager()
{
    Terminate();
    // Holds the first area and the blocks the chunk took from the heap, all obtained with malloc
    // or calloc.
    for (unsigned char* area : areas_)
        std::free(area);
    areas_.clear();
    SafeDelete(chunk_);
}

unsigned char* CMemoryManager::AllocMemory(int n)
{
    allocationMade_.store(true, std::memory_order_relaxed);
    bool fromHeap = false;
    unsigned char* p = nullptr;
    {
        CScopedLock guard(chunkLock_);
        p = chunk_->AllocMemory(n, fromHeap);
    }
    // chunkLock_ is released before areasLock_ is taken, so the two are never nested here.
    if (fromHeap) {
        CScopedLock guard(areasLock_);
        areas_.push_back(p);
    }
    return p;
}

// Only queues the address, null included; the chunk is not touched, so the bytes are not reusable
// when this returns.
void CMemoryManager::FreeMemory(unsigned char* p)
{
    {
        CScopedLock guard(releasedLock_);
        released_.Get()->push_back(p);
    }
    releasePending_.store(true, std::memory_order_relaxed);
}

std::size_t CMemoryManager::GetAreaCount() const
{
    CScopedLock guard(areasLock_);
    return areas_.size();
}

std::size_t CMemoryManager::GetReleasedCount() const
{
    CScopedLock guard(releasedLock_);
    // Counts the current list only, not one that has been swapped out.
    return released_.Get()->size();
}

// ---------------------------------------------------------------------------------------------
// CMemoryManagerController

CMemoryManagerController::CMemoryManagerController() : manager_(nullptr) {}

CMemoryManagerController::~CMemoryManagerController() { Cleanup(); }

void CMemoryManagerController::Cleanup()
{
    SafeDelete(manager_);
    manager_ = nullptr;
}

// A repeated call keeps the existing manager and ignores size, but calls StartThread again. No
// lock guards manager_, so Init and Cleanup must not overlap with other calls.
int CMemoryManagerController::Init(int size)
{
    if (manager_ == nullptr)
        manager_ = new CMemoryManager(size);
    manager_->StartThread();
    return 1;
}

unsigned char* CMemoryManagerController::AllocMemory(int n)
{
    // Null before Init and after Cleanup.
    return manager_ != nullptr ? manager_->AllocMemory(n) : nullptr;
}

void CMemoryManagerController::FreeMemory(unsigned char* p)
{
    if (manager_ != nullptr)
        manager_->FreeMemory(p);
}

int CMemoryManagerController::Quit() { return manager_ != nullptr ? manager_->Terminate() : -1; }
