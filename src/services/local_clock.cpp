/*
 * Reads the system clock once and takes both fields from that reading, so the seconds and
 * milliseconds belong to the same moment.
 */
#include <chrono>
#include <ctime>

#include "services/clock.hpp"

namespace zv::services {

TimeInMinute LocalClock::now() const {
    using namespace std::chrono;
    const auto t = system_clock::now();
    const auto sinceEpoch = floor<milliseconds>(t.time_since_epoch());
    const std::time_t whole =
        system_clock::to_time_t(system_clock::time_point(floor<seconds>(sinceEpoch)));
    std::tm local{};
    localtime_r(&whole, &local);
    TimeInMinute r;
    r.seconds = local.tm_sec > 59 ? 59 : local.tm_sec;
    // Rounding down keeps this within 0 to 999 even before the epoch: -0.2 s lies in second -1, at
    // 800 ms.
    r.milliseconds = static_cast<int>((sinceEpoch - floor<seconds>(sinceEpoch)).count());
    return r;
}

}  // namespace zv::services
