// Counts heap allocations of the whole benchmark program, so a benchmark can show that a
// stretch of code allocates nothing.
#pragma once

#include <atomic>
#include <cstddef>

namespace bench {

std::size_t AllocationCount();

// Counts the allocations made while it lives.
class AllocationScope {
 public:
  AllocationScope() : start(AllocationCount()) {}
  std::size_t Allocations() const { return AllocationCount() - start; }

 private:
  std::size_t start;
};

}  // namespace bench
