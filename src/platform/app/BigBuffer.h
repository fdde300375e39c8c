#pragma once
// A buffer of tens of megabytes filled once and read through (a file held in
// memory while it is read). Fresh memory costs a fault for every page it
// touches; a large buffer gets a mapping of its own that the kernel may back
// with 2 MB pages, so those faults are few. A small one comes from the heap.
#include <cstddef>
#include <new>

class BigBuffer {
public:
    BigBuffer() = default;
    // size bytes, not cleared.
    explicit BigBuffer(std::size_t size);
    ~BigBuffer();
    BigBuffer(BigBuffer&& o) noexcept;
    BigBuffer& operator=(BigBuffer&& o) noexcept;
    BigBuffer(const BigBuffer&) = delete;
    BigBuffer& operator=(const BigBuffer&) = delete;

    char* data() { return data_; }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    // Keeps the first size bytes (a file read short).
    void truncate(std::size_t size);

private:
    void release();
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t allocated_ = 0;  // the size asked of bigmemory
};

// The memory behind BigBuffer, for anything else that may hold megabytes: a
// range of whole 2 MB parts from kFromMappings bytes up (those it fills
// advised for large pages), the heap below. Ranges let go of are kept for the
// next allocations, up to a bound, so that a second large reading does not
// have the kernel clear its pages again. Free takes the size Allocate was
// given.
namespace bigmemory {
constexpr std::size_t kOwnMapping = std::size_t(2) << 20;  // a large page
// Below this the heap serves, which keeps such small pieces for reuse.
constexpr std::size_t kFromMappings = std::size_t(512) << 10;
void* Allocate(std::size_t bytes);
void Free(void* p, std::size_t bytes) noexcept;
}  // namespace bigmemory

// A std::vector's allocator from bigmemory: a vector reserved for the rows
// of a large file faults a page in 512 times less often.
template <class T>
struct BigAllocator {
    using value_type = T;
    BigAllocator() = default;
    template <class U>
    BigAllocator(const BigAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(bigmemory::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { bigmemory::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BigAllocator<U>&) const noexcept
    {
        return true;
    }
};
