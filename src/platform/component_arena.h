#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace platform {

/// Memory for components, handed out in the order it is asked for: components created one
/// after another lie one after another, so a pass over a list of hooks (kept in creation
/// order) walks memory forwards. A freed block is kept for the next block of its size.
///
/// Blocks are freed when the last reference lets go of a component, which may be after its
/// engine is gone: the arena then lives on until its last block is freed (Release).
class ComponentArena {
  public:
    ComponentArena() = default;
    ComponentArena(const ComponentArena&) = delete;
    ComponentArena& operator=(const ComponentArena&) = delete;

    void* Allocate(std::size_t bytes, std::size_t align);
    void Free(void* p, std::size_t bytes, std::size_t align);
    /// Its owner lets go: it is deleted now, or with its last block.
    void Release();

  private:
    ~ComponentArena() = default;

    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kLargest = 1024;  // bigger blocks come from the heap
    static constexpr std::size_t kChunk = 64 * 1024;

    static constexpr std::size_t kChunkAlign = 64;  // a cache line
    struct FreeChunk {
        void operator()(std::byte* p) const { ::operator delete(p, std::align_val_t(kChunkAlign)); }
    };
    using Chunk = std::unique_ptr<std::byte, FreeChunk>;
    std::vector<Chunk> chunks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
    std::array<void*, kLargest / kGrain + 1> free_{};  // one list per size
    std::size_t live_ = 0;
    bool released_ = false;
};

/// Makes a T in `arena`, owned by the shared_ptr returned. Only the object lies in the arena;
/// the shared_ptr's own counts lie elsewhere, so that a pass over many objects reads nothing
/// but the objects themselves.
template <class T, class... A>
std::shared_ptr<T> MakeInArena(ComponentArena& arena, A&&... args) {
    void* memory = arena.Allocate(sizeof(T), alignof(T));
    T* object = nullptr;
    try {
        object = new (memory) T(std::forward<A>(args)...);
    } catch (...) {
        arena.Free(memory, sizeof(T), alignof(T));
        throw;
    }
    return std::shared_ptr<T>(object, [&arena](T* p) {
        p->~T();
        arena.Free(p, sizeof(T), alignof(T));
    });
}

/// The engine's arenas, one for each set of every-frame hooks a component type defines, so
/// that a pass over one hook's list does not step over components that lack it.
class ComponentArenas {
  public:
    static constexpr std::size_t kCount = 4;  // by HookBits: frame, physics step

    ComponentArenas();
    ~ComponentArenas();
    ComponentArenas(const ComponentArenas&) = delete;
    ComponentArenas& operator=(const ComponentArenas&) = delete;

    ComponentArena& For(std::uint32_t hooks) { return *arenas_[hooks % kCount]; }

  private:
    std::array<ComponentArena*, kCount> arenas_{};
};

}  // namespace platform
