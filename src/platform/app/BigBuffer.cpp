#include "platform/app/BigBuffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <cstdlib>
#include <new>
#include <utility>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

namespace bigmemory {

namespace {

// Mappings let go of, kept for the next large allocation: a fresh mapping
// costs the kernel a page cleared for every page touched (on this kind of
// machine about a millisecond a large page), and a return of a million lines
// takes some 300 MB each reading. They are kept whole and in large pages, at
// most kKept bytes; the kernel may take their pages back if it needs memory
// (MADV_FREE), and one taken back is a fresh page on its next use.
constexpr std::size_t kKept = std::size_t(512) << 20;

struct Kept {
    std::mutex mutex;
    std::map<std::uintptr_t, std::size_t> ranges;  // by address, adjacent ones joined
    std::size_t bytes = 0;
};

Kept& kept()
{
    static Kept* k = new Kept;  // left for the process's end, used by other statics' destructors
    return *k;
}

// A kept range of at least length bytes, the smallest, cut to length; 0 if none.
std::uintptr_t take(Kept& k, std::size_t length)
{
    auto best = k.ranges.end();
    for (auto it = k.ranges.begin(); it != k.ranges.end(); ++it)
        if (it->second >= length && (best == k.ranges.end() || it->second < best->second))
            best = it;
    if (best == k.ranges.end())
        return 0;
    const std::uintptr_t start = best->first;
    const std::size_t rest = best->second - length;
    k.ranges.erase(best);
    if (rest)
        k.ranges.emplace(start + length, rest);
    k.bytes -= length;
    return start;
}

// Gives back to the system kept ranges of at least bytes in all (or all of them).
void release(Kept& k, std::size_t bytes)
{
    std::size_t freed = 0;
    while (freed < bytes && !k.ranges.empty()) {
        auto largest = k.ranges.begin();
        for (auto it = k.ranges.begin(); it != k.ranges.end(); ++it)
            if (it->second > largest->second)
                largest = it;
        munmap(reinterpret_cast<void*>(largest->first), largest->second);
        freed += largest->second;
        k.bytes -= largest->second;
        k.ranges.erase(largest);
    }
}

void keep(Kept& k, std::uintptr_t start, std::size_t length)
{
    auto it = k.ranges.emplace(start, length).first;
    if (it != k.ranges.begin()) {
        auto before = std::prev(it);
        if (before->first + before->second == start) {
            before->second += it->second;
            k.ranges.erase(it);
            it = before;
        }
    }
    if (auto after = std::next(it); after != k.ranges.end() && it->first + it->second == after->first) {
        it->second += after->second;
        k.ranges.erase(after);
    }
    k.bytes += length;
}

}  // namespace

void* Allocate(std::size_t bytes)
{
    // Below kFromMappings the heap serves: a few faults, and no mapping to set up.
    if (bytes < kFromMappings) {
        void* p = std::malloc(bytes ? bytes : 1);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    const std::size_t length = roundUp(bytes, kHugePage);
    std::uintptr_t aligned = 0;
    {
        Kept& k = kept();
        std::lock_guard<std::mutex> lock(k.mutex);
        aligned = take(k, length);
        // None fits: the kept ranges go first, so that what is kept and what
        // is mapped anew never hold more than the largest reading took.
        if (!aligned)
            release(k, length);
    }
    if (!aligned) {
        // Large pages need 2 MB-aligned ranges: map a page more and give back
        // what lies outside the aligned range.
        void* p = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(p);
        aligned = roundUp(start, kHugePage);
        if (aligned > start)
            munmap(p, aligned - start);
        if (const std::size_t after = start + length + kHugePage - (aligned + length))
            munmap(reinterpret_cast<void*>(aligned + length), after);
    }
    // Advice only: without large pages the memory is the same, in 4 KB pages.
    // A last part of less than three quarters of a large page stays in small
    // pages, so that it holds little more memory than it uses; a larger one
    // costs a quarter of a page at most, and saves hundreds of faults.
    std::size_t advised = bytes / kHugePage * kHugePage;
    if (bytes - advised >= kHugePage / 4 * 3)
        advised = length;
    if (advised)
        madvise(reinterpret_cast<void*>(aligned), advised, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void Free(void* p, std::size_t bytes) noexcept
{
    if (!p)
        return;
    if (bytes < kFromMappings) {
        std::free(p);
        return;
    }
    const std::size_t length = roundUp(bytes, kHugePage);
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    Kept& k = kept();
    std::lock_guard<std::mutex> lock(k.mutex);
    if (k.bytes + length > kKept) {
        munmap(p, length);
        return;
    }
    madvise(p, length, MADV_FREE);
    try {
        keep(k, start, length);
    } catch (const std::bad_alloc&) {
        munmap(p, length);
    }
}

}  // namespace bigmemory

BigBuffer::BigBuffer(std::size_t size)
    : data_(static_cast<char*>(bigmemory::Allocate(size))), size_(size), allocated_(size)
{
}

BigBuffer::~BigBuffer() { release(); }

BigBuffer::BigBuffer(BigBuffer&& o) noexcept
    : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)), allocated_(std::exchange(o.allocated_, 0))
{
}

BigBuffer& BigBuffer::operator=(BigBuffer&& o) noexcept
{
    if (this != &o) {
        release();
        data_ = std::exchange(o.data_, nullptr);
        size_ = std::exchange(o.size_, 0);
        allocated_ = std::exchange(o.allocated_, 0);
    }
    return *this;
}

void BigBuffer::truncate(std::size_t size)
{
    if (size < size_)
        size_ = size;
}

void BigBuffer::release()
{
    bigmemory::Free(data_, allocated_);
    data_ = nullptr;
    size_ = allocated_ = 0;
}
