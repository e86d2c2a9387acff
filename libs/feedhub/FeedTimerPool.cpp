#include "libs/feedhub/FeedTimerPool.h"

CXTimerPool& FeedTimerPool()
{
  static CXTimerPool pool;
  return pool;
}
