// The Gregorian calendar, through the standard library's civil dates.
#include "Calendar.h"

#include <chrono>

namespace qp {

namespace {

// Does its date arithmetic by turning a local time into seconds since 1970 and back, with no time
// zone involved. Both secondsOf and nextSecond go through momentOf, which checks nothing, so
// callers pass real dates.
std::chrono::sys_seconds momentOf(const LocalTime& t) {
    using namespace std::chrono;
    const sys_days date{year{t.year} / month{static_cast<unsigned>(t.month)} / day{static_cast<unsigned>(t.day)}};
    return date + hours{t.hour} + minutes{t.minute} + seconds{t.second};
}

} // namespace

bool isCalendarMoment(int y, int m, int d, int hour, int minute, int second) {
    using namespace std::chrono;
    // Checked before the casts: chrono's month and day hold only small unsigned values, so a
    // negative or large number could turn into a valid one.
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    const year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    return date.ok() && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

std::int64_t secondsOf(const LocalTime& time) {
    return momentOf(time).time_since_epoch().count();
}

LocalTime nextSecond(const LocalTime& t) {
    using namespace std::chrono;
    const sys_seconds moment = momentOf(t) + seconds{1};
    // floor rounds down before 1970 too, so ofDay stays within 0 to 86399.
    const sys_days newDate = floor<days>(moment);
    const year_month_day ymd{newDate};
    const auto ofDay = static_cast<int>((moment - newDate).count());
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            ofDay / 3600,
            ofDay / 60 % 60,
            ofDay % 60,
            t.millisecond};
}

std::int64_t timeKey(const LocalTime& t) {
    std::int64_t key = t.year;
    // Two decimal places per part: 2026-12-19 14:02:11 gives 20261219140211.
    for (const int part : {t.month, t.day, t.hour, t.minute, t.second})
        key = key * 100 + part;
    return key;
}

} // namespace qp
