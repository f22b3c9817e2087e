// The one calendar of the core: real dates, seconds for comparing moments, the next second.
#pragma once

#include "LocalTime.h"

#include <cstdint>

namespace qp {

// True for a date that the Gregorian calendar has (no 02-31, no 02-29 of a common year) and a time
// of day from 00:00:00 to 23:59:59.
bool isCalendarMoment(int year, int month, int day, int hour, int minute, int second);

// Seconds of the moment counted from 1 January 1970 on the same clock, milliseconds left out: a
// count in which one day is always 86400, for comparing two local times.
std::int64_t secondsOf(const LocalTime& time);

// The moment as the number YYYYMMDDHHMMSS, which sorts in time order.
std::int64_t timeKey(const LocalTime& time);

// The same local time one second later, across minute, hour, day, month and year.
LocalTime nextSecond(const LocalTime& time);

} // namespace qp
