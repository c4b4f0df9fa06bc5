// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "mengenschau/engine/render_pass.h"
#include "mengenschau/picture_file/picture_export.h"

namespace mengenschau {

// The export of a view coloured by a colour scale (request.blend.scale not plain), a stripe of
// output rows at a time as the own colourings: each stripe's sub-pixels rendered and coloured
// as the render of the whole (s·W) × (s·H) picture colours them (ScaledRows: the relief's rows
// on either side computed besides; "automatisch" on a deep picture chooses its density in a
// first pass over the escape values of every stripe, which the second pass then computes
// again), each output pixel the mean in linear light of its s × s coloured sub-pixels
// (adaptive: of its one sample unless it differs from a neighbour's, as in the export of the
// own colouring; an adaptive stripe colours the samples of the output rows next to it too).
std::optional<ExportFailure> ExportScaledPicture(const ExportRequest& request,
                                                 const RenderControl& control);

// The export's view at full precision, where it has one, for a picture of `view`'s size,
// colouring and formula.
std::optional<DeepParameters> DeepOf(const ExportRequest& request, const RenderParameters& view);

// The pixels ExportScaledPicture counts: the sub-pixels, twice where "automatisch" makes its
// first pass.
std::int64_t ScaledExportPixelCount(const ExportRequest& request);

}  // namespace mengenschau
