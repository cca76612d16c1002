/*
 * Serves small blocks by moving a pointer through 64 KiB chunks, and reuses freed blocks from one
 * list per rounded size. Chunks go back to the heap only with the arena, which deletes itself once
 * its owner has released it and no block is live.
 */
#include "platform/component_arena.h"

#include <new>

// Under AddressSanitizer every block comes from the heap, so that a use after free is caught.
#if defined(__SANITIZE_ADDRESS__)
#define GAME_ARENA_USES_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_ARENA_USES_HEAP 1
#endif
#endif
#ifndef GAME_ARENA_USES_HEAP
#define GAME_ARENA_USES_HEAP 0
#endif

namespace platform {

void* ComponentArena::Allocate(std::size_t bytes, std::size_t align) {
    // Rounds up to whole grains: 40 bytes become 48, which is list 3.
    const std::size_t size = (bytes + kGrain - 1) / kGrain * kGrain;
    if (GAME_ARENA_USES_HEAP || size > kLargest || align > kGrain)
        return ::operator new(bytes, std::align_val_t(align));
    ++live_;
    void*& list = free_[size / kGrain];
    if (list != nullptr) {
        void* p = list;
        // A free block's first bytes hold the pointer to the next free block, so the lists need no
        // memory of their own.
        list = *static_cast<void**>(p);
        return p;
    }
    if (left_ < size) {
        chunks_.push_back(
            Chunk(static_cast<std::byte*>(::operator new(kChunk, std::align_val_t(kChunkAlign)))));
        next_ = chunks_.back().get();
        left_ = kChunk;
    }
    void* p = next_;
    next_ += size;
    left_ -= size;
    return p;
}

void ComponentArena::Free(void* p, std::size_t bytes, std::size_t align) {
    const std::size_t size = (bytes + kGrain - 1) / kGrain * kGrain;
    // Must choose as Allocate did, so the caller passes the same size and alignment.
    if (GAME_ARENA_USES_HEAP || size > kLargest || align > kGrain) {
        ::operator delete(p, std::align_val_t(align));
        return;
    }
    void*& list = free_[size / kGrain];
    *static_cast<void**>(p) = list;
    list = p;
    if (--live_ == 0 && released_) delete this;
}

void ComponentArena::Release() {
    released_ = true;
    if (live_ == 0) delete this;
}

ComponentArenas::ComponentArenas() {
    for (auto& a : arenas_)
        a = new ComponentArena();
}

ComponentArenas::~ComponentArenas() {
    for (auto* a : arenas_)
        a->Release();
}

}  // namespace platform
