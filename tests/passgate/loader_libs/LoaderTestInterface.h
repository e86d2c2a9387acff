#pragma once
// The interface of the loader's test libraries: an object that tells its owner when it is released.

class ILoaderTestObject
{
public:
  virtual void Release() = 0;
  virtual void SetOnRelease(void (*callback)(void* context), void* context) = 0;

protected:
  ~ILoaderTestObject() = default;
};
