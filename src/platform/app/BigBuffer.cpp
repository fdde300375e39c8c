#include "platform/app/BigBuffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

namespace bigmemory {

void* Allocate(std::size_t bytes)
{
    // Below kOwnMapping the heap serves: a few faults, and no mapping to set up.
    if (bytes < kOwnMapping) {
        void* p = std::malloc(bytes ? bytes : 1);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    // Large pages need 2 MB-aligned ranges: map a page more and give back
    // what lies outside the aligned range.
    const std::size_t length = roundUp(bytes, kHugePage);
    void* p = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = roundUp(start, kHugePage);
    if (aligned > start)
        munmap(p, aligned - start);
    if (const std::size_t after = start + length + kHugePage - (aligned + length))
        munmap(reinterpret_cast<void*>(aligned + length), after);
    // Advice only: without large pages the memory is the same, in 4 KB pages.
    // The last part, which is filled only in part, stays in small pages, so
    // it holds no more memory than it uses.
    if (const std::size_t whole = bytes / kHugePage * kHugePage)
        madvise(reinterpret_cast<void*>(aligned), whole, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void Free(void* p, std::size_t bytes) noexcept
{
    if (!p)
        return;
    if (bytes < kOwnMapping)
        std::free(p);
    else
        munmap(p, roundUp(bytes, kHugePage));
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
