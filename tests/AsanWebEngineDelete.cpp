// Linked into every test program and the terminal itself in the address build (QLNX_SANITIZE=address) only.
//
// Qt WebEngine (Chromium inside libQt6WebEngineCore) frees some of its own objects through a base of another
// size than the one it allocated (an 88-byte object deleted as 24 bytes, when a page's web contents go). The
// allocation and the deletion are both inside that library, which is not ours and not instrumented. The
// sanitizer checks the size of every sized delete and offers no suppression by library for this check, only
// the switch new_delete_type_mismatch for the whole process, which would hide mismatches of our own code.
// So the sized delete is taken over here: a call made from libQt6WebEngineCore's code frees without the size
// (as an unsized delete, which the sanitizer still checks for every other fault); every other call goes on
// to the sanitizer's own sized delete, size check included.

#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace {

// The executable code of libQt6WebEngineCore: [begin, end), or empty when the library is not loaded.
struct T_CodeRange
{
  uintptr_t begin = 0;
  uintptr_t end = 0;
};

int FindWebEngineCode(struct dl_phdr_info* info, size_t, void* data)
{
  if (!info->dlpi_name || !std::strstr(info->dlpi_name, "libQt6WebEngineCore.so")) return 0;
  auto* range = static_cast<T_CodeRange*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i)
  {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD || !(header.p_flags & PF_X)) continue;
    range->begin = info->dlpi_addr + header.p_vaddr;
    range->end = range->begin + header.p_memsz;
  }
  return 1;
}

bool CalledFromWebEngine(uintptr_t caller)
{
  // Found once, at the first sized delete: the library comes with the program's own libraries, before any
  // of its code runs. An empty range when the program has no web engine.
  static const T_CodeRange range = [] {
    T_CodeRange found;
    dl_iterate_phdr(&FindWebEngineCode, &found);
    return found;
  }();
  return caller >= range.begin && caller < range.end;
}

using SizedDelete = void (*)(void*, std::size_t) noexcept;
using PlainDelete = void (*)(void*) noexcept;

SizedDelete SanitizerSizedDelete()
{
  static const SizedDelete next = reinterpret_cast<SizedDelete>(dlsym(RTLD_NEXT, "_ZdlPvm"));
  return next;
}

PlainDelete SanitizerPlainDelete()
{
  static const PlainDelete next = reinterpret_cast<PlainDelete>(dlsym(RTLD_NEXT, "_ZdlPv"));
  return next;
}

}  // namespace

// Weak: a test program that replaces the allocator as a whole (the model tests count their blocks) keeps its own
// deletes, whose sized one frees without the size anyway.
__attribute__((weak)) void operator delete(void* p, std::size_t size) noexcept
{
  const SizedDelete next = SanitizerSizedDelete();
  if (!next || CalledFromWebEngine(reinterpret_cast<uintptr_t>(__builtin_return_address(0))))
  {
    ::operator delete(p);
    return;
  }
  next(p, size);
}

// A program that replaces the sized delete replaces the plain one with it, so the two stay a pair; this one only
// goes on to the sanitizer's.
__attribute__((weak)) void operator delete(void* p) noexcept
{
  if (const PlainDelete next = SanitizerPlainDelete()) next(p);
}
