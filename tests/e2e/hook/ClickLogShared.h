// The shared memory block through which the click hook tells the driver about clicks.
#pragma once

namespace e2e {

inline constexpr const char* kClickLogName = "e2e_click_log";
inline constexpr const char* kClickLogWindowClass = "FORM_QUILLMOOR PAGEWICK_FORM1_CLASS";
inline constexpr long kClickLogCapacity = 1024;

struct ClickLogBlock {
    volatile long count;
    int ids[kClickLogCapacity];
};

} // namespace e2e
