#pragma once
// Where the LUTSR / LUTSG / LUTSB stream of the gamma tables stands: successive requests of one
// channel and direction walk entries 0..31, wrapping; any other request starts again at entry 0.
#include <string>

namespace zz::sim {

class GammaStream {
public:
    // Called for every request (id -1 for one that is no command).
    void Track(int id, char op, const std::string& arg);
    void Reset();
    // The current entry; the stream then moves on to the next.
    int Next();

private:
    int channel_ = -1;
    bool write_ = false;
    int pos_ = 0;
};

}  // namespace zz::sim
