#pragma once
// A buffer of tens of megabytes filled once and read through (a file held in
// memory while it is read). Fresh memory costs a fault for every page it
// touches; a large buffer gets a mapping of its own that the kernel may back
// with 2 MB pages, so those faults are few. A small one comes from the heap.
#include <cstddef>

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
    std::size_t mapped_ = 0;  // 0: from the heap
};
