#include <cstdlib>
#include <new>

#include "support/Report.h"

namespace {

thread_local long allocations = 0;

}  // namespace

long Kiln::Bench::AllocationCount() {
    return allocations;
}

// Weak, so that a sanitizer's own operators win.
__attribute__((weak)) void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size)) return memory;
    throw std::bad_alloc();
}

__attribute__((weak)) void operator delete(void* memory) noexcept {
    std::free(memory);
}
