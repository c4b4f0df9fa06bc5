// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled once per instruction set; Highway picks the best one at run time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "vector_kernel.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

#include "cpu_targets.h"
#include "orbit_exits.h"
#include "vector_kernel.h"

HWY_BEFORE_NAMESPACE();
namespace mengenschau {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;
using DI = hn::RebindToSigned<D>;
using VI = hn::Vec<DI>;
using M = hn::Mask<DI>;

// Independent vectors in flight: one orbit's step is a chain of dependent adds and
// multiplies, so several orbits per lane keep the units busy.
constexpr std::size_t kVectors = 4;
constexpr std::size_t kLanes = kVectors * (HWY_MAX_BYTES / sizeof(double));

// Below this xx + yy the reference's rounding of the modulus to single precision cannot
// overflow (that needs a modulus near 2^128).
constexpr double kSafeSquaredModulus = 0x1p250;

// Steps between the comparisons of z with its record (a power of two). The records are taken
// at these steps too, so a cycle of any period lines up with them.
constexpr std::int64_t kCheckEvery = 8;

// A second record, taken for all lanes at once every kSecondRecordEvery steps, kSecondRecordAt
// steps after a comparison. Brent's record alone meets an orbit whose cycle is only reached late
// with a gap of thousands of steps, and, as both ends of a comparison then lie on steps that
// are multiples of kCheckEvery, sees an odd period p only 8p steps apart. The second record
// follows such orbits closely, and lies halfway between two comparisons, so that it sees an odd
// period after 4p steps, p ≡ 2 (mod 4) after 2p and p ≡ 4 (mod 8) after p.
constexpr std::int64_t kSecondRecordEvery = 512;
constexpr std::int64_t kSecondRecordAt = kCheckEvery / 2;

// Every loop over the vectors is unrolled, so that they stay in registers.
#define MENGENSCHAU_UNROLL_VECTORS _Pragma("GCC unroll 8")

constexpr std::int64_t kIdle = std::numeric_limits<std::int64_t>::max() / 2;

// One step of the orbit, in exactly the reference's order of operations, with xx and yy
// already taken from the value the step starts from.
template <std::int32_t Formula>
HWY_INLINE void Advance(const V xx, const V yy, const V cx, const V cy, const V two, V& x, V& y) {
  if constexpr (Formula == 1 || Formula == 5) {
    // x · 2 is x + x, bit for bit and flag for flag, but runs on a multiply pipe: of a z²
    // step's five adds and three multiplies, the adds on their two pipes set the pace.
    const V yNext = hn::Add(hn::Mul(hn::Mul(x, two), y), cy);
    x = hn::Add(hn::Sub(xx, yy), cx);
    y = yNext;
  } else if constexpr (Formula == 2) {
    const V t = hn::Mul(hn::Add(x, x), y);
    const V d = hn::Sub(xx, yy);
    const V yNext = hn::Add(hn::Add(hn::Mul(d, y), hn::Mul(t, x)), cy);
    x = hn::Add(hn::Sub(hn::Mul(d, x), hn::Mul(y, t)), cx);
    y = yNext;
  } else {
    const V t = hn::Mul(hn::Add(x, x), y);
    const V d = hn::Sub(xx, yy);
    y = hn::Add(hn::Mul(hn::Mul(hn::Set(D(), 2.0), d), t), cy);
    x = hn::Add(hn::Sub(hn::Mul(d, d), hn::Mul(t, t)), cx);
  }
}

template <std::int32_t Formula>
float EscapedIn(std::int32_t iteration, double previousSquaredModulus) {
  if constexpr (Formula == 5) {
    const float previousModulus = static_cast<float>(std::sqrt(previousSquaredModulus));
    const float fraction = previousModulus / 10.0f;
    return static_cast<float>(iteration) + fraction;
  } else {
    return static_cast<float>(iteration);
  }
}

// The lanes' state between vector steps. A lane whose orbit ends is refilled with the next
// point at once, so no lane idles until the points run out; idle lanes iterate 0 under c = 0,
// which stays 0 and raises no flag.
struct LaneState {
  HWY_ALIGN double x[kLanes];
  HWY_ALIGN double y[kLanes];
  HWY_ALIGN double cx[kLanes];
  HWY_ALIGN double cy[kLanes];
  HWY_ALIGN double squared[kLanes];   // xx + yy of the step just taken
  HWY_ALIGN double previous[kLanes];  // xx + yy of the step before
  // Brent's record of each orbit: z at its last recording, compared bit for bit. Idle lanes
  // hold a NaN that their 0 never matches.
  HWY_ALIGN double recordX[kLanes];
  HWY_ALIGN double recordY[kLanes];
  HWY_ALIGN double secondX[kLanes];  // the second record, as Brent's
  HWY_ALIGN double secondY[kLanes];
  HWY_ALIGN std::int64_t busy[kLanes];  // all bits set while the lane holds an orbit
  // The step from which on the next recording is due: it is taken at the next comparison.
  HWY_ALIGN std::int64_t due[kLanes];
  HWY_ALIGN std::int64_t span[kLanes];  // the gap to the recording after next, doubling
  std::int32_t point[kLanes];           // -1 when idle
  std::int64_t firstStep[kLanes];       // the step in which the orbit takes its iteration 1
};

class Orbits {
 public:
  Orbits(const OrbitStart* points, std::int32_t count, std::int32_t n, std::int32_t formula,
         double threshold, float* out)
      : points_(points),
        count_(count),
        n_(n),
        formula_(formula),
        thresholdBits_(std::bit_cast<std::int64_t>(threshold)),
        out_(out) {}

  template <std::int32_t Formula>
  bool Run();

 private:
  void Fill(std::size_t lane, std::int64_t firstStep) {
    // Points of the main cardioid and the period-2 disc are answered at once.
    while (next_ < count_ && AnsweredByComponents(points_[next_].z, points_[next_].c, formula_)) {
      out_[next_++] = static_cast<float>(n_) + 1.0f;
    }
    if (next_ < count_) {
      const OrbitStart& start = points_[next_];
      lanes_.x[lane] = lanes_.recordX[lane] = lanes_.secondX[lane] = start.z.x;
      lanes_.y[lane] = lanes_.recordY[lane] = lanes_.secondY[lane] = start.z.y;
      lanes_.busy[lane] = -1;
      lanes_.cx[lane] = start.c.x;
      lanes_.cy[lane] = start.c.y;
      lanes_.point[lane] = next_++;
      lanes_.firstStep[lane] = firstStep;
      lanes_.span[lane] = kCheckEvery;
      lanes_.due[lane] = firstStep;
      nextDue_ = std::min(nextDue_, firstStep);
    } else {
      lanes_.x[lane] = lanes_.y[lane] = lanes_.cx[lane] = lanes_.cy[lane] = 0.0;
      lanes_.recordX[lane] = lanes_.recordY[lane] = std::numeric_limits<double>::quiet_NaN();
      lanes_.secondX[lane] = lanes_.secondY[lane] = std::numeric_limits<double>::quiet_NaN();
      lanes_.busy[lane] = 0;
      lanes_.point[lane] = -1;
      lanes_.firstStep[lane] = kIdle;
      lanes_.span[lane] = kIdle;
      lanes_.due[lane] = kIdle;
    }
    lanes_.squared[lane] = 0.0;  // becomes the previous modulus of iteration 1
    lanes_.previous[lane] = 0.0;
  }

  // Ends the orbits among the lanes `candidates` (bit k for lane k) that escaped in `step`,
  // came back to their record or reached n there, and refills their lanes. Returns the next
  // step at which an orbit reaches n, kIdle when all lanes are idle, or -1 when an escape
  // needs the reference.
  template <std::int32_t Formula>
  std::int64_t Settle(std::int64_t step, std::size_t lanes, std::uint64_t candidates);

  LaneState lanes_;
  const OrbitStart* points_;
  std::int32_t count_;
  std::int32_t next_ = 0;
  std::int64_t nextDue_ = kIdle;        // at most the earliest due recording of any lane
  std::int64_t earliestFirstStep_ = 0;  // of the lanes' orbits, kIdle when all are idle
  std::int32_t n_;
  std::int32_t formula_;
  std::int64_t thresholdBits_;
  float* out_;
};

template <std::int32_t Formula>
std::int64_t Orbits::Settle(std::int64_t step, std::size_t lanes, std::uint64_t candidates) {
  // An orbit ends about every hundred steps, so only the lanes that may end are looked at.
  bool earliestEnded = false;
  for (; candidates != 0; candidates &= candidates - 1) {
    const auto lane = static_cast<std::size_t>(std::countr_zero(candidates));
    if (lanes_.point[lane] < 0) {
      continue;
    }
    const auto iteration = static_cast<std::int32_t>(step - lanes_.firstStep[lane] + 1);
    const double squared = lanes_.squared[lane];
    // As the vector test: xx + yy is never negative, so its bits order like its values.
    const bool escaped = std::bit_cast<std::int64_t>(squared) > thresholdBits_;
    const double x = lanes_.x[lane];
    const double y = lanes_.y[lane];
    const bool repeated =
        !escaped && ((SameBits(x, lanes_.recordX[lane]) && SameBits(y, lanes_.recordY[lane])) ||
                     (SameBits(x, lanes_.secondX[lane]) && SameBits(y, lanes_.secondY[lane])));
    if (escaped || repeated || iteration == n_) {
      if (escaped && !(squared < kSafeSquaredModulus)) {
        return -1;
      }
      out_[lanes_.point[lane]] = escaped ? EscapedIn<Formula>(iteration, lanes_.previous[lane])
                                         : static_cast<float>(n_) + 1.0f;
      earliestEnded |= lanes_.firstStep[lane] == earliestFirstStep_;
      Fill(lane, step + 1);
    }
  }
  // A refilled lane starts after every orbit in flight, so the earliest start moves only when
  // its own orbit ended. Idle lanes hold kIdle as their first step, which keeps them out.
  if (earliestEnded) {
    earliestFirstStep_ = kIdle;
    for (std::size_t lane = 0; lane < lanes; ++lane) {
      earliestFirstStep_ = std::min(earliestFirstStep_, lanes_.firstStep[lane]);
    }
  }
  return earliestFirstStep_ == kIdle ? kIdle : earliestFirstStep_ + n_ - 1;
}

template <std::int32_t Formula>
bool Orbits::Run() {
  const D d;
  const DI di;
  const std::size_t perVector = hn::Lanes(d);
  const std::size_t lanes = kVectors * perVector;
  for (std::size_t lane = 0; lane < lanes; ++lane) {
    Fill(lane, 0);
  }
  if (lanes_.point[0] < 0) {
    return true;  // every point was answered without iterating
  }
  std::int64_t deadline = n_ - 1;
  for (std::size_t lane = 0; lane < lanes; ++lane) {
    if (lanes_.point[lane] >= 0) {
      deadline = std::min(deadline, lanes_.firstStep[lane] + n_ - 1);
    }
  }
  const VI threshold = hn::Set(di, thresholdBits_);
  // Hidden from the compiler, which would otherwise turn x · 2 back into x + x.
  V two = hn::Set(d, 2.0);
#if defined(__clang__)
  // clang cannot tie an array, the vector of Highway's emulated targets, to a register.
  asm volatile("" : "+m"(two.raw));
#else
  asm volatile("" : "+x"(two.raw));
#endif
  V x[kVectors], y[kVectors], cx[kVectors], cy[kVectors], previous[kVectors];
  MENGENSCHAU_UNROLL_VECTORS
  for (std::size_t k = 0; k < kVectors; ++k) {
    x[k] = hn::Load(d, lanes_.x + k * perVector);
    y[k] = hn::Load(d, lanes_.y + k * perVector);
    cx[k] = hn::Load(d, lanes_.cx + k * perVector);
    cy[k] = hn::Load(d, lanes_.cy + k * perVector);
    previous[k] = hn::Zero(d);
  }
  for (std::int64_t step = 0;; ++step) {
    V squared[kVectors];
    MENGENSCHAU_UNROLL_VECTORS
    for (std::size_t k = 0; k < kVectors; ++k) {
      const V xx = hn::Mul(x[k], x[k]);
      const V yy = hn::Mul(y[k], y[k]);
      squared[k] = hn::Add(xx, yy);
      Advance<Formula>(xx, yy, cx[k], cy[k], two, x[k], y[k]);
    }
    // One test for all vectors, on the largest xx + yy of each lane, as an integer compare:
    // xx + yy is never negative, so its bits order like its values. A maximum costs one
    // operation a vector where a compare and an or cost two. It may drop a NaN, but no NaN
    // arises without a finite or infinite xx + yy past the threshold in the same or an earlier
    // step, which the maximum keeps (the starts are finite).
    V most = squared[0];
    MENGENSCHAU_UNROLL_VECTORS
    for (std::size_t k = 1; k < kVectors; ++k) {
      most = hn::Max(most, squared[k]);
    }
    M escaped = hn::Gt(hn::BitCast(di, most), threshold);
    const bool check = (step & (kCheckEvery - 1)) == 0;
    if (check) {
      // Only x is compared here; the rare lane whose x alone came back is told apart below.
      MENGENSCHAU_UNROLL_VECTORS
      for (std::size_t k = 0; k < kVectors; ++k) {
        const VI bits = hn::BitCast(di, x[k]);
        const VI record = hn::BitCast(di, hn::Load(d, lanes_.recordX + k * perVector));
        const VI second = hn::BitCast(di, hn::Load(d, lanes_.secondX + k * perVector));
        escaped = hn::Or(escaped, hn::Or(hn::Eq(bits, record), hn::Eq(bits, second)));
      }
    }
    if (HWY_UNLIKELY(step == deadline || !hn::AllFalse(di, escaped))) {
      // Which lanes: those past the threshold or back at a record's x, and at the deadline
      // those whose orbit reaches n now.
      std::uint64_t candidates = 0;
      MENGENSCHAU_UNROLL_VECTORS
      for (std::size_t k = 0; k < kVectors; ++k) {
        hn::Store(x[k], d, lanes_.x + k * perVector);
        hn::Store(y[k], d, lanes_.y + k * perVector);
        hn::Store(squared[k], d, lanes_.squared + k * perVector);
        if constexpr (Formula == 5) {
          hn::Store(previous[k], d, lanes_.previous + k * perVector);
        }
        M ends = hn::Gt(hn::BitCast(di, squared[k]), threshold);
        if (check) {
          const VI bits = hn::BitCast(di, x[k]);
          ends = hn::Or(ends,
                        hn::Eq(bits, hn::BitCast(di, hn::Load(d, lanes_.recordX + k * perVector))));
          ends = hn::Or(ends,
                        hn::Eq(bits, hn::BitCast(di, hn::Load(d, lanes_.secondX + k * perVector))));
        }
        std::uint8_t maskBytes[8] = {};
        hn::StoreMaskBits(di, ends, maskBytes);
        std::uint64_t vectorBits = 0;
        for (std::size_t b = 0; b < (perVector + 7) / 8; ++b) {
          vectorBits |= std::uint64_t{maskBytes[b]} << (8 * b);
        }
        candidates |= vectorBits << (k * perVector);
      }
      if (step == deadline) {
        for (std::size_t lane = 0; lane < lanes; ++lane) {
          if (lanes_.firstStep[lane] + n_ - 1 == step) {
            candidates |= std::uint64_t{1} << lane;
          }
        }
      }
      deadline = Settle<Formula>(step, lanes, candidates);
      if (deadline < 0) {
        return false;
      }
      if (deadline == kIdle) {
        return true;
      }
      MENGENSCHAU_UNROLL_VECTORS
      for (std::size_t k = 0; k < kVectors; ++k) {
        x[k] = hn::Load(d, lanes_.x + k * perVector);
        y[k] = hn::Load(d, lanes_.y + k * perVector);
        cx[k] = hn::Load(d, lanes_.cx + k * perVector);
        cy[k] = hn::Load(d, lanes_.cy + k * perVector);
        squared[k] = hn::Load(d, lanes_.squared + k * perVector);
      }
    }
    if (check && HWY_UNLIKELY(step >= nextDue_)) {
      // Recordings after the comparison, so that z is never compared with itself.
      const VI now = hn::Set(di, step);
      MENGENSCHAU_UNROLL_VECTORS
      for (std::size_t k = 0; k < kVectors; ++k) {
        const std::size_t at = k * perVector;
        const VI due = hn::Load(di, lanes_.due + at);
        const M record = hn::Not(hn::Gt(due, now));
        const VI recordX = hn::BitCast(di, hn::Load(d, lanes_.recordX + at));
        const VI recordY = hn::BitCast(di, hn::Load(d, lanes_.recordY + at));
        hn::Store(hn::BitCast(d, hn::IfThenElse(record, hn::BitCast(di, x[k]), recordX)), d,
                  lanes_.recordX + at);
        hn::Store(hn::BitCast(d, hn::IfThenElse(record, hn::BitCast(di, y[k]), recordY)), d,
                  lanes_.recordY + at);
        const VI span = hn::Load(di, lanes_.span + at);
        const VI longer = hn::IfThenElse(record, hn::Add(span, span), span);
        hn::Store(longer, di, lanes_.span + at);
        hn::Store(hn::IfThenElse(record, hn::Add(now, longer), due), di, lanes_.due + at);
      }
      nextDue_ = *std::min_element(lanes_.due, lanes_.due + lanes);
    }
    if (HWY_UNLIKELY((step & (kSecondRecordEvery - 1)) == kSecondRecordAt)) {
      // Idle lanes keep their NaN, which their 0 never matches.
      const V none = hn::Set(d, std::numeric_limits<double>::quiet_NaN());
      MENGENSCHAU_UNROLL_VECTORS
      for (std::size_t k = 0; k < kVectors; ++k) {
        const M busy = hn::MaskFromVec(hn::Load(di, lanes_.busy + k * perVector));
        hn::Store(hn::IfThenElse(hn::RebindMask(d, busy), x[k], none), d,
                  lanes_.secondX + k * perVector);
        hn::Store(hn::IfThenElse(hn::RebindMask(d, busy), y[k], none), d,
                  lanes_.secondY + k * perVector);
      }
    }
    if constexpr (Formula == 5) {
      MENGENSCHAU_UNROLL_VECTORS
      for (std::size_t k = 0; k < kVectors; ++k) {
        previous[k] = squared[k];
      }
    }
  }
}

bool IterateOrbits(const OrbitStart* points, std::int32_t count, std::int32_t n,
                   std::int32_t formula, double threshold, float* out) {
  if (count <= 0) {
    return true;
  }
  Orbits orbits(points, count, n, formula, threshold, out);
  switch (formula) {
    case 1:
      return orbits.Run<1>();
    case 2:
      return orbits.Run<2>();
    case 3:
      return orbits.Run<3>();
    default:
      return orbits.Run<5>();
  }
}

}  // namespace HWY_NAMESPACE
}  // namespace mengenschau
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace mengenschau {
namespace {

using OrbitsFunction = bool (*)(const OrbitStart*, std::int32_t, std::int32_t, std::int32_t, double,
                                float*);

struct CompiledTarget {
  std::int64_t target;
  OrbitsFunction orbits;
};

// The x86 targets this file is compiled for, best first, and the baseline last. The choice
// among them is ours (TargetsThisCpuRuns), not Highway's dynamic dispatch, which needs its
// library.
constexpr CompiledTarget kCompiled[] = {
#if HWY_TARGETS & HWY_AVX3_DL
    {HWY_AVX3_DL, &N_AVX3_DL::IterateOrbits},
#endif
#if HWY_TARGETS & HWY_AVX3
    {HWY_AVX3, &N_AVX3::IterateOrbits},
#endif
#if HWY_TARGETS & HWY_AVX2
    {HWY_AVX2, &N_AVX2::IterateOrbits},
#endif
#if HWY_TARGETS & HWY_SSE4
    {HWY_SSE4, &N_SSE4::IterateOrbits},
#endif
#if HWY_TARGETS & HWY_SSSE3
    {HWY_SSSE3, &N_SSSE3::IterateOrbits},
#endif
#if (HWY_TARGETS & HWY_EMU128) && HWY_STATIC_TARGET != HWY_EMU128
    {HWY_EMU128, &N_EMU128::IterateOrbits},
#endif
#if (HWY_TARGETS & HWY_SCALAR) && HWY_STATIC_TARGET != HWY_SCALAR
    {HWY_SCALAR, &N_SCALAR::IterateOrbits},
#endif
    {HWY_STATIC_TARGET, &HWY_STATIC_DISPATCH(IterateOrbits)},
};

std::atomic<std::int64_t> pinned{0};  // 0: the best; written by tests and benchmarks only

bool Runs(std::int64_t target) {
  static const std::int64_t runnable = TargetsThisCpuRuns();
  return (runnable & target) != 0;
}

const CompiledTarget& Chosen() {
  const std::int64_t pin = pinned.load(std::memory_order_relaxed);
  for (const CompiledTarget& compiled : kCompiled) {
    if ((pin == 0 || compiled.target == pin) && Runs(compiled.target)) {
      return compiled;
    }
  }
  return kCompiled[std::size(kCompiled) - 1];
}

}  // namespace

bool VectorEscapeValues(const OrbitStart* points, std::int32_t count, std::int32_t n,
                        std::int32_t formula, double threshold, float* out) {
  return Chosen().orbits(points, count, n, formula, threshold, out);
}

std::int64_t VectorKernelTarget() {
  return Chosen().target;
}

std::vector<std::int64_t> VectorKernelTargets() {
  std::vector<std::int64_t> targets;
  for (auto compiled = std::rbegin(kCompiled); compiled != std::rend(kCompiled); ++compiled) {
    if (Runs(compiled->target) && std::ranges::find(targets, compiled->target) == targets.end()) {
      targets.push_back(compiled->target);
    }
  }
  return targets;
}

void PinVectorKernelTarget(std::int64_t target) {
  pinned.store(target, std::memory_order_relaxed);
}

}  // namespace mengenschau
#endif  // HWY_ONCE
