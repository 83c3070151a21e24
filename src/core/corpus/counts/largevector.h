/*
 * Keeps one block, counted in elements here but in bytes towards the allocator, which is told the
 * old byte size when it frees or regrows the block; capacity_ must therefore match what was
 * allocated. Appending grows the block through reserve(), while AssignZeros() replaces the
 * contents and grows to just the size asked for. Copying is deleted, so a block has one owner, and
 * a move leaves its source empty.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "core/corpus/counts/largeallocator.h"

namespace termsift {

// A growing array of plain values in a block from AllocateGrowing, so that a large one grows
// without a second copy.
template <typename T>
class LargeVector {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  LargeVector() = default;
  LargeVector(const LargeVector&) = delete;
  LargeVector& operator=(const LargeVector&) = delete;
  LargeVector(LargeVector&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  LargeVector& operator=(LargeVector&& other) noexcept {
    // The temporary takes the other block and, after the swap, frees the old one; on a self-move
    // the swap puts the contents back.
    LargeVector(std::move(other)).swap(*this);
    return *this;
  }
  ~LargeVector() {
    if (data_ != nullptr) {
      FreeGrowing(data_, capacity_ * sizeof(T));
    }
  }

  void swap(LargeVector& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

  void reserve(std::size_t capacity) {
    if (capacity <= capacity_) {
      return;
    }
    // Beyond this limit the byte count would wrap round and ask for too small a block.
    if (capacity > static_cast<std::size_t>(-1) / sizeof(T)) {
      throw std::bad_array_new_length();
    }
    data_ = static_cast<T*>(data_ == nullptr
                                ? AllocateGrowing(capacity * sizeof(T))
                                : ReallocateGrowing(data_, capacity_ * sizeof(T),
                                                    capacity * sizeof(T), size_ * sizeof(T)));
    capacity_ = capacity;
  }
  void push_back(const T& value) {
    if (size_ == capacity_) {
      // The room goes 0, 16, 32, 64, so few appends reallocate.
      reserve(std::max<std::size_t>(16, capacity_ * 2));
    }
    data_[size_++] = value;
  }
  // Makes the array `size` zeros, reusing its memory.
  void AssignZeros(std::size_t size) {
    if (size > static_cast<std::size_t>(-1) / sizeof(T)) {
      throw std::bad_array_new_length();
    }
    if (size > capacity_) {
      data_ = static_cast<T*>(RegrowZeroed(data_, capacity_ * sizeof(T), size * sizeof(T)));
      capacity_ = size;
    } else if (size > 0) {
      // With room for 16, AssignZeros(10) clears ten elements and keeps the block; the check above
      // spares memset a null pointer when nothing was allocated.
      std::memset(data_, 0, size * sizeof(T));
    }
    size_ = size;
  }
  // Keeps the memory, as std::vector does.
  void clear() { size_ = 0; }

  T& operator[](std::size_t index) { return data_[index]; }
  const T& operator[](std::size_t index) const { return data_[index]; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }

 private:
  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace termsift
