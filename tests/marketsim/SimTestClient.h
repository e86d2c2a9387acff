#pragma once
// A minimal blocking client of the market packet, written from the packet layouts for the tests: it
// builds request packets and reads whole answer packets (inflating compressed bodies).

#include "platform/core/ByteIO.h"

#include <asio.hpp>
#include <zlib.h>

#include <chrono>
#include <string>

struct T_TestPacket
{
  uint16_t Mark = 0;
  uint8_t Compression = 0;
  uint32_t Len = 0;
  uint16_t Wire = 0;
  uint32_t Serial = 0;
  uint8_t Direction = 0;
  uint8_t CodePage = 0;
  std::string Raw;   // the whole packet as received
  std::string Body;  // inflated
};

class CSimTestClient
{
public:
  CSimTestClient(const std::string& host, uint16_t port) : m_socket(m_io)
  {
    m_socket.connect(asio::ip::tcp::endpoint(asio::ip::make_address(host), port));
  }

  void Send(uint16_t wire, const std::string& body, uint32_t serial = 7, uint8_t compression = 0)
  {
    std::string packet;
    platform::ByteWriter w(packet);
    w.U16(0x40).U8(compression).U8(1).U32((uint32_t)(body.size() + 16)).U32(0).U16(wire).U32(serial).U32(0).U8(0).U8(1).U32(0).Bytes(body);
    asio::write(m_socket, asio::buffer(packet));
  }

  void SendRaw(const std::string& bytes) { asio::write(m_socket, asio::buffer(bytes)); }

  // Reads exactly n bytes.
  std::string ReadBytes(size_t n)
  {
    std::string bytes(n, '\0');
    asio::read(m_socket, asio::buffer(bytes));
    return bytes;
  }

  T_TestPacket Read()
  {
    T_TestPacket p;
    p.Raw = ReadBytes(28);
    platform::ByteReader h(p.Raw);
    p.Mark = h.ReadU16();
    p.Compression = h.ReadU8();
    h.Skip(1);
    p.Len = h.ReadU32();
    const uint32_t orgLen = h.ReadU32();
    p.Wire = h.ReadU16();
    p.Serial = h.ReadU32();
    h.Skip(4);
    p.Direction = h.ReadU8();
    p.CodePage = h.ReadU8();
    if (p.Mark != 0x40 || p.Len < 16 || p.Len > 0x500000)
      return p;
    const std::string body = ReadBytes(p.Len - 16);
    p.Raw += body;
    if (p.Compression == 1)
    {
      uLongf size = orgLen - 16;
      p.Body.assign(size, '\0');
      if (uncompress((Bytef*)p.Body.data(), &size, (const Bytef*)body.data(), (uLong)body.size()) != Z_OK)
        p.Body.clear();
      else
        p.Body.resize(size);
    }
    else
      p.Body = body;
    return p;
  }

  // Reads packets until one of the wire type arrives (pushes and other answers are skipped).
  T_TestPacket ReadUntil(uint16_t wire, int limit = 200)
  {
    for (int i = 0; i < limit; ++i)
    {
      T_TestPacket p = Read();
      if (p.Wire == wire || p.Mark != 0x40)
        return p;
    }
    return T_TestPacket();
  }

  // True when the peer closed the connection (reads until end of stream).
  bool Closed()
  {
    asio::error_code ec;
    char buffer[4096];
    for (;;)
    {
      m_socket.read_some(asio::buffer(buffer), ec);
      if (ec)
        return ec == asio::error::eof || ec == asio::error::connection_reset;
    }
  }

  static std::string Key(int market, const std::string& code, size_t extra = 0, uint8_t tail = 0)
  {
    std::string body;
    platform::ByteWriter(body).U16((uint16_t)market).FixedText(code, 16);
    if (extra)
      body.push_back((char)tail);
    return body;
  }

  asio::io_context m_io;
  asio::ip::tcp::socket m_socket;
};
