// libFuzzer target: the RTF reader of the program's rich edits and RTF files. Any input is read; the text
// of what was read is taken, so the sanitizers see over-reads, leaks and undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "controls/RtfText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  rtf::Document doc;
  rtf::Read(std::string_view(reinterpret_cast<const char*>(data), size), &doc);
  (void)doc.Text();
  return 0;
}
