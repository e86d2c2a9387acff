// libFuzzer target: the object archive's reader. Two serialisable classes shaped like the rich text
// label's (a holder with a list of items, and an item with numbers and a text) are read from the input,
// expecting a holder; a failure must come as CArchiveException, and everything read is freed, so the
// sanitizers see over-reads, leaks and undefined behaviour. A successful read is stored again and read
// back, which must give the same bytes.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/Archive.h"

namespace {

class FuzzItem : public CObject
{
  DECLARE_SERIAL(FuzzItem)

public:
  virtual void Serialize(CArchive& ar)
  {
    if (ar.IsStoring())
      ar << m_a << m_b << m_text << m_byte;
    else
      ar >> m_a >> m_b >> m_text >> m_byte;
  }
  int m_a = 0;
  int m_b = 0;
  CString m_text;
  BYTE m_byte = 0;
};

class FuzzHolder : public CObject
{
  DECLARE_SERIAL(FuzzHolder)

public:
  ~FuzzHolder() override
  {
    while (!m_items.IsEmpty()) delete m_items.RemoveHead();
  }
  virtual void Serialize(CArchive& ar)
  {
    if (ar.IsStoring()) {
      ar << m_n;
      ar.WriteLogFont(m_font);
      ar.WriteObjectList(m_items);
    } else {
      ar >> m_n;
      ar.ReadLogFont(m_font);
      ar.ReadObjectList(m_items, RUNTIME_CLASS(FuzzItem));
    }
  }
  int m_n = 0;
  LOGFONT m_font;
  CObList m_items;
};

IMPLEMENT_SERIAL(FuzzItem, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(FuzzHolder, CObject, VERSIONABLE_SCHEMA | 1)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  CArchive in(data, size);
  std::unique_ptr<CObject> object;
  try {
    object.reset(in.ReadObject(RUNTIME_CLASS(FuzzHolder)));
  } catch (const CArchiveException&) {
    return 0;
  }
  if (!object) return 0;
  CArchive out;
  out.WriteObject(object.get());
  CArchive again(out.GetBuffer());
  std::unique_ptr<CObject> second(again.ReadObject(RUNTIME_CLASS(FuzzHolder)));
  CArchive out2;
  out2.WriteObject(second.get());
  if (out2.GetBuffer() != out.GetBuffer()) __builtin_trap();
  return 0;
}
