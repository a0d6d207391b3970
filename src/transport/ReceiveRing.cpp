/*
 * Pop and Push move bytes through the lock-free ring declared in ReceiveRing.h; because kSize is a
 * power of two, masking with kSize - 1 wraps each index back to 0.
 */
#include "transport/ReceiveRing.h"

namespace zz {

uint32_t ReceiveRing::Pop(char* out, uint32_t maxBytes) {
    const uint32_t head = head_.load(std::memory_order_acquire);
    uint32_t tail = tail_.load(std::memory_order_relaxed);
    uint32_t n = 0;
    while (n < maxBytes && tail != head) {
        out[n++] = bytes_[tail];
        tail = (tail + 1) & (kSize - 1);
    }
    // Release: the producer may reuse these cells only after the copies above.
    if (n > 0) tail_.store(tail, std::memory_order_release);
    return n;
}

uint32_t ReceiveRing::Push(const char* data, uint32_t count) {
    uint32_t head = head_.load(std::memory_order_relaxed);
    const uint32_t tail = tail_.load(std::memory_order_acquire);
    // Free room as in Free(), worked as unsigned: head 5 and tail 10 give (5 - 10) & 1023 = 1019
    // held bytes and 1023 - 1019 = 4 free.
    const uint32_t room = kSize - 1 - ((head - tail) & (kSize - 1));
    uint32_t n = 0;
    while (n < count && n < room) {
        bytes_[head] = data[n++];
        head = (head + 1) & (kSize - 1);
    }
    if (n > 0) head_.store(head, std::memory_order_release);
    return n;
}

}  // namespace zz
