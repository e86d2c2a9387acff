#pragma once
// Switches the trace on for one test: a temporary working folder holding the marker file and a sink that
// collects the texts. Restores the folder, the sink and the trace flag at the end.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/TraceText.h"

namespace linktest {

class TraceCapture
{
public:
  TraceCapture()
  {
    m_previous = std::filesystem::current_path();
    m_folder = std::filesystem::temp_directory_path() / ("codec_trace_" + std::to_string((uintptr_t)this));
    std::filesystem::create_directories(m_folder);
    std::ofstream(m_folder / "qlnxdebug") << "";
    std::filesystem::current_path(m_folder);
    trace_detail::ResetTraceFlagForTest();
    SetTraceSink([this](const CString& text) { m_lines.push_back(text); });
  }
  ~TraceCapture()
  {
    SetTraceSink(nullptr);
    trace_detail::ResetTraceFlagForTest();
    std::filesystem::current_path(m_previous);
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
  }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  const std::vector<CString>& Lines() const { return m_lines; }

private:
  std::filesystem::path m_previous;
  std::filesystem::path m_folder;
  std::vector<CString> m_lines;
};

}  // namespace linktest
