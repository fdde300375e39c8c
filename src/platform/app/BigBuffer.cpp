#include "platform/app/BigBuffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Below this the heap serves: a few faults, and no mapping to set up.
constexpr std::size_t kOwnMapping = std::size_t(4) << 20;

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

BigBuffer::BigBuffer(std::size_t size) : size_(size)
{
    if (size < kOwnMapping) {
        data_ = static_cast<char*>(std::malloc(size ? size : 1));
        if (!data_)
            throw std::bad_alloc();
        return;
    }
    // Large pages need 2 MB-aligned ranges: map a page more and give back
    // what lies outside the aligned range.
    const std::size_t length = roundUp(size, kHugePage);
    void* p = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = roundUp(start, kHugePage);
    if (aligned > start)
        munmap(p, aligned - start);
    if (const std::size_t after = start + length + kHugePage - (aligned + length))
        munmap(reinterpret_cast<void*>(aligned + length), after);
    data_ = reinterpret_cast<char*>(aligned);
    mapped_ = length;
    // Advice only: without large pages the buffer is the same, in 4 KB pages.
    // The last part, which the buffer fills only in part, stays in small
    // pages, so it holds no more memory than it uses.
    if (const std::size_t whole = size / kHugePage * kHugePage)
        madvise(data_, whole, MADV_HUGEPAGE);
}

BigBuffer::~BigBuffer() { release(); }

BigBuffer::BigBuffer(BigBuffer&& o) noexcept
    : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)), mapped_(std::exchange(o.mapped_, 0))
{
}

BigBuffer& BigBuffer::operator=(BigBuffer&& o) noexcept
{
    if (this != &o) {
        release();
        data_ = std::exchange(o.data_, nullptr);
        size_ = std::exchange(o.size_, 0);
        mapped_ = std::exchange(o.mapped_, 0);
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
    if (mapped_)
        munmap(data_, mapped_);
    else
        std::free(data_);
    data_ = nullptr;
    size_ = mapped_ = 0;
}
