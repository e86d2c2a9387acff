#pragma once
// CArchive: the program's own binary archive of objects, little-endian and self-describing, over a memory
// block or a file. What it writes:
//
//   int            4 bytes, little-endian, signed
//   DWORD          4 bytes, little-endian, unsigned
//   BYTE           1 byte
//   CString        an int count of UTF-16 code units, then the units (2 bytes each, little-endian)
//   object         an int tag: 0 for no object; -1 for a class met for the first time, followed by the
//                  class's schema (int) and its name (CString), then the object's own data; n > 0 for the
//                  n-th class defined earlier in the archive, followed by the object's data. Each object is
//                  written whole (no references back to objects written before).
//   object list    an int count, then the objects
//   LOGFONT        92 bytes: the five LONGs, the eight bytes, and a face name of 32 UTF-16 units
//
// Only classes declared with DECLARE_SERIAL / IMPLEMENT_SERIAL can be archived as objects; on loading any
// stored schema is accepted (no field depends on it).
//
// Loading takes hostile input: every count and string length is checked against the bytes left before
// anything is allocated, an object is made only of a registered serialisable class that derives from the
// class the caller expects, and any failure throws CArchiveException (never a crash). A caller that builds
// objects while loading frees them when the exception passes (the object lists of ReadObjectList do so
// themselves).
//
// Not thread-safe; one archive per thread.

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "platform/core/List.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CArchive;

// The pointer list that holds objects.
typedef CList<CObject*, CObject*> CObList;

class CArchiveException : public std::exception
{
public:
  enum Cause
  {
    none = 0,
    endOfFile,         // the data ends before what it announces
    badIndex,          // a class index that was never defined
    badClass,          // an unknown class, or one the caller does not expect there
    badCount,          // a count or length that cannot be right (negative, more than the bytes left)
    badSchema,
    fileError,         // the file cannot be opened, read or written
    writeToLoading,    // a store on a loading archive or the reverse
  };
  explicit CArchiveException(Cause cause) : m_cause(cause) {}
  const char* what() const noexcept override;
  Cause m_cause;
};

// What the archive knows of a serialisable class.
struct T_SerialClass
{
  CRuntimeClass* pClass = nullptr;
  int nSchema = 0;
  void (*pfnSerialize)(CObject*, CArchive&) = nullptr;
};

// Registers a serialisable class (one static object per IMPLEMENT_SERIAL).
struct CSerialClassInit
{
  CSerialClassInit(CRuntimeClass* pClass, int nSchema, void (*pfnSerialize)(CObject*, CArchive&));
};

// The serialisable class of that run-time class, or null.
const T_SerialClass* FindSerialClass(const CRuntimeClass* pClass);
const T_SerialClass* FindSerialClass(const char* lpszClassName);

#define VERSIONABLE_SCHEMA 0x80000000u

#define DECLARE_SERIAL(class_name) \
  DECLARE_DYNCREATE(class_name)    \
  static void SerializeThunk_(CObject* pObject, CArchive& ar);

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                        \
  IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                    \
  void class_name::SerializeThunk_(CObject* pObject, CArchive& ar)                                    \
  {                                                                                                   \
    static_cast<class_name*>(pObject)->Serialize(ar);                                                 \
  }                                                                                                   \
  static const CSerialClassInit _serial_init_##class_name(RUNTIME_CLASS(class_name), (int)(wSchema), \
                                                          &class_name::SerializeThunk_);

class CArchive
{
public:
  enum Mode
  {
    store = 0,
    load = 1,
  };

  // A storing archive into memory (GetBuffer, or WriteToFile).
  CArchive();
  // A loading archive over a copy of the bytes.
  explicit CArchive(const std::vector<unsigned char>& bytes);
  CArchive(const void* data, size_t size);
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  // A loading archive over a whole file (at most nMaxSize bytes; a larger file fails); throws
  // CArchiveException(fileError) when it cannot be read.
  static std::vector<unsigned char> ReadFileBytes(const CString& path, size_t nMaxSize = 64u << 20);
  // Writes what was stored into the file (replacing it); FALSE when it cannot.
  BOOL WriteToFile(const CString& path) const;

  BOOL IsStoring() const { return m_mode == store; }
  BOOL IsLoading() const { return m_mode == load; }
  const std::vector<unsigned char>& GetBuffer() const { return m_bytes; }
  // Bytes not read yet.
  size_t GetBytesLeft() const { return m_bytes.size() - m_pos; }

  // Storing.
  CArchive& operator<<(int i);
  CArchive& operator<<(DWORD dw);
  CArchive& operator<<(BYTE by);
  CArchive& operator<<(const CString& str);
  void WriteObject(const CObject* pObject);
  void WriteObjectList(const CObList& list);
  void WriteLogFont(const LOGFONT& lf);
  void Write(const void* data, size_t size);

  // Loading (each throws CArchiveException).
  CArchive& operator>>(int& i);
  CArchive& operator>>(DWORD& dw);
  CArchive& operator>>(BYTE& by);
  CArchive& operator>>(CString& str);
  // A new object of a class derived from pExpected (or null when none was stored); the caller owns it.
  CObject* ReadObject(const CRuntimeClass* pExpected);
  // Appends the stored objects, each of a class derived from pExpected; on a failure the objects read by
  // this call are deleted and the list is as it was.
  void ReadObjectList(CObList& list, const CRuntimeClass* pExpected);
  void ReadLogFont(LOGFONT& lf);
  void Read(void* data, size_t size);

private:
  void Need(size_t size) const;

  Mode m_mode;
  std::vector<unsigned char> m_bytes;
  size_t m_pos = 0;
  std::vector<const T_SerialClass*> m_classes;  // classes defined so far, by index - 1
};
