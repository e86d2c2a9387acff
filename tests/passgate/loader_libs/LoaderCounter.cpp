// A library whose factory works (version 1) and whose objects report their release.

#include "tests/passgate/loader_libs/LoaderTestInterface.h"

namespace {

class CCounterObject final : public ILoaderTestObject
{
public:
  void Release() override
  {
    if (m_callback)
      m_callback(m_context);
    delete this;
  }
  void SetOnRelease(void (*callback)(void*), void* context) override
  {
    m_callback = callback;
    m_context = context;
  }

private:
  void (*m_callback)(void*) = nullptr;
  void* m_context = nullptr;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) ILoaderTestObject* GetCounterObj(int version)
{
  return version == 1 ? new CCounterObject() : nullptr;
}

// The factory of a library that fails while creating its object.
extern "C" __attribute__((visibility("default"))) ILoaderTestObject* GetThrowingObj(int)
{
  throw 42;
}
