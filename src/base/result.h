// What a command hands back: done, failed (its message given), or the text
// stopped here without a message. The primitives a command calls still give
// a status of their own kind, 0 or more when done and below 0 when they
// failed; a command returns that status as its result.
#pragma once

class [[nodiscard]] Result {
 public:
  constexpr Result(int status) : status_(status) {}
  constexpr bool Done() const { return status_ >= 0; }
  constexpr bool Failed() const { return status_ < 0 && status_ != StopStatus; }
  constexpr bool Stopped() const { return status_ == StopStatus; }

 private:
  static constexpr int StopStatus = -2;
  int status_;

  friend constexpr Result StopWithoutMessage();
};

constexpr Result Success() { return Result(0); }

// The result that stops the command text without a message: the driver ends
// the text as it ends a failed one.
constexpr Result StopWithoutMessage() { return Result(Result::StopStatus); }
