#pragma once
// The physical floor of any frame, as a reference: one single-threaded clear and copy of a whole
// picture, as 32-bit words, which the compiler clears and copies at full width.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "support/FrameTiming.h"

namespace bench_support {

class FloorFrame {
public:
    FloorFrame(int width, int height) : m_frame(static_cast<size_t>(width) * height), m_copy(m_frame.size()) {}
    // Clears and copies the picture once; the milliseconds it took.
    double Time() {
        const auto start = WallClock::now();
        std::fill(m_frame.begin(), m_frame.end(), 0xFFE1F000u + ++m_count);
        std::copy(m_frame.begin(), m_frame.end(), m_copy.begin());
        return MillisecondsSince(start);
    }
    // A value of the last copy, printed so that the work is not left out.
    uint32_t Check() const { return m_copy[12345 % m_copy.size()] & 0xFFu; }

private:
    std::vector<uint32_t> m_frame, m_copy;
    uint32_t m_count = 0;
};

}  // namespace bench_support
