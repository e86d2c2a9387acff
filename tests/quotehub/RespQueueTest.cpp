/*
 * Checks the response queue with several pushing threads and one popping thread, then its clearing
 * and null handling on a single thread. In the threaded test a node carries its producer in the
 * connection id and its index in the serial, so order is checked per producer only.
 */
#include "libs/quotehub/RespQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "model/MmiCommSession.h"

namespace {

TEST(RespQueueTest, FourProducersOneConsumerKeepEachProducersOrder)
{
  constexpr int kProducers = 4, kPerProducer = 5000;
  CRespQueue Queue;
  std::vector<std::thread> aThreads;
  for (int p = 0; p < kProducers; p++)
    aThreads.emplace_back([&Queue, p] {
      for (int i = 0; i < kPerProducer; i++)
        Queue.Push(new CMmiRespNode(new CMmiRespAuth(), p, i));
    });
  std::vector<long> aNext(kProducers, 0);
  int iTaken = 0;
  while (iTaken < kProducers * kPerProducer)
  {
    CMmiRespNode* pNode = Queue.Pop();
    // Null means empty at this moment, not finished, so the loop ends on the number taken.
    if (pNode == nullptr)
    {
      std::this_thread::yield();
      continue;
    }
    EXPECT_EQ(pNode->m_lSerial, aNext[(size_t)pNode->m_lCommId]);
    // Resuming from the serial just seen makes one gap fail once instead of failing every later
    // node.
    aNext[(size_t)pNode->m_lCommId] = pNode->m_lSerial + 1;
    delete pNode;  // deletes the answer too
    iTaken++;
  }
  for (auto& t : aThreads)
    t.join();
  EXPECT_EQ(Queue.Pop(), nullptr);
  EXPECT_EQ(Queue.Count(), 0);
}

TEST(RespQueueTest, ClearDeletesQueuedNodesAndNullIsIgnored)
{
  CRespQueue Queue;
  Queue.Push(nullptr);
  Queue.Push(new CMmiRespNode(new CMmiRespAuth(), 1, 2));
  Queue.Push(new CMmiRespNode(new CMmiRespAuth(), 1, 3));
  EXPECT_EQ(Queue.Count(), 2);
  CMmiRespNode* pFirst = Queue.Pop();
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pFirst->m_lSerial, 2);
  delete pFirst;
  Queue.Clear();
  EXPECT_EQ(Queue.Count(), 0);
}

}  // namespace
