#pragma once
// CCommxIocp: the completion loop of the engine: one port and a fixed set of worker threads that run the
// completion handlers of every socket associated with the port. Created through the export GetIocpLoop.
// Start, Stop and Release run on the owner's thread; the workers only dispatch completions.

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "libs/weftio/WeftioComponents.h"
#include "libs/weftio/detail/CompletionPort.h"

namespace weftio {

class CCommxIocp final : public iCommxIocp
{
public:
  CCommxIocp() = default;
  ~CCommxIocp();

  HANDLE GetHandle() override;
  bool Start(int threads) override;
  void Stop() override;
  void Release() override;

private:
  static void WorkerMain(std::shared_ptr<CCompletionPort> port);

  std::atomic<bool> m_bStop{false};
  std::shared_ptr<CCompletionPort> m_port;
  std::vector<std::thread> m_threads;
};

}  // namespace weftio
