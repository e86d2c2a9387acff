#pragma once
// The number of blocks from operator new that the test program holds now (AllocationCount.cpp replaces
// the global operators for the model tests).

long LiveAllocationCount();

// A message class with an instance counter: counts how many objects of the test are alive, whichever
// base they are deleted through.
template <class T>
class CCounted : public T
{
public:
  CCounted() { ++Live(); }
  CCounted(const CCounted& other) : T(other) { ++Live(); }
  ~CCounted() override { --Live(); }
  static int& Live()
  {
    static int live = 0;
    return live;
  }
};
