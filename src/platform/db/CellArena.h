#pragma once
// The memory of a data set's rows of values. Rows appended in bulk (a query's
// result, a file read into a grid) take their cells from a few large blocks
// instead of an allocation each: tens of thousands of rows then cost a few
// mappings, which the kernel may back with 2 MB pages, and no fault per 4 KB.
// The blocks go back only as a whole: when the data set closes they are kept,
// emptied, for its next opening, and freed with the data set.
#include "platform/app/BigBuffer.h"

#include <cstddef>
#include <memory_resource>
#include <vector>

class CellArena final : public std::pmr::memory_resource {
public:
    CellArena() = default;
    CellArena(const CellArena&) = delete;
    CellArena& operator=(const CellArena&) = delete;

    // Empties every block for reuse. Nothing may still hold memory from them.
    void Reset();

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    // A freed row's cells are reused only after Reset.
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& o) const noexcept override { return this == &o; }

    struct Block {
        BigBuffer memory;
        std::size_t used = 0;
    };
    std::vector<Block> blocks_;
    std::size_t current_ = 0;
};
