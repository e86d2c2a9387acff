// The answer queue under four producer threads (library threads) and one consumer (the UI thread).
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "libs/quotehub/RespQueue.h"
#include "model/MmiCommSession.h"

static void BM_RespQueueFourProducersOneConsumer(benchmark::State& state)
{
  const int kPerProducer = (int)state.range(0);
  for (auto _ : state)
  {
    CRespQueue Queue;
    std::vector<std::thread> aThreads;
    for (int p = 0; p < 4; p++)
      aThreads.emplace_back([&Queue, p, kPerProducer] {
        for (int i = 0; i < kPerProducer; i++)
          Queue.Push(new CMmiRespNode(new CMmiRespAuth(), p, i));
      });
    int iTaken = 0;
    while (iTaken < 4 * kPerProducer)
    {
      if (CMmiRespNode* pNode = Queue.Pop())
      {
        delete pNode;
        iTaken++;
      }
    }
    for (auto& t : aThreads)
      t.join();
  }
  state.SetItemsProcessed(state.iterations() * 4 * kPerProducer);
}
BENCHMARK(BM_RespQueueFourProducersOneConsumer)->Arg(25000)->Unit(benchmark::kMillisecond)->UseRealTime();
