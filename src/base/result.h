// What a command, and every primitive that can fail, hands back: done,
// failed (its message given), or the text stopped here without a message.
// A result is made only by name: Success(), the Fail functions of
// errors/errors.h, which report and return Failure(), and
// StopWithoutMessage(); a caller passes on the one it was given. It is an
// int in a wrapper, returned in a register like the int it replaces.
#pragma once

class [[nodiscard]] Result {
 public:
  constexpr bool Done() const { return status_ == DoneStatus; }
  constexpr bool Failed() const { return status_ == FailedStatus; }
  constexpr bool Stopped() const { return status_ == StopStatus; }

 private:
  static constexpr int DoneStatus = 0;
  static constexpr int FailedStatus = -1;
  static constexpr int StopStatus = -2;
  explicit constexpr Result(int status) : status_(status) {}
  int status_;

  friend constexpr Result Success();
  friend constexpr Result Failure();
  friend constexpr Result StopWithoutMessage();
};

constexpr Result Success() { return Result(Result::DoneStatus); }

// A failure whose message its maker gives: a report just made (the Fail
// functions), the words of the step that failed below it (an open, a save,
// a register), or, for work a ^C cut short, XAB from the driver after the
// command. An open asked not to report fails without a message, and its
// colon form answers 0 instead.
constexpr Result Failure() { return Result(Result::FailedStatus); }

// The result that stops the command text without a message: the driver ends
// the text as it ends a failed one.
constexpr Result StopWithoutMessage() { return Result(Result::StopStatus); }
