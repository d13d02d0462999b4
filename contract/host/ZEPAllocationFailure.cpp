/*
 * Replaces the global operator new and delete forms so that a test can make chosen allocations
 * fail. Each new form goes through Allocate or AllocateAligned, which ask FailsNow first and
 * answer null when it says so; the throwing forms turn that null into std::bad_alloc. The arming
 * functions and FailsNow share four atomics, as allocations may come from several threads at once.
 * A test arms, runs its code, then reads the count and the fired flag, which Disarm leaves as they
 * are.
 */
#include "ZEPAllocationFailure.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replaced allocation functions take their memory from malloc, so a
// sanitizer still sees every block.

namespace {

std::atomic<long> armedAt{0};
std::atomic<std::size_t> largeFrom{0};
std::atomic<long> counted{0};
std::atomic<bool> fired{false};

// Whether this allocation is one that must fail.
bool FailsNow(std::size_t size) {
  long const armed = armedAt.load(std::memory_order_acquire);
  std::size_t const large = largeFrom.load(std::memory_order_acquire);
  // fetch_add answers the count before the addition, so the + 1 numbers allocations from 1. The
  // count grows before the decision, so a failed allocation is included.
  long const n = counted.fetch_add(1, std::memory_order_acq_rel) + 1;
  // Zero switches a mode off, and either mode alone can cause the failure. Armed with 3 and no
  // size limit, the 3rd allocation fails and the 4th succeeds, because n is then past armed.
  if ((armed == 0 || n != armed) && (large == 0 || size < large)) return false;
  fired.store(true, std::memory_order_release);
  return true;
}

void* Allocate(std::size_t size) noexcept {
  if (FailsNow(size)) return nullptr;
  // malloc may answer null for zero bytes, which the callers would take for a failure, so one byte
  // is asked for instead.
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  if (FailsNow(size)) return nullptr;
  std::size_t const align = static_cast<std::size_t>(alignment);
  // Rounds up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at alignment 16
  // give 35 / 16 * 16 = 32. Size 0 rounds to 0 and takes one full alignment below.
  std::size_t const rounded = (size + align - 1) / align * align;
  return std::aligned_alloc(align, rounded == 0 ? align : rounded);
}

}  // namespace

namespace ZEPAllocationFailure {

void FailAllocation(long k) {
  fired.store(false, std::memory_order_release);
  counted.store(0, std::memory_order_release);
  // Stored last, so that a thread that sees the new k also sees the count restarted. A size limit
  // set earlier stays in force.
  armedAt.store(k, std::memory_order_release);
}

void FailAllocationsOfAtLeast(std::size_t bytes) {
  fired.store(false, std::memory_order_release);
  counted.store(0, std::memory_order_release);
  largeFrom.store(bytes, std::memory_order_release);
}

void Disarm() {
  armedAt.store(0, std::memory_order_release);
  largeFrom.store(0, std::memory_order_release);
}

long AllocationsSinceArmed() {
  return counted.load(std::memory_order_acquire);
}

bool Fired() {
  return fired.load(std::memory_order_acquire);
}

// Arms the very next allocation and sees whether the probe throws. This overwrites any arming,
// count and fired flag, so call it before arming, not between arming and reading the results.
bool InEffect() {
  // Through pointers the compiler cannot see through, so that the probe's
  // allocation is not left out, and so that a block another operator new
  // made (valgrind's) goes back through the operator delete that stands
  // with it, not through this file's inlined.
  void* (*volatile allocate)(std::size_t) = &::operator new;
  void (*volatile release)(void*) noexcept = &::operator delete;
  FailAllocation(1);
  try {
    void* block = allocate(16);
    Disarm();
    release(block);
    return false;
  } catch (std::bad_alloc const&) {
    Disarm();
    return true;
  }
}

}  // namespace ZEPAllocationFailure

void* operator new(std::size_t size) {
  void* block = Allocate(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* operator new[](std::size_t size) {
  void* block = Allocate(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* operator new(std::size_t size, std::nothrow_t const&) noexcept {
  return Allocate(size);
}

void* operator new[](std::size_t size, std::nothrow_t const&) noexcept {
  return Allocate(size);
}

void* operator new(std::size_t size, std::align_val_t alignment) {
  void* block = AllocateAligned(size, alignment);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* operator new[](std::size_t size, std::align_val_t alignment) {
  void* block = AllocateAligned(size, alignment);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* operator new(std::size_t size, std::align_val_t alignment, std::nothrow_t const&) noexcept {
  return AllocateAligned(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment, std::nothrow_t const&) noexcept {
  return AllocateAligned(size, alignment);
}

// Blocks from malloc and from aligned_alloc both go back through free, so every delete form can
// ignore the size and alignment it is given.
void operator delete(void* block) noexcept {
  std::free(block);
}

void operator delete[](void* block) noexcept {
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}

void operator delete(void* block, std::nothrow_t const&) noexcept {
  std::free(block);
}

void operator delete[](void* block, std::nothrow_t const&) noexcept {
  std::free(block);
}

void operator delete(void* block, std::align_val_t) noexcept {
  std::free(block);
}

void operator delete[](void* block, std::align_val_t) noexcept {
  std::free(block);
}

void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  std::free(block);
}

void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  std::free(block);
}

void operator delete(void* block, std::align_val_t, std::nothrow_t const&) noexcept {
  std::free(block);
}

void operator delete[](void* block, std::align_val_t, std::nothrow_t const&) noexcept {
  std::free(block);
}
