#include "libs/weftio/detail/CommxIocp.h"

#include <asio/post.hpp>

namespace weftio {

CCommxIocp::~CCommxIocp()
{
  // The owner stops first; threads still attached here would terminate the process.
  for (std::thread& t : m_threads)
    if (t.joinable())
      t.detach();
}

HANDLE CCommxIocp::GetHandle()
{
  return m_port ? m_port->AsHandle() : nullptr;
}

bool CCommxIocp::Start(int threads)
{
  m_bStop = false;
  if (threads <= 0)
    return false;
  // Every start opens a new port, so no completion abandoned by an earlier Stop can ever run.
  try
  {
    m_port = std::make_shared<CCompletionPort>();
  }
  catch (...)
  {
    return false;
  }
  for (int i = 0; i < threads; ++i)
  {
    try
    {
      m_threads.emplace_back(&CCommxIocp::WorkerMain, m_port);
    }
    catch (...)
    {
      return false;  // the threads started so far run until Stop
    }
  }
  return true;
}

void CCommxIocp::WorkerMain(std::shared_ptr<CCompletionPort> port)
{
  // Touches nothing of the loop object: a worker that called Stop itself may outlive it.
  for (;;)
  {
    try
    {
      port->Context().run();
      return;  // stopped
    }
    catch (...)
    {
      // A handler threw: the completion is lost, the worker goes on.
    }
  }
}

void CCommxIocp::Stop()
{
  m_bStop = true;
  if (m_port)
  {
    // Queued behind the completions already waiting (sockets closed just before, for instance), so those
    // still reach their keys; whatever arrives later is abandoned with the port.
    std::shared_ptr<CCompletionPort> port = m_port;
    asio::post(port->Context(), [port] { port->Context().stop(); });
    port->ReleaseWork();
  }
  const std::thread::id self = std::this_thread::get_id();
  for (std::thread& t : m_threads)
  {
    if (!t.joinable())
      continue;
    if (t.get_id() == self)
      t.detach();  // Stop called from a completion handler: that worker ends on its own
    else
      t.join();
  }
  m_threads.clear();
  m_port.reset();
}

void CCommxIocp::Release()
{
  delete this;
}

}  // namespace weftio
