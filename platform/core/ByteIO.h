#pragma once
// Little-endian byte encoding for wire and disk records. Records are written field by field with
// ByteWriter and read back with ByteReader, never copied as structs.
//
// ByteReader checks every read against the end of its span: a read that does not fit returns false
// (or 0 / empty), leaves the position where it was and sets a sticky failure flag; after a failure
// every later read fails too, so a decoder may read a whole record and test Ok() once at the end.
//
// Neither class is thread-safe; each is meant for one decode or encode on one thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ByteWriter
{
public:
  // Writes into its own buffer (Buffer(), Take()).
  ByteWriter();
  // Appends to the caller's buffer; offsets (Size, PatchU32) count from the start of that buffer.
  explicit ByteWriter(std::string& out);
  explicit ByteWriter(std::vector<uint8_t>& out);
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;

  ByteWriter& U8(uint8_t v);
  ByteWriter& U16(uint16_t v);
  ByteWriter& U32(uint32_t v);
  ByteWriter& U64(uint64_t v);
  ByteWriter& I8(int8_t v) { return U8((uint8_t)v); }
  ByteWriter& I16(int16_t v) { return U16((uint16_t)v); }
  ByteWriter& I32(int32_t v) { return U32((uint32_t)v); }
  ByteWriter& I64(int64_t v) { return U64((uint64_t)v); }
  ByteWriter& F32(float v);  // IEEE 754 single, little-endian
  ByteWriter& F64(double v);  // IEEE 754 double, little-endian
  ByteWriter& Bytes(const void* data, size_t size);
  ByteWriter& Bytes(std::string_view data) { return Bytes(data.data(), data.size()); }
  ByteWriter& Zeros(size_t count);
  // A fixed-width text field: the bytes cut to width, then zero-padded to width. A field as wide as
  // the text carries no terminating NUL (readers cut at the width).
  ByteWriter& FixedText(std::string_view bytes, size_t width);

  // Overwrites 4 bytes at an offset already written (a length or count known only at the end).
  // False, and nothing written, when the field would reach past the end.
  bool PatchU32(size_t offset, uint32_t v);

  size_t Size() const;
  // The own buffer (empty when writing into a caller's buffer).
  const std::string& Buffer() const { return m_own; }
  std::string Take() { return std::move(m_own); }

private:
  void Put(const void* data, size_t size);
  template <class T>
  void PutLe(T v);
  uint8_t* At(size_t offset);

  std::string m_own;
  std::string* m_str = nullptr;
  std::vector<uint8_t>* m_vec = nullptr;
};

class ByteReader
{
public:
  ByteReader(const void* data, size_t size);
  explicit ByteReader(std::string_view bytes) : ByteReader(bytes.data(), bytes.size()) {}
  explicit ByteReader(const std::vector<uint8_t>& bytes) : ByteReader(bytes.data(), bytes.size()) {}

  // Reads into v; false (v set to 0) when the value does not fit.
  bool U8(uint8_t& v);
  bool U16(uint16_t& v);
  bool U32(uint32_t& v);
  bool U64(uint64_t& v);
  bool I8(int8_t& v);
  bool I16(int16_t& v);
  bool I32(int32_t& v);
  bool I64(int64_t& v);
  bool F32(float& v);
  bool F64(double& v);

  // The same reads returning the value (0 on failure; test Ok()).
  uint8_t ReadU8() { uint8_t v; U8(v); return v; }
  uint16_t ReadU16() { uint16_t v; U16(v); return v; }
  uint32_t ReadU32() { uint32_t v; U32(v); return v; }
  uint64_t ReadU64() { uint64_t v; U64(v); return v; }
  int8_t ReadI8() { int8_t v; I8(v); return v; }
  int16_t ReadI16() { int16_t v; I16(v); return v; }
  int32_t ReadI32() { int32_t v; I32(v); return v; }
  int64_t ReadI64() { int64_t v; I64(v); return v; }
  float ReadF32() { float v; F32(v); return v; }
  double ReadF64() { double v; F64(v); return v; }

  // size raw bytes; false (nothing copied, out emptied) when fewer remain.
  bool Bytes(void* out, size_t size);
  bool Bytes(std::string& out, size_t size);
  // A view of the next size bytes (valid while the underlying data lives); empty on failure.
  std::string_view View(size_t size);
  // A fixed-width text field: width bytes consumed, the text cut at the first NUL.
  bool FixedText(size_t width, std::string& out);
  std::string ReadFixedText(size_t width) { std::string s; FixedText(width, s); return s; }

  bool Skip(size_t count);
  // Moves to an absolute position (<= Size()).
  bool Seek(size_t position);

  bool Ok() const { return m_ok; }
  size_t Position() const { return m_pos; }
  size_t Size() const { return m_size; }
  size_t Remaining() const { return m_size - m_pos; }
  const uint8_t* Current() const { return m_data + m_pos; }

private:
  // Takes size bytes: their start, or nullptr (and the failure flag) when they do not fit.
  const uint8_t* Take(size_t size);

  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
  bool m_ok = true;
};

}  // namespace platform
