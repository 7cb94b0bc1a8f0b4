#pragma once
// The local clock, as far as the book reads it: the seconds within the current
// minute and the milliseconds within the current second.

namespace zv::services {

struct TimeInMinute {
    int seconds = 0;       // 0 to 59
    int milliseconds = 0;  // 0 to 999
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual TimeInMinute now() const = 0;
};

// The system's local time (a leap second reads 59).
class LocalClock final : public Clock {
  public:
    TimeInMinute now() const override;
};

// A clock that shows what the test sets, kept within range.
class FakeClock final : public Clock {
  public:
    void set(int seconds, int milliseconds) {
        time_.seconds = seconds < 0 ? 0 : seconds > 59 ? 59 : seconds;
        time_.milliseconds = milliseconds < 0 ? 0 : milliseconds > 999 ? 999 : milliseconds;
    }
    TimeInMinute now() const override { return time_; }

  private:
    TimeInMinute time_;
};

}  // namespace zv::services
