// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

#include "mengenschau/engine/colour_scale.h"
#include "mengenschau/engine/deep_parameters.h"
#include "mengenschau/engine/grid.h"
#include "mengenschau/engine/neighbour_steps.h"
#include "mengenschau/engine/render_failure.h"
#include "mengenschau/engine/render_parameters.h"
#include "mengenschau/engine/render_pass.h"
#include "mengenschau/engine/render_rows.h"
#include "mengenschau/engine/smooth_colouring.h"

namespace mengenschau {

// Rows of a picture coloured by a colour scale; the grids hold the rows `held`, which take in
// those asked for.
struct ScaledStripe {
  RowSpan held;
  SmoothRender render;
};

// A picture coloured by palette.scale (not plain), rendered a stripe of rows at a time: every
// row's bands and colours are those the render of the whole picture (RenderPictureAtAnyDepth:
// RenderScaled, RenderDeepScaled) gives it, bit for bit. Every pixel's own value, continuous
// value and distance are the whole render's (the same coordinates, the same arithmetic, lanes
// that do not depend on one another); the relief reads a row above and below, which a stripe
// computes besides its own rows; and where "automatisch" picks the density from the whole deep
// picture, its escape values are gathered a stripe at a time beforehand (Escapes, ChooseScale),
// the same median as of the whole picture (NeighbourSteps).
class ScaledRows {
 public:
  // `view` is the picture in doubles, `deep` the same at full precision where there is one.
  // Past the deep threshold the reference orbits and tables are computed here, once. The
  // palette's tables must outlive this.
  static std::variant<ScaledRows, RenderFailure> Prepare(const RenderParameters& view,
                                                         const std::optional<DeepParameters>& deep,
                                                         const SmoothPalette& palette,
                                                         const RenderControl& control = {});

  // Whether the scale is chosen from the escape values of the whole picture: ChooseScale must
  // then have the steps of every row before the first Render.
  bool ChoosesScale() const;
  // The escape values of `rows`, as RenderRowEscapes lays them out, for ChooseScale.
  std::optional<RenderFailure> Escapes(RowSpan rows, Grid<float>& values,
                                       const RenderControl& control = {}) const;
  void ChooseScale(const NeighbourSteps& steps);
  // The iterations of the render, for NeighbourSteps.
  std::int32_t IterationLimit() const;

  // Rows `rows` (within the picture), on the control's threads; the finished-pixel count is
  // left alone. A stop request gives Cancelled; the stripe is then incomplete.
  std::optional<RenderFailure> Render(RowSpan rows, ScaledStripe& out,
                                      const RenderControl& control = {}) const;

  ScaledRows(ScaledRows&&) noexcept;
  ScaledRows& operator=(ScaledRows&&) noexcept;
  ~ScaledRows();

 private:
  struct State;
  explicit ScaledRows(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace mengenschau
