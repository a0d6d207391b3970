/*
 * Keeps the entry index of the LUTSR/LUTSG/LUTSB stream: Track continues, restarts or resets it
 * per request, and Next returns the index and advances it modulo kGammaEntries.
 */
#include "sim/GammaStream.h"

#include "sim/CameraSettings.h"
#include "sim/CommandIds.h"

namespace zz::sim {

void GammaStream::Track(int id, char op, const std::string& arg) {
    // Queries count only without an argument.
    const bool stream = id >= kLUTSR && id <= kLUTSB && (op == '=' || arg.empty());
    if (!stream) {
        Reset();
        return;
    }
    const int channel = id - kLUTSR;
    const bool write = op == '=';
    if (channel != channel_ || write != write_) {
        channel_ = channel;
        write_ = write;
        pos_ = 0;
    }
}

void GammaStream::Reset() {
    channel_ = -1;
    pos_ = 0;
}

int GammaStream::Next() {
    const int pos = pos_;
    pos_ = (pos_ + 1) % kGammaEntries;
    return pos;
}

}  // namespace zz::sim
