#include "platform/core/CommandLine.h"

#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/CodePage.h"

namespace platform {

std::vector<CString> GetCommandLineArguments()
{
  std::vector<CString> args;
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t start = 0;
  bool first = true;
  while (start < all.size()) {
    size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    if (!first) args.push_back(CString(Utf8ToWide(all.substr(start, end - start))));
    first = false;
    start = end + 1;
  }
  return args;
}

}  // namespace platform
