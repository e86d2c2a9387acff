#pragma once
// A minimal blocking client of the market packet, written from the packet layouts for the tests: it
// builds request packets and reads whole answer packets (inflating compressed bodies). Every read has a
// deadline: a missing answer fails the test that waited for it instead of hanging the executable.

#include "platform/core/ByteIO.h"

#include <asio.hpp>
#include <gtest/gtest.h>
#include <poll.h>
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

  // How long one read may wait for the server (far more than any answer takes on a loaded machine).
  static constexpr std::chrono::seconds kReadLimit{30};

  // A request packet (several can go in one write with SendRaw).
  static std::string Packet(uint16_t wire, const std::string& body, uint32_t serial = 7, uint8_t compression = 0)
  {
    std::string packet;
    platform::ByteWriter w(packet);
    w.U16(0x40).U8(compression).U8(1).U32((uint32_t)(body.size() + 16)).U32(0).U16(wire).U32(serial).U32(0).U8(0).U8(1).U32(0).Bytes(body);
    return packet;
  }

  void Send(uint16_t wire, const std::string& body, uint32_t serial = 7, uint8_t compression = 0)
  {
    SendRaw(Packet(wire, body, serial, compression));
  }

  void SendRaw(const std::string& bytes) { asio::write(m_socket, asio::buffer(bytes)); }

  // Reads exactly n bytes. Fails the test and returns zeros for what did not arrive in time (or before the
  // connection ended).
  std::string ReadBytes(size_t n)
  {
    std::string bytes(n, '\0');
    size_t got = 0;
    NonBlocking reading(m_socket);
    const auto deadline = std::chrono::steady_clock::now() + kReadLimit;
    while (got < n)
    {
      asio::error_code ec;
      got += m_socket.read_some(asio::buffer(&bytes[got], n - got), ec);
      if (ec == asio::error::would_block || ec == asio::error::try_again)
      {
        if (!WaitReadable(deadline))
        {
          ADD_FAILURE() << "no answer from the server within " << kReadLimit.count() << " s";
          break;
        }
      }
      else if (ec)
      {
        ADD_FAILURE() << "the connection ended while " << (n - got) << " bytes were awaited: " << ec.message();
        break;
      }
    }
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

  // True when the peer closed the connection (reads until end of stream); false when it is still open at
  // the deadline.
  bool Closed()
  {
    NonBlocking reading(m_socket);
    const auto deadline = std::chrono::steady_clock::now() + kReadLimit;
    char buffer[4096];
    for (;;)
    {
      asio::error_code ec;
      m_socket.read_some(asio::buffer(buffer), ec);
      if (ec == asio::error::would_block || ec == asio::error::try_again)
      {
        if (!WaitReadable(deadline))
          return false;
        continue;
      }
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

private:
  // The socket does not block while it is read (the reads wait in WaitReadable), and blocks again for the
  // writes afterwards.
  struct NonBlocking
  {
    explicit NonBlocking(asio::ip::tcp::socket& socket) : Socket(socket) { Socket.non_blocking(true); }
    ~NonBlocking()
    {
      asio::error_code ignored;
      Socket.non_blocking(false, ignored);
    }
    asio::ip::tcp::socket& Socket;
  };

  // Waits until the socket has something to read (data or its end); false at the deadline.
  bool WaitReadable(std::chrono::steady_clock::time_point deadline)
  {
    for (;;)
    {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0)
        return false;
      pollfd fd{m_socket.native_handle(), POLLIN, 0};
      const int ready = ::poll(&fd, 1, (int)left.count());
      if (ready > 0)
        return true;
      if (ready < 0 && errno != EINTR)
        return false;
    }
  }
};
