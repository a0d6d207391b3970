#pragma once
// The COM port's 1024-byte receive ring: one producer (the receive thread) and one consumer (the
// UI thread), no lock. head is written only by the producer, tail only by the consumer; the
// producer stores the bytes before it publishes head (release) and the consumer reads head
// (acquire) before it reads the bytes. head == tail means empty, so at most 1023 bytes are held.
#include <array>
#include <atomic>
#include <cstdint>

namespace zz {

class ReceiveRing {
public:
    static constexpr uint32_t kSize = 1024;

    // Consumer side.
    // Unread bytes: head minus tail, plus the ring size when negative.
    uint32_t Available() const {
        const uint32_t head = head_.load(std::memory_order_acquire);
        const uint32_t tail = tail_.load(std::memory_order_relaxed);
        return (head - tail) & (kSize - 1);
    }
    // Copies up to maxBytes unread bytes to out and frees their room; never waits.
    uint32_t Pop(char* out, uint32_t maxBytes);

    // Producer side.
    // Room left for the producer; a full ring makes the producer wait instead of overwriting.
    uint32_t Free() const {
        const uint32_t head = head_.load(std::memory_order_relaxed);
        const uint32_t tail = tail_.load(std::memory_order_acquire);
        return kSize - 1 - ((head - tail) & (kSize - 1));
    }
    // Stores up to count bytes (as many as fit) and publishes them; returns how many.
    uint32_t Push(const char* data, uint32_t count);

    // Only while no producer runs (the port is closed).
    void Reset() {
        head_.store(0, std::memory_order_relaxed);
        tail_.store(0, std::memory_order_relaxed);
    }
    // Test hook: place the indices anywhere to show the wrap-around arithmetic.
    void SetIndicesForTest(uint32_t head, uint32_t tail) {
        head_.store(head % kSize, std::memory_order_release);
        tail_.store(tail % kSize, std::memory_order_release);
    }

private:
    std::array<char, kSize> bytes_{};
    std::atomic<uint32_t> head_{0};
    std::atomic<uint32_t> tail_{0};
};

}  // namespace zz
