// The receive ring alone: its wrap-around arithmetic and one producer against one consumer.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "transport/ReceiveRing.h"

namespace zz {
namespace {

// Available is (head - tail) modulo 1024 and Free is 1023 minus that, so one slot always stays
// empty. For example, head 5 and tail 1000 give 5 - 1000 + 1024 = 29 bytes, and head 0 with tail 1
// gives 1023, which is a full ring.
TEST(ReceiveRingTest, AvailableWrapsAroundTheEnd) {
    struct Case {
        uint32_t head, tail, available;
    };
    for (const Case& c : {Case{5, 1000, 29}, Case{0, 0, 0}, Case{1023, 0, 1023}, Case{0, 1, 1023},
                          Case{700, 200, 500}}) {
        ReceiveRing ring;
        // The indices are set directly so that wrapped positions can be tested without pushing a
        // thousand bytes first.
        ring.SetIndicesForTest(c.head, c.tail);
        EXPECT_EQ(ring.Available(), c.available) << "head " << c.head << " tail " << c.tail;
        EXPECT_EQ(ring.Free(), 1023 - c.available);
    }
}

TEST(ReceiveRingTest, PopTakesEverythingAcrossTheWrapThenNothing) {
    ReceiveRing ring;
    // Equal indices make an empty ring, and its next byte goes at 1000, so the 36 bytes pushed run
    // past 1023 and wrap to the start.
    ring.SetIndicesForTest(1000, 1000);
    const std::string data = "0123456789abcdefghijklmnopqrstuvwxyz";  // crosses index 1023
    ASSERT_EQ(ring.Push(data.data(), static_cast<uint32_t>(data.size())), data.size());
    EXPECT_EQ(ring.Available(), data.size());
    char out[64] = {};
    EXPECT_EQ(ring.Pop(out, 10), 10u);
    EXPECT_EQ(std::string(out, 10), data.substr(0, 10));
    // Asking for 64 bytes returns only the 26 that are left, and this read is the one that crosses
    // the wrap.
    EXPECT_EQ(ring.Pop(out, 64), data.size() - 10);
    EXPECT_EQ(std::string(out, data.size() - 10), data.substr(10));
    EXPECT_EQ(ring.Pop(out, 1), 0u);
    EXPECT_EQ(ring.Available(), 0u);
}

// 1500 bytes are offered, but only 1023 fit. Once the ring is full, Push returns 0 and keeps the
// old bytes instead of overwriting them.
TEST(ReceiveRingTest, FullRingRefusesInsteadOfOverwriting) {
    ReceiveRing ring;
    std::string data(1500, 'x');
    // The varying pattern lets the comparison below show which bytes were kept.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i % 251);
    EXPECT_EQ(ring.Push(data.data(), 1500), 1023u);
    EXPECT_EQ(ring.Push(data.data(), 1), 0u);
    std::string out(1023, '\0');
    ASSERT_EQ(ring.Pop(out.data(), 1023), 1023u);
    EXPECT_EQ(out, data.substr(0, 1023));
}

// Run under the thread sanitizer by scripts/tsan: every byte arrives once, in order.
TEST(ReceiveRingTest, OneProducerOneConsumerKeepOrder) {
    ReceiveRing ring;
    constexpr uint32_t kTotal = 2'000'000;
    // The chunk sizes are 97 here and 61 on the consumer side. Neither equals the capacity, so
    // pushes and pops split at changing offsets and cross the wrap in many places.
    std::thread producer([&] {
        uint32_t sent = 0;
        char chunk[97];
        while (sent < kTotal) {
            const uint32_t n = std::min<uint32_t>(sizeof chunk, kTotal - sent);
            // Each byte is its stream position mod 253, so the consumer can recompute the value it
            // expects from its own count.
            for (uint32_t i = 0; i < n; ++i) chunk[i] = static_cast<char>((sent + i) % 253);
            uint32_t pushed = 0;
            while (pushed < n) {
                const uint32_t k = ring.Push(chunk + pushed, n - pushed);
                // A full ring makes Push return 0, so the producer yields and tries again. The
                // bytes that were pushed are never sent twice.
                if (k == 0) std::this_thread::yield();
                pushed += k;
            }
            sent += n;
        }
    });
    uint32_t received = 0;
    uint32_t mismatches = 0;
    char buf[61];
    while (received < kTotal) {
        const uint32_t n = ring.Pop(buf, sizeof buf);
        // An empty ring makes Pop return 0; the loop yields and tries again until every byte has
        // arrived.
        if (n == 0) std::this_thread::yield();
        for (uint32_t i = 0; i < n; ++i) {
            if (buf[i] != static_cast<char>((received + i) % 253)) ++mismatches;
        }
        received += n;
    }
    producer.join();
    EXPECT_EQ(received, kTotal);
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(ring.Available(), 0u);
}

}  // namespace
}  // namespace zz
