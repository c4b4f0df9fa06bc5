// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

#include "mengenschau/engine/scaled_colouring.h"

namespace mengenschau {

// Row `row` (from 0) of column x of `render`: the band and colour of the escape value.
inline void Put(const ScaledColouring& colouring, SmoothRender& render, std::int32_t x,
                std::size_t row, float escapeValue, Complex escaped, Complex c) {
  const std::int32_t band = colouring.Band(escapeValue);
  render.grid.column(x)[row] = band;
  const SampleColour colour =
      band == 0 ? SampleColour{} : colouring.Colour(escapeValue, escaped, c);
  render.channels.blue.column(x)[row] = colour.blue;
  render.channels.green.column(x)[row] = colour.green;
  render.channels.red.column(x)[row] = colour.red;
}

}  // namespace mengenschau
