/*
 * Replaces the global operator new and delete, so each allocation made through them bumps one
 * shared atomic counter before malloc or aligned_alloc serves it. Frees leave the counter alone:
 * it is a running total, not a count of live blocks.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> allocations{0};
}

namespace bench {
std::size_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
}  // namespace bench

// Every form of operator new funnels into these two, which count and then use malloc.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would read as out of memory here, so an empty request takes
  // one byte.
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}

void* operator new(std::size_t size, std::align_val_t alignment) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  std::size_t align = static_cast<std::size_t>(alignment);
  // Rounds the size up to a multiple of the alignment for aligned_alloc: 20 bytes at 16 become 35
  // / 16 * 16 = 32.
  std::size_t rounded = (size + align - 1) / align * align;
  if (void* memory = std::aligned_alloc(align, rounded ? rounded : align)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
