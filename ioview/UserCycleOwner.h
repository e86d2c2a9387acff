#pragma once
// A view whose user periods ("多分钟", "多日线") the user-period dialog sets: kind 7 (minutes, 1..720) or 8 (days,
// 1..364) and the new count. The view applies it to its records and rebuilds.

class IUserCycleOwner
{
public:
  virtual void SetUserCycle(int iKind, int iValue) = 0;

protected:
  ~IUserCycleOwner() = default;
};
