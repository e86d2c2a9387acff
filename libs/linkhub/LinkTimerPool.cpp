/*
 * Creates the one pool on first call and returns it afterwards.
 */
#include "libs/linkhub/LinkTimerPool.h"

CXTimerPool& LinkTimerPool()
{
  static CXTimerPool pool;
  return pool;
}
