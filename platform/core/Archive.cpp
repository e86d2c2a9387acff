/*
 * Converts numbers, strings, fonts and objects to bytes in a growing vector, and back again from a
 * vector filled at construction. Static registration objects fill a table of classes by name,
 * which WriteObject and ReadObject consult to find the function that serialises an object's data.
 * That function calls back into the same archive, so nested objects recurse through these two
 * methods. Both directions build m_classes in the same order, because a class tag is a position in
 * it. Plain values carry no type mark, so loading must ask for them in exactly the order they were
 * stored.
 */
#include "platform/core/Archive.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "platform/core/CodePage.h"

namespace {

std::map<std::string, T_SerialClass>& SerialClasses()
{
  // Being local, the map is built on first use, so registration objects in other source files can
  // run before this file's own statics are initialised.
  static std::map<std::string, T_SerialClass> classes;  // filled while the program starts
  return classes;
}

// Cannot be mistaken for an index, since indexes start at 1, nor for the 0 of a null object.
const int kNewClassTag = -1;

}  // namespace

const char* CArchiveException::what() const noexcept
{
  switch (m_cause) {
    case endOfFile: return "archive: the data ends early";
    case badIndex: return "archive: unknown class index";
    case badClass: return "archive: unexpected class";
    case badCount: return "archive: impossible count or length";
    case badSchema: return "archive: bad schema";
    case fileError: return "archive: file error";
    case writeToLoading: return "archive: wrong direction";
    default: return "archive: error";
  }
}

CSerialClassInit::CSerialClassInit(CRuntimeClass* pClass, int nSchema, void (*pfnSerialize)(CObject*, CArchive&))
{
  T_SerialClass entry;
  entry.pClass = pClass;
  entry.nSchema = nSchema;
  entry.pfnSerialize = pfnSerialize;
  // A second registration under the same name replaces the first.
  SerialClasses()[pClass->m_lpszClassName] = entry;
}

const T_SerialClass* FindSerialClass(const char* lpszClassName)
{
  if (!lpszClassName) return nullptr;
  auto it = SerialClasses().find(lpszClassName);
  // Map entries keep their address when others are added, so archives can hold this pointer and
  // compare entries by it.
  return it == SerialClasses().end() ? nullptr : &it->second;
}

const T_SerialClass* FindSerialClass(const CRuntimeClass* pClass)
{
  const T_SerialClass* entry = pClass ? FindSerialClass(pClass->m_lpszClassName) : nullptr;
  // The name alone is not enough: if another class is registered under it, the result is null.
  return entry && entry->pClass == pClass ? entry : nullptr;
}

CArchive::CArchive() : m_mode(store) {}

CArchive::CArchive(const std::vector<unsigned char>& bytes) : m_mode(load), m_bytes(bytes) {}

CArchive::CArchive(const void* data, size_t size)
    : m_mode(load), m_bytes(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size)
{
}

std::vector<unsigned char> CArchive::ReadFileBytes(const CString& path, size_t nMaxSize)
{
  const std::string name = platform::WideToUtf8(std::wstring_view(path.GetString(), (size_t)path.GetLength()));
  // The deleter closes the file on the throwing paths below too.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(name.c_str(), "rb"), &std::fclose);
  if (!file) throw CArchiveException(CArchiveException::fileError);
  std::vector<unsigned char> bytes;
  unsigned char chunk[65536];
  for (;;) {
    const size_t n = std::fread(chunk, 1, sizeof(chunk), file.get());
    if (n == 0) break;
    // Tested before the chunk is added, so the vector never exceeds the limit; a file of exactly
    // nMaxSize bytes still passes.
    if (bytes.size() + n > nMaxSize) throw CArchiveException(CArchiveException::fileError);
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
  if (std::ferror(file.get())) throw CArchiveException(CArchiveException::fileError);
  return bytes;
}

BOOL CArchive::WriteToFile(const CString& path) const
{
  const std::string name = platform::WideToUtf8(std::wstring_view(path.GetString(), (size_t)path.GetLength()));
  FILE* file = std::fopen(name.c_str(), "wb");
  if (!file) return FALSE;
  const bool ok = m_bytes.empty() || std::fwrite(m_bytes.data(), 1, m_bytes.size(), file) == m_bytes.size();
  // fclose comes first in the test so the file is closed even after a short write. It also flushes
  // buffered bytes, so its failure means the data did not all reach the file.
  return (std::fclose(file) == 0 && ok) ? TRUE : FALSE;
}

// Storing ----------------------------------------------------------------------------------------------

void CArchive::Write(const void* data, size_t size)
{
  // The storing operators all end here, so this one test covers them.
  if (m_mode != store) throw CArchiveException(CArchiveException::writeToLoading);
  const auto* p = static_cast<const unsigned char*>(data);
  m_bytes.insert(m_bytes.end(), p, p + size);
}

CArchive& CArchive::operator<<(DWORD dw)
{
  // Built by shifts, so the byte order does not depend on the machine: 0x01020304 is stored as 04
  // 03 02 01.
  const unsigned char b[4] = {(unsigned char)(dw & 0xFF), (unsigned char)((dw >> 8) & 0xFF),
                              (unsigned char)((dw >> 16) & 0xFF), (unsigned char)((dw >> 24) & 0xFF)};
  Write(b, 4);
  return *this;
}

CArchive& CArchive::operator<<(int i) { return *this << (DWORD)(uint32_t)i; }

CArchive& CArchive::operator<<(BYTE by)
{
  Write(&by, 1);
  return *this;
}

CArchive& CArchive::operator<<(const CString& str)
{
  // Converted first because the count is in UTF-16 units, which can exceed the string's length
  // where wchar_t is 32 bits wide.
  const std::string units =
      platform::WideToUtf16Le(std::wstring_view(str.GetString(), (size_t)str.GetLength()));
  *this << (int)(units.size() / 2);
  Write(units.data(), units.size());
  return *this;
}

void CArchive::WriteObject(const CObject* pObject)
{
  if (!pObject) {
    *this << 0;
    return;
  }
  const T_SerialClass* entry = FindSerialClass(pObject->GetRuntimeClass());
  if (!entry) throw CArchiveException(CArchiveException::badClass);
  int index = 0;
  for (size_t i = 0; i < m_classes.size(); ++i)
    if (m_classes[i] == entry) index = (int)i + 1;
  if (index) {
    *this << index;
  } else {
    // Must precede the call that writes the object's data: a nested object of the same class then
    // finds it here. Objects of classes A, B, A get the tags -1, -1, 1.
    m_classes.push_back(entry);
    *this << kNewClassTag << entry->nSchema << CString(entry->pClass->m_lpszClassName);
  }
  entry->pfnSerialize(const_cast<CObject*>(pObject), *this);
}

void CArchive::WriteObjectList(const CObList& list)
{
  *this << (int)list.GetCount();
  for (POSITION pos = list.GetHeadPosition(); pos;) WriteObject(list.GetNext(pos));
}

void CArchive::WriteLogFont(const LOGFONT& lf)
{
  *this << (int)lf.lfHeight << (int)lf.lfWidth << (int)lf.lfEscapement << (int)lf.lfOrientation << (int)lf.lfWeight;
  *this << lf.lfItalic << lf.lfUnderline << lf.lfStrikeOut << lf.lfCharSet << lf.lfOutPrecision << lf.lfClipPrecision
        << lf.lfQuality << lf.lfPitchAndFamily;
  for (int i = 0; i < LF_FACESIZE; ++i) {
    // A character outside the basic plane does not fit one unit: it becomes "?".
    const unsigned c = (unsigned)lf.lfFaceName[i];
    const unsigned unit = c > 0xFFFF ? '?' : c;
    const unsigned char b[2] = {(unsigned char)(unit & 0xFF), (unsigned char)(unit >> 8)};
    Write(b, 2);
  }
}

// Loading ----------------------------------------------------------------------------------------------

void CArchive::Need(size_t size) const
{
  if (m_mode != load) throw CArchiveException(CArchiveException::writeToLoading);
  // m_pos never passes the end, so the subtraction cannot wrap, whereas m_pos + size could for a
  // huge size.
  if (size > m_bytes.size() - m_pos) throw CArchiveException(CArchiveException::endOfFile);
}

void CArchive::Read(void* data, size_t size)
{
  Need(size);
  if (size) std::memcpy(data, m_bytes.data() + m_pos, size);
  m_pos += size;
}

CArchive& CArchive::operator>>(DWORD& dw)
{
  unsigned char b[4];
  Read(b, 4);
  dw = (DWORD)b[0] | ((DWORD)b[1] << 8) | ((DWORD)b[2] << 16) | ((DWORD)b[3] << 24);
  return *this;
}

CArchive& CArchive::operator>>(int& i)
{
  DWORD dw = 0;
  *this >> dw;
  // Going through 32 bits restores the sign even where DWORD is wider: FF FF FF FF gives -1.
  i = (int)(int32_t)(uint32_t)dw;
  return *this;
}

CArchive& CArchive::operator>>(BYTE& by)
{
  Read(&by, 1);
  return *this;
}

CArchive& CArchive::operator>>(CString& str)
{
  int count = 0;
  *this >> count;
  // Dividing the bytes left avoids overflow in count * 2; with 7 bytes left, at most 3 units are
  // accepted.
  if (count < 0 || (size_t)count > GetBytesLeft() / 2) throw CArchiveException(CArchiveException::badCount);
  const std::string_view units(reinterpret_cast<const char*>(m_bytes.data() + m_pos), (size_t)count * 2);
  m_pos += (size_t)count * 2;
  const std::wstring text = platform::Utf16LeToWide(units);
  str = CString(text.c_str(), (int)text.size());
  return *this;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pExpected)
{
  int tag = 0;
  *this >> tag;
  if (tag == 0) return nullptr;
  const T_SerialClass* entry = nullptr;
  if (tag == kNewClassTag) {
    int schema = 0;
    CString name;
    *this >> schema >> name;
    // Class names are plain ASCII identifiers.
    std::string ascii;
    for (int i = 0; i < name.GetLength(); ++i) {
      const unsigned c = (unsigned)name[i];
      // A zero would end the name early in the lookup by c_str(), so a longer name could match a
      // class named by its first part.
      if (c == 0 || c > 0x7F) throw CArchiveException(CArchiveException::badClass);
      ascii.push_back((char)c);
    }
    entry = FindSerialClass(ascii.c_str());
    if (!entry) throw CArchiveException(CArchiveException::badClass);
    // Added before the object's data is read, as WriteObject does, or the indexes of nested
    // classes would shift.
    m_classes.push_back(entry);
  } else {
    // With two classes defined, only tags 1 and 2 pass here; 3 or -2 throws.
    if (tag < 0 || (size_t)tag > m_classes.size()) throw CArchiveException(CArchiveException::badIndex);
    entry = m_classes[(size_t)tag - 1];
  }
  if (pExpected && !entry->pClass->IsDerivedFrom(pExpected)) throw CArchiveException(CArchiveException::badClass);
  // Owned here until release, so an exception from the serialising function deletes the half-read
  // object.
  std::unique_ptr<CObject> object(entry->pClass->CreateObject());
  if (!object) throw CArchiveException(CArchiveException::badClass);
  entry->pfnSerialize(object.get(), *this);
  return object.release();
}

void CArchive::ReadObjectList(CObList& list, const CRuntimeClass* pExpected)
{
  int count = 0;
  *this >> count;
  // Every object takes at least its 4-byte tag.
  if (count < 0 || (size_t)count > GetBytesLeft() / 4) throw CArchiveException(CArchiveException::badCount);
  std::vector<std::unique_ptr<CObject>> read;
  for (int i = 0; i < count; ++i) read.emplace_back(ReadObject(pExpected));
  // Reached only once all objects are read. Null objects are added too, keeping the stored count
  // and positions.
  for (auto& object : read) list.AddTail(object.release());
}

void CArchive::ReadLogFont(LOGFONT& lf)
{
  // Filled separately, so lf is unchanged if a read or the face name check throws.
  LOGFONT out;
  int v = 0;
  *this >> v;
  out.lfHeight = v;
  *this >> v;
  out.lfWidth = v;
  *this >> v;
  out.lfEscapement = v;
  *this >> v;
  out.lfOrientation = v;
  *this >> v;
  out.lfWeight = v;
  *this >> out.lfItalic >> out.lfUnderline >> out.lfStrikeOut >> out.lfCharSet >> out.lfOutPrecision >>
      out.lfClipPrecision >> out.lfQuality >> out.lfPitchAndFamily;
  unsigned char units[LF_FACESIZE * 2];
  Read(units, sizeof(units));
  bool terminated = false;
  for (int i = 0; i < LF_FACESIZE; ++i) {
    const wchar_t c = (wchar_t)(units[2 * i] | (units[2 * i + 1] << 8));
    // Units after the first zero are cleared, so leftovers behind the name are dropped. A name can
    // have at most LF_FACESIZE - 1 units.
    out.lfFaceName[i] = terminated ? L'\0' : c;
    if (c == 0) terminated = true;
  }
  // A face name must end inside its field.
  if (!terminated) throw CArchiveException(CArchiveException::badCount);
  lf = out;
}
