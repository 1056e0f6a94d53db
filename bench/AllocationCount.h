#pragma once
// Counts every heap allocation of the benchmark program, C's and C++'s alike. malloc, calloc and
// realloc are defined here, so they stand in for the C library's in the shared libraries too (SDL,
// cairo, Box2D), and hand on to glibc's own entry points; operator new goes through malloc and is
// counted once more on its own. Calls glibc makes inside itself (strdup, fopen) are not seen.
// Under a sanitizer only operator new is counted. Include it from exactly one file of a program.
#include <atomic>
#include <cstdlib>
#include <new>

// A sanitizer brings its own allocator and calls malloc before it is ready itself.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BREWPOP_COUNT_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define BREWPOP_COUNT_MALLOC 0
#endif
#endif
#ifndef BREWPOP_COUNT_MALLOC
#define BREWPOP_COUNT_MALLOC 1
#endif

namespace {
std::atomic<long> g_allocs{0};  // every malloc, calloc and realloc call, those behind new among them
std::atomic<long> g_news{0};    // the operator new calls alone
}  // namespace

#if BREWPOP_COUNT_MALLOC
extern "C" {
void* __libc_malloc(std::size_t n) noexcept;
void* __libc_calloc(std::size_t count, std::size_t n) noexcept;
void* __libc_realloc(void* p, std::size_t n) noexcept;
}

extern "C" void* malloc(std::size_t n) noexcept {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
extern "C" void* calloc(std::size_t count, std::size_t n) noexcept {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, n);
}
// realloc(p, 0) frees; every other call may move the block, so it counts.
extern "C" void* realloc(void* p, std::size_t n) noexcept {
  if (n != 0) g_allocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
#endif

void* operator new(std::size_t n) {
  g_news.fetch_add(1, std::memory_order_relaxed);
  if (!BREWPOP_COUNT_MALLOC) g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The no-throw forms too (std::stable_sort's buffer takes one): left to the sanitizer's own, their
// blocks would come back through the free() below and be reported as mismatched.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  g_news.fetch_add(1, std::memory_order_relaxed);
  if (!BREWPOP_COUNT_MALLOC) g_allocs.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
