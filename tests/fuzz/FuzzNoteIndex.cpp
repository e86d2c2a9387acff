// libFuzzer target: the investment diary's index and content readers. Whatever the bytes, the index reader
// stays inside them; the notes it reads, written again, read back to the same notes (titles cut to 63 units);
// a content read back from its own encoding is the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "features/userdata/UserNoteMap.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
  const CMerchKey key(1, L"600000");
  std::vector<T_UserNoteInfo> notes;
  const usernote::E_IndexRead read = usernote::DecodeNoteIndex(data, size, key, notes);
  if (read == usernote::E_IndexRead::Damaged && !notes.empty()) std::abort();
  if (notes.size() > size / usernote::KIndexRecordSize) std::abort();
  const std::string again = usernote::EncodeNoteIndex(notes);
  std::vector<T_UserNoteInfo> back;
  if (usernote::DecodeNoteIndex((const unsigned char*)again.data(), again.size(), key, back) !=
      usernote::E_IndexRead::Read)
    std::abort();
  if (back.size() != notes.size()) std::abort();
  for (size_t i = 0; i < notes.size(); i++) {
    if (back[i].m_uiId != notes[i].m_uiId || back[i].m_Time != notes[i].m_Time ||
        back[i].m_iWeather != notes[i].m_iWeather)
      std::abort();
    if (usernote::ToUtf16(back[i].m_StrTitle).size() > usernote::KTitleTextUnits) std::abort();
  }

  const CString content = usernote::DecodeNoteContent(data, size);
  size_t full = 0;
  const std::string bytes = usernote::EncodeNoteContent(content, full);
  if (full <= usernote::KContentUnits &&
      usernote::DecodeNoteContent((const unsigned char*)bytes.data(), bytes.size()) != content)
    std::abort();
  return 0;
}
