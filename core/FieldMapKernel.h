#pragma once

// The field map's evaluation, with its vector path and thread count chosen
// explicitly: for tests that check every path against the others, and for
// the benchmark. ComputeFieldMap and ComputeFieldMapAt take the best path
// this processor supports and every core.

#include "core/FieldMap.h"

#include <span>

namespace ferrano::mapkernel {

enum class VectorPath {
    Baseline, // the x86-64 baseline (SSE2) or whatever the build targets
    Avx2,     // 256-bit vectors
    Avx512,   // 512-bit vectors (AVX-512F)
};

// Whether this processor can run path.
bool Supports(VectorPath path);

// The widest path this processor supports.
VectorPath BestPath();

const char* PathName(VectorPath path);

// ComputeFieldMapAt on the given path (which must be supported) and threads
// (0: as many as the processor has, fewer for a small map). Every path and
// thread count gives the same values, bit for bit: each point sums the same
// float operations in the same order, none contracted or approximated.
FieldMap ComputeFieldMapWith(const CalcSettings& settings, std::span<const double> xs, std::span<const double> ys,
                             VectorPath path, int threads);

} // namespace ferrano::mapkernel
