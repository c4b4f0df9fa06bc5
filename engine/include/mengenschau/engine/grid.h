// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "mengenschau/engine/picture_memory.h"

namespace mengenschau {

// Leaves the cells of a new grid unset, for a grid whose every column the render fills: the
// memory is then first touched by the threads that fill it, in parallel, instead of being
// zeroed on one thread beforehand.
struct Unfilled {};
inline constexpr Unfilled kUnfilled{};

// Default-initialises instead of value-initialising, so that cells of plain types stay unset
// until written; its blocks are picture memory (AllocatePictureMemory).
template <class T>
class DefaultInitAllocator : public std::allocator<T> {
 public:
  template <class U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };
  DefaultInitAllocator() = default;
  template <class U>
  DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) {
      throw std::bad_array_new_length();
    }
    return static_cast<T*>(AllocatePictureMemory(n * sizeof(T)));
  }
  void deallocate(T* block, std::size_t n) noexcept { FreePictureMemory(block, n * sizeof(T)); }

  template <class U>
  void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Arguments>
  void construct(U* place, Arguments&&... arguments) {
    ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
  }
};

// A picture-sized grid indexed (x, y) from 1, x the column from the left, y the row from the
// bottom. Each column is contiguous, so columns can be filled by different threads without
// sharing memory.
template <class T>
class Grid {
 public:
  Grid() = default;
  // Every cell T{}.
  Grid(std::int32_t width, std::int32_t height)
      : width_(width), height_(height), cells_(CellCount(width, height), T{}) {}
  // Every cell unset until written.
  Grid(std::int32_t width, std::int32_t height, Unfilled)
      : width_(width), height_(height), cells_(CellCount(width, height)) {}

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  bool empty() const { return cells_.empty(); }
  bool covers(std::int32_t width, std::int32_t height) const {
    return width_ == width && height_ == height;
  }

  T& at(std::int32_t x, std::int32_t y) { return cells_[index(x, y)]; }
  const T& at(std::int32_t x, std::int32_t y) const { return cells_[index(x, y)]; }

  std::span<T> column(std::int32_t x) {
    return {cells_.data() + index(x, 1), static_cast<std::size_t>(height_)};
  }
  std::span<const T> column(std::int32_t x) const {
    return {cells_.data() + index(x, 1), static_cast<std::size_t>(height_)};
  }

  friend bool operator==(const Grid&, const Grid&) = default;

 private:
  static std::size_t CellCount(std::int32_t width, std::int32_t height) {
    assert(width >= 0 && height >= 0);
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }

  std::size_t index(std::int32_t x, std::int32_t y) const {
    assert(x >= 1 && x <= width_ && y >= 1 && y <= height_);
    return static_cast<std::size_t>(x - 1) * static_cast<std::size_t>(height_) +
           static_cast<std::size_t>(y - 1);
  }

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::vector<T, DefaultInitAllocator<T>> cells_;
};

// Band numbers: 0 for a point of the set, otherwise a positive band that falls as the escape
// iteration grows.
using BandGrid = Grid<std::int32_t>;

// The smooth colouring's per-pixel colours, one grid per channel, values 0..255.
struct ColourGrids {
  Grid<double> blue;
  Grid<double> green;
  Grid<double> red;

  bool covers(std::int32_t width, std::int32_t height) const {
    return blue.covers(width, height) && green.covers(width, height) && red.covers(width, height);
  }

  // Three channels of `width` × `height`, every value yet to be filled.
  static ColourGrids Unfilled(std::int32_t width, std::int32_t height) {
    return {Grid<double>(width, height, kUnfilled), Grid<double>(width, height, kUnfilled),
            Grid<double>(width, height, kUnfilled)};
  }
};

}  // namespace mengenschau
