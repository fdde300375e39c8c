/*
 * Hands out memory by moving a mark forward through a list of blocks, starting at current_ and
 * adding a block when none from there on has room. Since freeing does nothing, current_ goes back
 * only in Reset.
 */
#include "platform/db/CellArena.h"

#include <algorithm>
#include <cstdint>

namespace {

// A data set of a few rows takes little; one of many rows grows into blocks
// large enough for 2 MB pages.
constexpr std::size_t kFirstBlock = std::size_t(64) << 10;
constexpr std::size_t kLargestBlock = std::size_t(16) << 20;

}  // namespace

void CellArena::Reset()
{
    for (Block& b : blocks_)
        b.used = 0;
    current_ = 0;
}

void* CellArena::do_allocate(std::size_t bytes, std::size_t alignment)
{
    for (; current_ < blocks_.size(); ++current_) {
        Block& b = blocks_[current_];
        const auto base = reinterpret_cast<std::uintptr_t>(b.memory.data());
        const std::uintptr_t at = (base + b.used + alignment - 1) / alignment * alignment;
        if (at + bytes <= base + b.memory.size()) {
            b.used = at + bytes - base;
            return reinterpret_cast<void*>(at);
        }
    }
    // Blocks double from 64 KB up to 16 MB; a larger request gets its own size plus the alignment,
    // room for the padding wherever the block starts.
    const std::size_t grown = blocks_.empty() ? kFirstBlock : std::min(2 * blocks_.back().memory.size(), kLargestBlock);
    Block& b = blocks_.emplace_back(Block{BigBuffer(std::max(grown, bytes + alignment)), 0});
    current_ = blocks_.size() - 1;
    const auto base = reinterpret_cast<std::uintptr_t>(b.memory.data());
    const std::uintptr_t at = (base + alignment - 1) / alignment * alignment;
    b.used = at + bytes - base;
    return reinterpret_cast<void*>(at);
}
