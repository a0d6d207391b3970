#pragma once
// The read-all pass of a reload against the paced simulated camera, as a ratio to the wire time
// of the very lines it exchanged, beside the same lines through a plain client.
#include <string>
#include <vector>

#include "sim/Camera.h"

namespace zz::bench {

// Wire time in milliseconds of the transcript's lines (CR LF each, 10 bit times a byte).
double WireMs(const std::vector<sim::TranscriptLine>& transcript, int baud);

// Replays the transcript's requests through a bare termios client, each waiting for as many
// reply lines as the camera sent; elapsed milliseconds, or a negative value on failure.
double PlainClientReplayMs(const std::string& device,
                           const std::vector<sim::TranscriptLine>& transcript);

// Passes a figure is the median of: one pass alone is at the mercy of the scheduler.
constexpr int kReadAllPasses = 11;

// Prints readall_<baud>_ratio, plain_client_readall_<baud>_ratio and their times; false when
// the pass could not run.
bool PrintReadAllFigures(int baud);

}  // namespace zz::bench
