#pragma once
// Hand-offs the thread sanitizer cannot see. A message posted from a worker thread travels through Qt's
// event queue, whose lock lives in an uninstrumented library: the poster's writes to the event and the
// receiver's reads of it look unordered to the sanitizer although the queue orders them. The poster
// publishes the object (`QLNX_RACE_RELEASE`) before handing it over and the receiver takes it
// (`QLNX_RACE_ACQUIRE`) before touching it. Both compile to nothing outside the thread build.

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#define QLNX_RACE_RELEASE(p) __tsan_release(static_cast<void*>(p))
#define QLNX_RACE_ACQUIRE(p) __tsan_acquire(static_cast<void*>(p))
#else
#define QLNX_RACE_RELEASE(p) ((void)0)
#define QLNX_RACE_ACQUIRE(p) ((void)0)
#endif
