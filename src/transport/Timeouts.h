#pragma once
// The time-outs that many requests share, written once. A request with a time-out of its own
// (a flash store, a shading run) names it beside the request that uses it.
namespace zz::timeouts {

// A query or a write of one value: every page control, set-up file row, ID field and CLI verb,
// and the network port's connect, which is held to the same bound.
inline constexpr int kRequestMs = 2500;
// The model query of identification (MD?), and the short queries asked beside it.
inline constexpr int kIdentifyMs = 1000;

}  // namespace zz::timeouts
