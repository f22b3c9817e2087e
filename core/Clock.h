// The narrow interface to the computer's clock: the local date and time that names backups and the
// files kept aside, and that the history window measures against.
#pragma once

#include "LocalTime.h"

namespace qp {

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
};

} // namespace qp
