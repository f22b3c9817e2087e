// A moment on the computer's local clock, as the platform reports it.
#pragma once

namespace qp {

struct LocalTime {
    int year, month, day, hour, minute, second, millisecond;
};

} // namespace qp
