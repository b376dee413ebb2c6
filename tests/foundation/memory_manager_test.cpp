/*
 * Tests the memory layers from the bottom up: raw blocks, the allocator with size classes, the
 * chunk that carves blocks out of areas, and the controller in front of the manager. A chunk
 * serves a request from its largest free block, turns to the heap when that is too small, and
 * merges neighbours on release. The manager queues releases, so the chunk's used size does not
 * drop at once. Controller calls have an order: Init, then allocation and release, then Quit and
 * Cleanup.
 */
#include "foundation/Memory.h"
#include "foundation/MemoryManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <sys/resource.h>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Header {
    int type;
};

TEST(Memory, AllocAndFreeRawBlocks)
{
    // The template argument is the pointer type to return, and the size is in bytes, independent
    // of the size of Header.
    Header* h = AllocMemory<Header*>(64);
    ASSERT_NE(h, nullptr);
    h->type = 3;
    std::memset(h, 0xAB, 64);
    FreeMemory(h);
    const unsigned char* c = AllocMemory<unsigned char*>(0);  // still a block that can be freed
    ASSERT_NE(c, nullptr);
    FreeMemory(static_cast<const void*>(c));
    FreeMemory(static_cast<void*>(nullptr));
    FreeMemory(static_cast<const void*>(nullptr));
    // A bare nullptr must compile too, beside the typed null pointers above.
    FreeMemory(nullptr);
}

#ifndef ZOLT_SANITIZED
// Run in a child process whose address space is too small for the requests.
[[noreturn]] void AllocateBeyondTheLimit()
{
    // The address space is capped at 512 MiB, and each request below asks for 1 GiB, so none can
    // be met.
    rlimit limit{512u << 20, 512u << 20};
    setrlimit(RLIMIT_AS, &limit);
    int caught = 0;
    try {
        AllocMemory(1u << 30);
    } catch (const std::bad_alloc&) {
        ++caught;
    }
    try {
        CMemoryManager manager(1 << 30);
    } catch (const std::bad_alloc&) {
        ++caught;
    }
    try {
        CFixedSizeMemoryAllocator::Get()->Allocate(1u << 30);
    } catch (const std::bad_alloc&) {
        ++caught;
    }
    // The parent sees only the exit code, which is 0 when every one of the three requests threw.
    std::exit(caught == 3 ? 0 : 1);
}
#endif

TEST(MemoryDeathTest, RefusedAllocationThrowsInsteadOfHandingOutNull)
{
#ifdef ZOLT_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#else
    // The child process takes the lowered limit with it, so the remaining tests keep their full
    // address space.
    EXPECT_EXIT(AllocateBeyondTheLimit(), ::testing::ExitedWithCode(0), "");
#endif
}

TEST(FixedSizeMemoryAllocator, SizeClasses)
{
    // Class i takes sizes up to 8 << i: 9 to 16 bytes fall in class 1, and 4194304 = 8 << 19 is
    // the last size of class 19. UINT_MAX lands in class 29, whose bound is 2^32 and no longer
    // fits 32 bits.
    const std::pair<unsigned, unsigned> cases[] = {
        {0, 0}, {1, 0}, {8, 0}, {9, 1}, {16, 1}, {17, 2}, {32, 2}, {33, 3}, {64, 3}, {65, 4},
        {4194304, 19}, {4194305, 20}, {UINT_MAX, 29},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertMemorySizeToFixedSizePoolIndex(c.first), c.second) << c.first;
}

TEST(FixedSizeMemoryAllocator, WithoutPoolsBlocksComeFromTheHeapBehindANullOwner)
{
    CFixedSizeMemoryAllocator* a = CFixedSizeMemoryAllocator::Get();
    EXPECT_EQ(a, CSingleton<CFixedSizeMemoryAllocator>::Get());
    for (unsigned n : {0u, 10u, 4194305u})
        EXPECT_EQ(a->FindFixedSizeMemoryPool(n), nullptr);
    void* p = a->Allocate(10);
    ASSERT_NE(p, nullptr);
    // The word just before the returned pointer names the owning pool, and null there marks a heap
    // block.
    EXPECT_EQ(reinterpret_cast<void**>(p)[-1], nullptr);  // the owner word
    std::memset(p, 0x5A, 10);  // all ten bytes are the caller's (the sanitizer build checks)
    a->Free(p);
    a->Free(nullptr);
}

// A chunk over an owned buffer.
struct ChunkFixture {
    explicit ChunkFixture(int size) : area(new unsigned char[size]), chunk(area.get(), size) {}
    // Must stay declared before the chunk: members are initialised in this order, the chunk is
    // built from area.get(), and the buffer is destroyed last.
    std::unique_ptr<unsigned char[]> area;
    CMemoryChunk chunk;
};

// Copies the free list into plain pairs so that it can be compared with an expected list in one
// step.
std::vector<std::pair<unsigned char*, int>> Blocks(const CMemoryChunk& c)
{
    std::vector<std::pair<unsigned char*, int>> out;
    for (const MemoryBlock& b : c.GetFreeBlocks())
        out.emplace_back(b.start, b.size);
    return out;
}

TEST(MemoryChunk, CarvesFromTheLargestBlockAndFallsBackToTheHeap)
{
    ChunkFixture f(1000);
    unsigned char* area = f.area.get();
    CMemoryChunk& c = f.chunk;
    bool fromHeap = true;
    EXPECT_EQ(c.AllocMemory(0, fromHeap), nullptr);
    // The flag started as true, so this shows that it is also written when nothing is handed out.
    EXPECT_FALSE(fromHeap);
    EXPECT_EQ(c.AllocMemory(100, fromHeap), area);
    EXPECT_FALSE(fromHeap);
    EXPECT_EQ(c.GetUsedSize(), 100);
    EXPECT_EQ(Blocks(c), (std::vector<std::pair<unsigned char*, int>>{{area + 100, 900}}));
    EXPECT_EQ(c.GetMemorySizeFromAddressPtr(area), 100);
    EXPECT_EQ(c.AllocMemory(900, fromHeap), area + 100);
    EXPECT_TRUE(Blocks(c).empty());
    EXPECT_TRUE(c.CheckConsistency());

    // The chunk is full, so even one byte comes from the heap. It still counts as used, and the
    // caller has to release it, as the call to std::free below does.
    unsigned char* heap = c.AllocMemory(1, fromHeap);
    EXPECT_TRUE(fromHeap);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap[0], 0);  // zero-filled
    EXPECT_EQ(c.GetUsedSize(), 1001);
    c.FreeMemory(heap);  // not the chunk's: ignored
    EXPECT_EQ(c.GetUsedSize(), 1001);
    std::free(heap);

    c.FreeMemory(area + 100);
    c.FreeMemory(area + 5);  // never handed out
    // 1001 - 900 = 101. The release at area + 5 changed nothing, because no block starts there.
    EXPECT_EQ(c.GetUsedSize(), 101);
    c.FreeMemory(area);
    EXPECT_EQ(Blocks(c), (std::vector<std::pair<unsigned char*, int>>{{area, 1000}}));
    // The heap byte remains counted, although the chunk's own area is whole again.
    EXPECT_EQ(c.GetUsedSize(), 1);
    EXPECT_TRUE(c.CheckConsistency());
}

TEST(MemoryChunk, ReleasesMergeWithFreeNeighboursInAnyOrder)
{
    // The six orders make a release meet free space on its left, its right or both sides. In {0,
    // 2, 1}, block 1 comes last and joins both neighbours into 300 bytes.
    const int orders[][3] = {{0, 2, 1}, {1, 0, 2}, {2, 1, 0}, {0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
    for (const auto& order : orders) {
        ChunkFixture f(400);
        unsigned char* area = f.area.get();
        bool fromHeap = false;
        unsigned char* blocks[4];
        for (auto& b : blocks)
            b = f.chunk.AllocMemory(100, fromHeap);
        // The fourth block stays allocated during the loop, so the merged space has to end at 300.
        ASSERT_EQ(blocks[3], area + 300);
        for (int i : order) {
            f.chunk.FreeMemory(blocks[i]);
            ASSERT_TRUE(f.chunk.CheckConsistency());
        }
        EXPECT_EQ(Blocks(f.chunk), (std::vector<std::pair<unsigned char*, int>>{{area, 300}}))
            << order[0] << order[1] << order[2];
        f.chunk.FreeMemory(blocks[3]);
        EXPECT_EQ(Blocks(f.chunk), (std::vector<std::pair<unsigned char*, int>>{{area, 400}}));
    }
}

TEST(MemoryChunk, AreasBackToBackNeverMerge)
{
    std::unique_ptr<unsigned char[]> memory(new unsigned char[200]);
    unsigned char* a = memory.get();
    CMemoryChunk c(a, 100);
    // The addresses touch, but these are two areas, and a merged block would span both.
    c.AddMemory(a + 100, 100);
    EXPECT_EQ(c.GetTotalSize(), 200);
    bool fromHeap = false;
    unsigned char* first = c.AllocMemory(100, fromHeap);
    unsigned char* second = c.AllocMemory(100, fromHeap);
    EXPECT_FALSE(fromHeap);
    c.FreeMemory(first);
    c.FreeMemory(second);
    auto blocks = Blocks(c);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].second, 100);
    EXPECT_EQ(blocks[1].second, 100);
    EXPECT_TRUE(c.CheckConsistency());
    // A request larger than either area comes from the heap.
    unsigned char* big = c.AllocMemory(150, fromHeap);
    EXPECT_TRUE(fromHeap);
    std::free(big);
}

TEST(MemoryChunk, LargeRequestsAreRecordedWhole)
{
    ChunkFixture f(100000);
    bool fromHeap = false;
    unsigned char* p = f.chunk.AllocMemory(40000, fromHeap);  // beyond 16 bits
    ASSERT_FALSE(fromHeap);
    // 40000 is above 32767, so a size kept in a signed 16-bit field would come back wrong.
    EXPECT_EQ(f.chunk.GetMemorySizeFromAddressPtr(p), 40000);
    f.chunk.FreeMemory(p);
    EXPECT_EQ(f.chunk.GetUsedSize(), 0);
    EXPECT_EQ(Blocks(f.chunk), (std::vector<std::pair<unsigned char*, int>>{{f.area.get(), 100000}}));
}

TEST(MemoryChunk, KeyNumbersThatWrapNeverLoseABlock)
{
    // Two 8-byte blocks between allocated neighbours take turns being free. Once the 16-bit key
    // numbers wrap, one free block keeps its number until the counter comes round to it again:
    // the new key must not collide with it.
    ChunkFixture f(32);
    unsigned char* area = f.area.get();
    bool fromHeap = false;
    // The four blocks fill the area. The first and third are the ones that become free, and the
    // allocated second and fourth keep them from merging.
    unsigned char* a = f.chunk.AllocMemory(8, fromHeap);
    f.chunk.AllocMemory(8, fromHeap);
    unsigned char* held = f.chunk.AllocMemory(8, fromHeap);
    f.chunk.AllocMemory(8, fromHeap);
    f.chunk.FreeMemory(a);
    // 140000 rounds are more than twice 65536, enough for a 16-bit counter to wrap repeatedly.
    for (int i = 0; i < 140000; ++i) {
        f.chunk.FreeMemory(held);
        held = f.chunk.AllocMemory(8, fromHeap);
        ASSERT_FALSE(fromHeap) << "a free block was lost at step " << i;
        // Both free blocks have 8 bytes, so either may be chosen.
        ASSERT_TRUE(held == area || held == area + 16);
    }
    EXPECT_EQ(f.chunk.GetFreeBlocks().size(), 1u);
    EXPECT_TRUE(f.chunk.CheckConsistency());
    // At the end three of the four 8-byte blocks are handed out.
    EXPECT_EQ(f.chunk.GetUsedSize(), 24);
}

TEST(MemoryChunk, AllocRequiredWhenHalfUsedOrTheLargestBlockIsSmall)
{
    // Either of two conditions asks for more memory: half of the total is used, or the largest
    // free block is less than twice the largest request so far.
    ChunkFixture f(1000);
    bool fromHeap = false;
    EXPECT_FALSE(f.chunk.IsAllocRequired());
    f.chunk.AllocMemory(250, fromHeap);
    EXPECT_FALSE(f.chunk.IsAllocRequired());  // 750 free, twice the largest request is 500
    unsigned char* q = f.chunk.AllocMemory(249, fromHeap);
    EXPECT_FALSE(f.chunk.IsAllocRequired());  // 499 used; 501 free >= 500
    f.chunk.FreeMemory(q);
    f.chunk.AllocMemory(250, fromHeap);
    EXPECT_TRUE(f.chunk.IsAllocRequired());  // used = total / 2, though 500 free >= 500

    ChunkFixture g(1000);
    g.chunk.AllocMemory(10, fromHeap);
    EXPECT_FALSE(g.chunk.IsAllocRequired());
    g.chunk.AllocMemory(400, fromHeap);  // 410 used, but 590 free < 800
    // Used space is below half here, so the second condition alone decides: 2 * 400 = 800.
    EXPECT_TRUE(g.chunk.IsAllocRequired());

    ChunkFixture h(100);
    h.chunk.AllocMemory(100, fromHeap);  // no free block
    EXPECT_TRUE(h.chunk.IsAllocRequired());
}

TEST(MemoryManager, ControllerForwardsToItsManager)
{
    CMemoryManagerController* ctl = CMemoryManagerController::Get();
    EXPECT_EQ(ctl->AllocMemory(10), nullptr);  // before Init
    EXPECT_EQ(ctl->Quit(), -1);
    EXPECT_EQ(ctl->Init(1000), 1);
    CMemoryManager* m = ctl->GetManager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(ctl->Init(1000), 1);  // a second Init keeps the manager
    EXPECT_EQ(ctl->GetManager(), m);

    unsigned char* a = ctl->AllocMemory(600);
    // Only 400 of the 1000 bytes are left.
    unsigned char* b = ctl->AllocMemory(600);  // beyond the area: from the heap, owned as an area
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    std::memset(a, 1, 600);
    std::memset(b, 2, 600);
    EXPECT_EQ(m->GetAreaCount(), 2u);
    ctl->FreeMemory(a);  // queued for the worker; the chunk keeps it
    EXPECT_EQ(m->GetReleasedCount(), 1u);
    // The release is merely queued, so both blocks of 600 still count.
    EXPECT_EQ(m->GetChunk().GetUsedSize(), 1200);
    EXPECT_EQ(ctl->Quit(), 0);
    // From here on m, a and b point to freed memory.
    ctl->Cleanup();  // frees both areas
    EXPECT_EQ(ctl->GetManager(), nullptr);
}

}  // namespace
