#include "platform/core/ByteIO.h"

#include <cstring>

namespace platform {

namespace {

template <class T>
void StoreLe(uint8_t* out, T v)
{
  for (size_t i = 0; i < sizeof(T); ++i) out[i] = (uint8_t)(v >> (8 * i));
}

template <class T>
T LoadLe(const uint8_t* in)
{
  T v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= (T)((T)in[i] << (8 * i));
  return v;
}

}  // namespace

ByteWriter::ByteWriter() : m_str(&m_own) {}
ByteWriter::ByteWriter(std::string& out) : m_str(&out) {}
ByteWriter::ByteWriter(std::vector<uint8_t>& out) : m_vec(&out) {}

size_t ByteWriter::Size() const { return m_str ? m_str->size() : m_vec->size(); }

void ByteWriter::Put(const void* data, size_t size)
{
  if (size == 0) return;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  if (m_str) m_str->append(reinterpret_cast<const char*>(p), size);
  else m_vec->insert(m_vec->end(), p, p + size);
}

uint8_t* ByteWriter::At(size_t offset)
{
  return m_str ? reinterpret_cast<uint8_t*>(m_str->data()) + offset : m_vec->data() + offset;
}

ByteWriter& ByteWriter::U8(uint8_t v)
{
  Put(&v, 1);
  return *this;
}

template <class T>
void ByteWriter::PutLe(T v)
{
  uint8_t b[sizeof(T)];
  StoreLe(b, v);
  Put(b, sizeof b);
}

ByteWriter& ByteWriter::U16(uint16_t v)
{
  PutLe(v);
  return *this;
}

ByteWriter& ByteWriter::U32(uint32_t v)
{
  PutLe(v);
  return *this;
}

ByteWriter& ByteWriter::U64(uint64_t v)
{
  PutLe(v);
  return *this;
}

ByteWriter& ByteWriter::F32(float v)
{
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return U32(bits);
}

ByteWriter& ByteWriter::F64(double v)
{
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return U64(bits);
}

ByteWriter& ByteWriter::Bytes(const void* data, size_t size)
{
  Put(data, size);
  return *this;
}

ByteWriter& ByteWriter::Zeros(size_t count)
{
  if (m_str) m_str->append(count, '\0');
  else m_vec->insert(m_vec->end(), count, 0);
  return *this;
}

ByteWriter& ByteWriter::FixedText(std::string_view bytes, size_t width)
{
  size_t n = bytes.size() < width ? bytes.size() : width;
  Put(bytes.data(), n);
  return Zeros(width - n);
}

bool ByteWriter::PatchU32(size_t offset, uint32_t v)
{
  if (offset > Size() || Size() - offset < 4) return false;
  StoreLe(At(offset), v);
  return true;
}

ByteReader::ByteReader(const void* data, size_t size)
    : m_data(static_cast<const uint8_t*>(data)), m_size(data ? size : 0)
{
  static const uint8_t kNothing = 0;
  if (!m_data) m_data = &kNothing;  // so that an empty read still has a start
}

const uint8_t* ByteReader::Take(size_t size)
{
  if (!m_ok || size > m_size - m_pos) {
    m_ok = false;
    return nullptr;
  }
  const uint8_t* p = m_data + m_pos;
  m_pos += size;
  return p;
}

#define PLATFORM_BYTEIO_READ(Name, T, Bits)       \
  bool ByteReader::Name(T& v)                     \
  {                                               \
    const uint8_t* p = Take(sizeof(T));           \
    v = p ? (T)LoadLe<Bits>(p) : (T)0;            \
    return p != nullptr;                          \
  }
PLATFORM_BYTEIO_READ(U8, uint8_t, uint8_t)
PLATFORM_BYTEIO_READ(U16, uint16_t, uint16_t)
PLATFORM_BYTEIO_READ(U32, uint32_t, uint32_t)
PLATFORM_BYTEIO_READ(U64, uint64_t, uint64_t)
PLATFORM_BYTEIO_READ(I8, int8_t, uint8_t)
PLATFORM_BYTEIO_READ(I16, int16_t, uint16_t)
PLATFORM_BYTEIO_READ(I32, int32_t, uint32_t)
PLATFORM_BYTEIO_READ(I64, int64_t, uint64_t)
#undef PLATFORM_BYTEIO_READ

bool ByteReader::F32(float& v)
{
  uint32_t bits;
  bool ok = U32(bits);
  std::memcpy(&v, &bits, sizeof v);
  return ok;
}

bool ByteReader::F64(double& v)
{
  uint64_t bits;
  bool ok = U64(bits);
  std::memcpy(&v, &bits, sizeof v);
  return ok;
}

bool ByteReader::Bytes(void* out, size_t size)
{
  const uint8_t* p = Take(size);
  if (p && size) std::memcpy(out, p, size);
  return p != nullptr;
}

bool ByteReader::Bytes(std::string& out, size_t size)
{
  const uint8_t* p = Take(size);
  if (p) out.assign(reinterpret_cast<const char*>(p), size);
  else out.clear();
  return p != nullptr;
}

std::string_view ByteReader::View(size_t size)
{
  const uint8_t* p = Take(size);
  return p ? std::string_view(reinterpret_cast<const char*>(p), size) : std::string_view();
}

bool ByteReader::FixedText(size_t width, std::string& out)
{
  std::string_view field = View(width);
  out.assign(field.substr(0, field.find('\0')));
  return m_ok;
}

bool ByteReader::Skip(size_t count) { return Take(count) != nullptr; }

bool ByteReader::Seek(size_t position)
{
  if (!m_ok || position > m_size) {
    m_ok = false;
    return false;
  }
  m_pos = position;
  return true;
}

}  // namespace platform
