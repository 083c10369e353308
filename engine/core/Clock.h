// Sources of real time for a World: the steady system clock, or a manual clock that tests advance.
#pragma once

#include <chrono>

namespace moorwake::engine {

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary origin; never goes backwards.
    virtual double Now() const = 0;
    // Lets the frame loop wait out the rest of a frame (a manual clock just advances instead).
    virtual void SleepUntil(double when) = 0;
};

class RealClock final : public Clock {
  public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
    }
    void SleepUntil(double when) override;

  private:
    std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
};

class ManualClock final : public Clock {
  public:
    double Now() const override { return now; }
    void SleepUntil(double when) override {
        if (when > now) now = when;
    }
    void Advance(double seconds) { now += seconds; }

  private:
    double now = 0.0;
};

} // namespace moorwake::engine
