#pragma once
// The library's memory managers besides the object pools: a size-class allocator whose blocks name
// their owning pool, and a manager that carves allocations out of large preallocated areas.

#include <atomic>
#include <cstdint>

#include "foundation/ConcurrentQueue.h"
#include "foundation/Containers.h"
#include "foundation/Lock.h"
#include "foundation/MapVector.h"
#include "foundation/Singleton.h"
#include "foundation/Thread.h"

// Size class of a request of n bytes: 0 for n = 0, else the number of significant bits of
// (n - 1) >> 3. So 1..8 -> 0, 9..16 -> 1, 17..32 -> 2, and class k >= 1 covers 8 * 2^(k-1) + 1 to
// 8 * 2^k bytes.
unsigned ConvertMemorySizeToFixedSizePoolIndex(unsigned n);

// The pool of one size class; a block it hands out includes the owner word.
class CFixedSizeMemoryPoolInterface {
public:
    virtual ~CFixedSizeMemoryPoolInterface() {}
    virtual void* Allocate() = 0;
    virtual void Free(void* p) = 0;
};

// Blocks carry one owner word (the pool that made them, or null for the general heap) in front
// of the caller's bytes, so that Free needs no size. No pool is registered in this system, so
// every block comes from the general heap.
class CFixedSizeMemoryAllocator : public CSingleton<CFixedSizeMemoryAllocator> {
public:
    enum { POOL_COUNT = 20 };

    CFixedSizeMemoryAllocator();
    // Deletes every pool present in the table.
    virtual ~CFixedSizeMemoryAllocator();
    virtual void Cleanup() {}

    CFixedSizeMemoryAllocator(const CFixedSizeMemoryAllocator&) = delete;
    CFixedSizeMemoryAllocator& operator=(const CFixedSizeMemoryAllocator&) = delete;

    // At least n bytes; throws std::bad_alloc when the heap refuses.
    void* Allocate(unsigned n);
    // Takes back a block of Allocate; null is ignored.
    void Free(void* p);
    // The pool of n's size class, or null.
    CFixedSizeMemoryPoolInterface* FindFixedSizeMemoryPool(unsigned n) const;

private:
    CMapVector<CFixedSizeMemoryPoolInterface*> pools_;
    bc::unordered_map<void*, CFixedSizeMemoryPoolInterface*> owners_;
    CLock lock_;
};

// One free block of a chunk.
struct MemoryBlock {
    unsigned char* start;
    int size;
};

// Key of a free block: the larger size first, equal sizes by the smaller number first, so the
// first free block is always the largest.
struct MemoryBlockIndex {
    int size;
    short number;

    bool operator<(const MemoryBlockIndex& other) const
    {
        if (size != other.size)
            return size > other.size;
        return number < other.number;
    }
};

// Allocator over one or more areas: largest free block first; every free block is known by its
// start and end address (area bounds excepted), so a release merges with free neighbours of the
// same area.
class CMemoryChunk {
public:
    CMemoryChunk(unsigned char* area, int size);
    CMemoryChunk(const CMemoryChunk&) = delete;
    CMemoryChunk& operator=(const CMemoryChunk&) = delete;

    // Adds one more area.
    void AddMemory(unsigned char* area, int size);
    // n bytes from the largest free block, not cleared. When no free block is large enough, a
    // zero-filled block of the C heap instead, with fromHeap set (the chunk does not track it).
    // Null for n < 1. Throws std::bad_alloc when the heap refuses.
    unsigned char* AllocMemory(int n, bool& fromHeap);
    // Releases a block handed out from an area, merging it with free neighbours; anything else
    // is ignored.
    void FreeMemory(unsigned char* p);
    // True when half the areas are used, no block is free, or the largest free block is smaller
    // than twice the largest request.
    bool IsAllocRequired() const;

    // The next key number (the first is 1); wraps after 65,535.
    short GetCurrentMemoryBlockIndex();
    // The size recorded for p, or 0.
    int GetMemorySizeFromAddressPtr(unsigned char* p) const;
    void InsertStartAddressMatchData(unsigned char* a, const MemoryBlockIndex& key);
    void InsertEndAddressMatchData(unsigned char* a, const MemoryBlockIndex& key);
    bool IsStartBoundPtr(unsigned char* a) const;
    bool IsEndBoundPtr(unsigned char* a) const;

    // Inspection.
    std::int64_t GetTotalSize() const { return total_; }
    std::int64_t GetUsedSize() const { return used_; }
    int GetLargestRequest() const { return largest_; }
    // Free blocks, largest first.
    bc::vector<MemoryBlock> GetFreeBlocks() const;
    // True when the chunk's maps agree with each other (the chunk's invariant).
    bool CheckConsistency() const;

private:
    // Enters a free block under a key with a number no live block of its size has; false when
    // none is left (the block's bytes then stay unused).
    bool InsertFreeBlock(unsigned char* start, int size, MemoryBlockIndex& key);
    void AddArea(unsigned char* area, int size);

    bc::map<MemoryBlockIndex, MemoryBlock> free_;
    bc::map<unsigned char*, int> allocated_;
    bc::map<unsigned char*, MemoryBlockIndex> starts_;
    bc::map<unsigned char*, MemoryBlockIndex> ends_;
    bc::unordered_set<unsigned char*> areaStarts_;
    bc::unordered_set<unsigned char*> areaEnds_;
    short counter_;
    std::int64_t total_;
    std::int64_t used_;
    int largest_;
};

// Owns the areas of one chunk and queues releases for its worker.
class CMemoryManager : public CThread {
public:
    // One area of `size` bytes; throws std::bad_alloc when the heap refuses it.
    explicit CMemoryManager(int size);
    // Frees every area and deletes the chunk.
    virtual ~CMemoryManager();
    // Nothing: released addresses stay queued and no area is added.
    void WorkLoop() override {}

    unsigned char* AllocMemory(int n);
    // Queues p for the worker; the chunk is not touched.
    void FreeMemory(unsigned char* p);

    // Inspection.
    const CMemoryChunk& GetChunk() const { return *chunk_; }
    std::size_t GetAreaCount() const;
    std::size_t GetReleasedCount() const;
    int GetAreaSize() const { return size_; }

private:
    CMemoryChunk* chunk_;
    CLock chunkLock_;
    bc::vector<unsigned char*> areas_;
    CLock areasLock_;
    mutable CSwapableObject<bc::vector<unsigned char*>, 2> released_;
    CLock releasedLock_;
    std::atomic<bool> releasePending_;
    int size_;
    std::atomic<bool> allocationMade_;
};

// An allocation record of the controller.
struct MemoryInfo {
    unsigned char* address;
    int size;
};

// Front of the chunk memory manager. Order of use: Init, any number of AllocMemory and
// FreeMemory, Quit, Cleanup.
class CMemoryManagerController : public CSingleton<CMemoryManagerController> {
public:
    CMemoryManagerController();
    virtual ~CMemoryManagerController();
    // Deletes the manager.
    virtual void Cleanup();
    virtual void WorkLoop() {}

    CMemoryManagerController(const CMemoryManagerController&) = delete;
    CMemoryManagerController& operator=(const CMemoryManagerController&) = delete;

    // Creates the manager with an area of `size` bytes (once) and starts its thread; returns 1.
    int Init(int size);
    // Null before Init.
    unsigned char* AllocMemory(int n);
    void FreeMemory(unsigned char* p);
    // Terminates the manager's thread: its result, or -1 when it does not run.
    int Quit();

    CMemoryManager* GetManager() const { return manager_; }

private:
    CMemoryManager* manager_;
    bc::map<void*, MemoryInfo> records_;
    CLock recordsLock_;
    CLock managerLock_;
};
