#pragma once

namespace engine {

// Turns a window's real frame lengths into whole simulation steps of one length. Real time is
// banked frame by frame and every whole step's worth in the bank comes due, so the game advances
// the same number of steps per second of real time at any frame rate, only spread differently
// over the frames. A speed of n makes n steps of each step's worth of real time. A step comes due
// once half of it is owed (the bank is rounded, not cut): a loop paced to the step's own rate
// measures frames a little shorter or longer than a step, and cutting would then run none in one
// frame and two in the next.
//
// After a long frame (a hitch, a dragged window, a debugger stop) at most kMaxStepsBehind x speed
// steps come due and the rest of the bank is dropped: the game slows down for that frame instead
// of spiralling into ever longer catch-up frames.
class FixedStepper {
 public:
  // Four 60 Hz frames' worth of steps at 1/60 s.
  static constexpr int kMaxStepsBehind = 4;

  explicit FixedStepper(double stepSeconds);

  // Banks a frame `realSeconds` long (a negative one counts as 0) and returns the steps now due,
  // `speed` (at least 1) per step length of real time.
  int Advance(double realSeconds, int speed = 1);
  // Drops the bank: nothing of the time so far comes due (a pause, a new run).
  void Reset() { banked_ = 0.0; }

  double stepSeconds() const { return stepSeconds_; }
  // Steps' worth of real time owed, from -0.5 to 0.5 after each Advance (negative: a step ran
  // ahead of its time).
  double banked() const { return banked_; }

 private:
  double stepSeconds_;
  double banked_ = 0.0;
};

}  // namespace engine
