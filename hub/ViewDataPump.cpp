// The answer pump of CViewData and the handlers of each answer type. UI thread.

#include <malloc.h>

#include <algorithm>
#include <cstring>

#include "common/PathTable.h"
#include "common/RealtimePriceNotifyCenter.h"
#include "common/TraceText.h"
#include "hub/RealtimePriceMerge.h"
#include "model/MmiCommExtend.h"
#include "hub/ViewData.h"
#include "libs/storehub/AbsOfflineDataManager.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommBasePlugIn.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "platform/core/ByteIO.h"
#include "platform/core/CodePage.h"
#include "platform/core/File.h"
#include "platform/core/Crc32.h"
#include "platform/core/FileSystem.h"
#include "platform/core/ReplaceFile.h"

namespace {

// Writes a byte block to a file, created or replaced whole through a temporary file (a program stopped during
// the write leaves the earlier file), with the folders it lies in; a file that cannot be written is skipped.
// The store's paths use "/", others "\\": either ends the folder part.
void WriteWholeFile(const CString& path, const void* data, size_t size)
{
  // The later of the two separators ends the folder part. With none (-1), or one only at position
  // 0, there is no folder to create.
  const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
  if (slash > 0)
    platform::CreateDirectoryTree(path.Left(slash));
  // The bytes are copied into a string by length, so zeros inside binary data are kept. Callers
  // pass a non-empty block.
  platform::ReplaceFileContents(platform::NativePath(path.GetString()),
                                std::string(static_cast<const char*>(data), size));
}

// Reads a whole file; false when it is missing or could not be read whole.
bool ReadWholeFile(const CString& path, std::vector<uint8_t>& out)
{
  CFile file;
  if (!file.Open(path, CFile::modeRead))
    return false;
  const ULONGLONG length = file.GetLength();
  out.resize((size_t)length);
  // An empty file counts as read and leaves out empty, so a caller that needs content must check
  // for that itself. A short read returns false, with out already resized.
  return length == 0 || file.Read(out.data(), (UINT)length) == length;
}

// A zero-terminated multi-byte text inside a fixed field; a text without terminator ends at the field's end.
CString FieldText(const uint8_t* field, size_t fieldSize)
{
  // The search stops at the field's end, so a field filled to its last byte is not read into the
  // next one.
  const void* nul = memchr(field, 0, fieldSize);
  const size_t len = nul ? (size_t)((const uint8_t*)nul - field) : fieldSize;
  return CString(platform::GbkToWide(std::string_view((const char*)field, len)).c_str());
}

// Builds the number from single bytes, so neither the alignment of p nor the byte order of the
// machine matters: 38 00 00 00 in hex gives 56. The caller must have checked that four bytes are
// there.
uint32_t Le32(const uint8_t* p)
{
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

}  // namespace

// Handles at most one batch of answers per call and leaves the rest queued for a later call, so
// that a flood of pushes cannot hold the UI thread until the queue is empty. The batch size
// depends on whether the login is complete.
void CViewData::PumpDataResponses()
{
  if (!m_pDataManager)
    return;
  const int batch = IsLoggedIn() ? kPumpBatchLoggedIn : kPumpBatchLoggingIn;
  for (int i = 0; i < batch; ++i)
  {
    // The node and its answer are ours once taken; deleting the node deletes the answer.
    std::unique_ptr<CMmiRespNode> node(m_pDataManager->PeekAndRemoveResp());
    if (!node)
      break;
    // Each node taken during the login counts as a sign of life, even one without an answer in it,
    // because the time is noted before the dispatch looks inside.
    if (m_eLoginState.load() == ELSLogining)
      m_dwLoginLastHeard = Ticks();
    // The handlers get pointers into the node, which is deleted at the end of this pass. Whatever
    // they store or post must be a copy or a model object, not a part of the answer.
    DispatchAnswer(node.get());
    ++m_iAnswersPumped;
  }
  // While the UI thread is held up (a page opening, a long redraw), a fast market queues its decoded pushes
  // by the hundred, tens of megabytes of price records. The allocator keeps the pages they leave once handled,
  // mostly in the network thread's arena, so each such burst would raise the program's resident memory for
  // good; once a backlog is worked off, the pages go back to the system.
  const int left = m_pDataManager->GetRespCount();
  // Keeps the highest remainder seen since memory was last given back, since the remainder itself
  // is 0 by the time it can be judged.
  m_iRespBacklog = std::max(m_iRespBacklog, left);
  // If three calls leave 900, 400 and 0 answers, the mark is still 900 at the third, and memory is
  // returned if the threshold is 900 or less. Small remainders do not reach the threshold, so
  // ordinary traffic does not pay for the trim.
  if (left == 0 && m_iRespBacklog >= kRespBacklogReturnMemory)
  {
    m_iRespBacklog = 0;
    ReturnFreedMemory();
  }
}

void CViewData::ReturnFreedMemory()
{
  ::malloc_trim(0);
}

// The type tag of the answer chooses both the handler and the static_cast inside it, with no check
// at run time. A new case must therefore cast to the very class that carries its tag.
void CViewData::DispatchAnswer(CMmiRespNode* node)
{
  // A node may come without an answer; it has then been taken from the queue and nothing more
  // happens.
  const CMmiCommBase* answer = node->m_pMmiCommResp;
  if (!answer)
    return;
  const long commId = node->m_lCommId;
  const long serial = node->m_lSerial;
  // Any other answer to an authentication request ends its wait; an error answer is looked at first.
  if (answer->m_eCommType != ECTRespError && serial >= 0)
    m_mapAuthRequests.erase({commId, serial});
  switch ((int)answer->m_eCommType)
  {
    case ECTRespMarketInfo:
      OnRespMarketInfo(answer);
      break;
    case ECTRespMerchInfo:
      OnRespMerchInfo(answer);
      break;
    case ECTRespPublicFile:
      OnRespPublicFile(commId, serial, answer);
      break;
    case ECTRespLogicBlockFile:
      OnRespLogicBlockFile(answer);
      break;
    case ECTRespMerchExtendData:
    {
      const auto* a = static_cast<const CMmiRespMerchExtendData*>(answer);
      CMerch* merch = FindMerch(a->m_iMarketId, a->m_StrCode);
      if (merch && !merch->m_pMerchExtend)
        merch->m_pMerchExtend = std::make_unique<CMerchExtendData>();
      break;
    }
    case ECTRespMerchF10:
    {
      const auto* a = static_cast<const CMmiRespMerchF10*>(answer);
      CMerch* merch = FindMerch(a->m_iMarketId, a->m_StrCode);
      if (!merch)
        break;
      // Created on the first answer for a known merch, even one with no nodes, so an empty list
      // can be told from a list that was not answered yet.
      if (!merch->m_pF10Nodes)
        merch->m_pF10Nodes = std::make_unique<CArray<CMerchF10Node, const CMerchF10Node&>>();
      // The answer carries the whole list: it replaces what an earlier answer left (added to it, every request
      // would repeat the nodes).
      merch->m_pF10Nodes->RemoveAll();
      for (int i = 0; i < a->m_aMerchF10Nodes.GetSize(); ++i)
        merch->m_pF10Nodes->Add(a->m_aMerchF10Nodes[i]);
      break;
    }
    case ECTRespRealtimePrice:
      // The last argument separates a requested answer (false) from a push (true). It decides how
      // the record is merged, which notice is posted and whether listeners get the closing call
      // with the found merchs.
      OnRespRealtimePrices(commId, serial, static_cast<const CMmiRespRealtimePrice*>(answer)->m_aRealtimePrices, false);
      break;
    case ECTPushPrice:
      OnRespRealtimePrices(commId, serial, static_cast<const CMmiPushPrice*>(answer)->m_aRealtimePrices, true);
      break;
    case ECTRespRealtimeLevel2:
      // A requested answer replaces the held queue, while a push is merged into it; the flag says
      // which.
      OnRespLevel2(static_cast<const CMmiRespRealtimeLevel2*>(answer)->m_RealtimeLevel2, false);
      break;
    case ECTPushLevel2:
      OnRespLevel2(static_cast<const CMmiPushLevel2*>(answer)->m_RealtimeLevel2, true);
      break;
    case ECTPushTick:
      OnPushTick(commId, answer);
      break;
    case ECTRespMerchKLine:
      OnRespKLine(commId, serial, answer);
      break;
    case ECTRespMerchTimeSales:
      OnRespTimeSales(commId, answer);
      break;
    case ECTRespReport:
      OnRespReport(answer, false);
      break;
    case ECTRespBlockReport:
      OnRespReport(answer, true);
      break;
    case ECTRespMarketSnapshot:
      OnRespMarketSnapshot(answer);
      break;
    case ECTRespGeneralNormal:
    case ECTPushGeneralNormal:
      OnRespGeneralNormal(answer);
      break;
    case ECTRespGeneralFinance:
      OnRespGeneralFinance(answer);
      break;
    case ECTRespFundHold:
      OnRespFundHold(answer);
      break;
    case ECTRespPlugIn:
      OnRespPlugIn(commId, serial, answer);
      break;
    case ECTRespUploadData:
    case ECTRespNetTest:
    case ECTRespUploadOrgExData:
    case ECTRespUserData:
    case ECTRespOrgExData:
    case ECTPushBlockFileUpdate:
    case ECTRespMonitor:
      // Answers that belong to the upload centres, the server ranking, the alarm centre, the broker
      // table and the login flow.
      if (m_Hooks.HandOnAnswer)
        m_Hooks.HandOnAnswer(answer, commId, serial);
      break;
    case ECTRespError:
      OnRespError(answer, commId, serial);
      // With the serial of the failed request: the alarm centre knows its cloud requests by it.
      if (m_Hooks.HandOnAnswer)
        m_Hooks.HandOnAnswer(answer, commId, serial);
      break;
    case ECTRespKick:
      OnRespKickOut(answer);
      break;
    default:
      // The types not listed above get a second switch there.
      OnRespExtendAnswer(commId, answer);
      break;
  }
}

// ---- Public files ----

void CViewData::OnRespPublicFile(long commId, long serial, const CMmiCommBase* answer)
{
  // Takes in a published file of one merch: parse it, keep the result in the model, write the raw
  // bytes to disk and post a notice, in that order. Only data that parsed is written, so a damaged
  // answer does not replace the earlier file.
  const auto* a = static_cast<const CMmiRespPublicFile*>(answer);
  CMerch* merch = FindMerch(a->m_iMarketId, a->m_StrCode);
  if (!merch)
    return;
  // Without data the length is 0, whatever else the answer says; the branches below test the
  // length before they touch the bytes.
  const uint8_t* data = a->m_pData.get();
  const int length = data ? (int)a->m_pData.size() : 0;
  const int kind = (int)a->m_eFileType;
  auto writePublished = [&](CAbsOfflineDataManager::E_PublicFileType type) {
    CString path;
    if (m_pOffline && m_pOffline->GetPublishFilePath(type, a->m_iMarketId, a->m_StrCode, path) && !path.IsEmpty())
      WriteWholeFile(path, data, (size_t)length);
  };
  if (kind == 1)
  {
    // Stamped before the data is looked at, so an empty or unreadable finance answer also counts
    // as answered at this time.
    merch->m_TimeFinanceData = GetServerTime();
    if (length > 0)
    {
      if (!merch->m_pFinanceData)
        merch->m_pFinanceData = std::make_unique<CFinanceData>();
      if (merch->m_pFinanceData->Parse(data, length))
      {
        merch->m_TimeFinanceData = GetServerTime();
        writePublished(CAbsOfflineDataManager::EPFTFinance);
        PostToOwner(UM_ViewData_PublicFileUpdate, (WPARAM)merch, 1);
      }
    }
  }
  else if (kind == 0)
  {
    // An empty weight answer moves only the time; the weights and their checksum stay. Unlike the
    // finance branch, data that cannot be parsed leaves the time unchanged too.
    if (length == 0)
      merch->m_TimeWeightData = GetServerTime();
    else
    {
      // Parsed into a local array first, so a failure half way leaves the merch's present weights
      // whole.
      CWeightDataArray weights;
      if (ParseWeightData(data, length, weights))
      {
        merch->m_aWeightDatas.Copy(weights);
        merch->m_TimeWeightData = GetServerTime();
        // Taken over the bytes as received, not over the parsed records, so it matches the content
        // of the file written next.
        merch->m_uiWeightCrc = platform::Crc32(data, (size_t)length);
        writePublished(CAbsOfflineDataManager::EPFTWeight);
        PostToOwner(UM_ViewData_PublicFileUpdate, (WPARAM)merch, 0);
      }
    }
  }
  // Listeners hear of the answer whatever became of it: empty, not parsed, or of a kind that
  // neither branch handles. They must look at the merch to see what changed.
  for (int i = 0; i < m_aListeners.GetSize(); ++i)
    m_aListeners[i]->OnPublicFileAnswer((int)serial, (int)commId, merch, kind);
}

// ---- Prices, level 2, ticks ----

void CViewData::OnRespRealtimePrices(long commId, long serial, const CArray<CRealtimePrice*>& prices, bool detail)
{
  // Collects the merchs that were recognised, including those whose record changed nothing. A
  // merch named twice in the answer stands here twice.
  CArray<CMerch*, CMerch*> found;
  for (int i = 0; i < prices.GetSize(); ++i)
    if (prices[i])
    {
      CMerch* merch = ApplyRealtimePrice(commId, serial, *prices[i], detail);
      if (merch)
        found.Add(merch);
    }
  // Called once after the whole batch, for pushes and requested answers alike, so a listener can
  // do work here that would be too costly for each record.
  for (int i = 0; i < m_aListeners.GetSize(); ++i)
    if (m_aListeners[i]->IsAttendType(ECTReqRealtimePrice))
      m_aListeners[i]->OnRealtimePricesApplied();
  // A push answers no request, so the closing call with serial and merch list is left out.
  if (detail)
    return;
  for (int i = 0; i < m_aListeners.GetSize(); ++i)
    if (m_aListeners[i]->IsAttendType(ECTReqRealtimePrice))
      m_aListeners[i]->OnRealtimePriceAnswer((int)serial, (int)commId, found);
}

// Merges one record into the model and tells those concerned. Returns null only for an unknown
// merch; a record that the merge did not take still returns its merch, but without any notice.
CMerch* CViewData::ApplyRealtimePrice(long commId, long serial, const CRealtimePrice& record, bool detail)
{
  CMerch* merch = FindMerch(record.m_iMarketId, record.m_StrCode);
  if (!merch)
    return nullptr;
  if (!CRealtimePriceMerge::MergeRealtimePrice(merch, record, detail ? 1 : 0) || !merch->m_pRealtimePrice)
    return merch;
  // The hook may be unset and the window already gone, as while the program closes; the status bar
  // is then left out and the other notices still go.
  const HWND mainWnd = m_Hooks.GetMainWnd ? m_Hooks.GetMainWnd() : nullptr;
  if (mainWnd && ::IsWindow(mainWnd))
    for (int i = 0; i < m_aStatusBarAttends.GetSize(); ++i)
      if (m_aStatusBarAttends[i].m_pMerch == merch)
      {
        // The status bar redraws all its quotes on one notice.
        PostPriceNotice(UM_ViewData_StatusBarPrice, merch, mainWnd);
        break;
      }
  CRealtimePriceNotifyCenter::Instance()->NotifyRealtimePrice(merch);
  // From here on the merged price is used, not the record, because a push may fill only part of
  // what the model holds.
  const CRealtimePrice& price = *merch->m_pRealtimePrice;
  if (price.m_fPriceNew != 0 && merch->m_pMarket)
  {
    bool barChanged = false;
    // The update stands before the "||" on purpose: with barChanged first, the first changed node
    // would keep the remaining nodes from being updated at all.
    for (auto& node : merch->m_aKLineNodes)
      barChanged = node->UpdateByRealtimePrice(merch->m_pMarket->m_iTimeInit, merch->m_pMarket->m_aOpenCloseTimes, price) ||
                   barChanged;
    if (barChanged)
      PostPriceNotice(UM_ViewData_KLineBarUpdate, merch, m_hOwner.load());
  }
  // A detail notice takes a copy of the record itself, since the merged price no longer shows what
  // this one push brought. A plain notice needs only the merch.
  if (detail)
    PostPriceDetail(merch, record);
  else
    PostPriceNotice(UM_ViewData_PriceUpdate, merch, m_hOwner.load());
  for (int i = 0; i < m_aListeners.GetSize(); ++i)
    if (m_aListeners[i]->IsAttendType(ECTReqRealtimePrice))
      m_aListeners[i]->OnRealtimePriceUpdate(&price, (int)serial, (int)commId);
  return merch;
}

// Keeps at most one notice of a kind per merch and window in the message queue. The notice carries
// just the merch pointer, so one that is still waiting also covers prices merged after it was
// posted.
void CViewData::PostPriceNotice(UINT msg, CMerch* merch, HWND window)
{
  if (m_PendingPriceNotices.IsQueued(msg, merch, window))
    return;
  // Noted only when the post succeeded. Noting a failed one would hold back all later notices of
  // this merch for a message that does not exist.
  if (::PostMessage(window, msg, (WPARAM)merch, 0))
    m_PendingPriceNotices.NoteQueued(msg, merch, window);
}

void CViewData::PostPriceDetail(CMerch* merch, const CRealtimePrice& record)
{
  const HWND owner = m_hOwner.load();
  // With a detail notice still waiting, the new record is handed to the pending list instead of
  // being posted, so a fast market does not pile up one price copy per push.
  if (m_PendingPriceNotices.IsQueued(UM_ViewData_PriceDetailUpdate, merch, owner))
  {
    m_PendingPriceNotices.KeepNewerDetail(merch, record);
    return;
  }
  // The handler takes the copy over (PostToOwner frees it when it cannot be posted).
  if (PostToOwner(UM_ViewData_PriceDetailUpdate, (WPARAM)merch, (LPARAM) new CRealtimePrice(record)))
    m_PendingPriceNotices.NoteQueued(UM_ViewData_PriceDetailUpdate, merch, owner);
}

void CViewData::OnRespLevel2(const CRealtimeLevel2& level2, bool merge)
{
  CMerch* merch = FindMerch(level2.m_iMarketId, level2.m_StrCode);
  if (!merch)
    return;
  // Created on the first answer, so a push that comes before any requested queue has something to
  // merge into.
  if (!merch->m_pBrokerQueue)
    merch->m_pBrokerQueue = std::make_unique<CRealtimeLevel2>();
  if (merge)
    merch->m_pBrokerQueue->Update(level2, level2.m_iState);
  else
    *merch->m_pBrokerQueue = level2;
  // The queue is stamped with the moment it was applied, to the second: a push brings its own milliseconds and
  // ordinal, which would otherwise make a later answer's queue look older than it is.
  merch->m_pBrokerQueue->m_TimeCurrent = CMsTime(GetServerTime(), 0);
  PostToOwner(UM_ViewData_Level2Update, (WPARAM)merch);
}

// Feeds a tick push into two places, the latest tick and the time-sales list. Each has its own
// change test and its own notice, so either may be posted without the other.
void CViewData::OnPushTick(long commId, const CMmiCommBase* answer)
{
  const auto* a = static_cast<const CMmiPushTick*>(answer);
  CMerch* merch = FindMerch(a->m_iMarketId, a->m_StrCode);
  if (a->m_aTicks.GetSize() == 0 || !merch)
    return;
  if (!merch->m_pLatestTick)
    merch->m_pLatestTick = std::make_unique<CTick>();
  const int volUnit = merch->GetVolumeUnit();
  CTickArray ticks;
  // Volumes are divided in a copy, because the answer is const and the listeners at the end get it
  // as received, with the server's volumes.
  ticks.Copy(a->m_aTicks);
  for (INT_PTR i = 0; i < ticks.GetSize(); ++i)
    ticks[i].DivideVolume(volUnit);
  bool latestTaken = false;
  // Each tick is compared with the one taken last, by time alone. With 10:00:03 held, a push of
  // 10:00:03 and 10:00:04 takes only the second; two ticks of equal time count as one here.
  for (int i = 0; i < ticks.GetSize(); ++i)
    if (!(ticks[i].m_TimeCurrent == merch->m_pLatestTick->m_TimeCurrent))
    {
      *merch->m_pLatestTick = ticks[i];
      latestTaken = true;
    }
  if (latestTaken)
    PostToOwner(UM_ViewData_TickUpdate, (WPARAM)merch);
  // The market and code are set from the merch at creation, so the list can be identified even
  // before a requested answer has filled it.
  if (!merch->m_pTimeSales)
  {
    merch->m_pTimeSales = std::make_unique<CMerchTimeSales>();
    merch->m_pTimeSales->m_iMarketId = merch->m_iMarketId;
    merch->m_pTimeSales->m_StrCode = merch->m_StrCode;
  }
  bool added = false;
  // AddTick stands before the "||" so that it runs for each tick, also after one was added.
  for (int i = 0; i < ticks.GetSize(); ++i)
    added = merch->m_pTimeSales->AddTick(ticks[i]) || added;
  if (added)
    PostToOwner(UM_ViewData_TimeSalesUpdate, (WPARAM)merch);
  for (int i = 0; i < m_aListeners.GetSize(); ++i)
    if (m_aListeners[i]->IsAttendType(ECTReqRealtimeTick))
      m_aListeners[i]->OnRealtimeTickPush(a, (int)commId);
}

// Merges a requested stretch of ticks into the merch's list, with the volumes brought to trading
// units as in OnPushTick so that both sources agree. Views are told only of a change; attending
// listeners get the answer either way, with its volumes undivided.
void CViewData::OnRespTimeSales(long commId, const CMmiCommBase* answer)
{
  const auto* a = static_cast<const CMmiRespMerchTimeSales*>(answer);
  CMerch* merch = FindMerch(a->m_MerchTimeSales.m_iMarketId, a->m_MerchTimeSales.m_StrCode);
  if (!merch)
    return;
  if (!merch->m_pTimeSales)
  {
    merch->m_pTimeSales = std::make_unique<CMerchTimeSales>();
    merch->m_pTimeSales->m_iMarketId = merch->m_iMarketId;
    merch->m_pTimeSales->m_StrCode = merch->m_StrCode;
  }
  CTickArray ticks;
  ticks.Copy(a->m_MerchTimeSales.m_aTicks);
  const int volUnit = merch->GetVolumeUnit();
  for (INT_PTR i = 0; i < ticks.GetSize(); ++i)
    ticks[i].DivideVolume(volUnit);
  // The answer's flag goes to the merge along with the ticks; the result says whether the list
  // changed.
  if (merch->m_pTimeSales->MergeTicks(ticks, a->m_MerchTimeSales.m_iRespFlag))
    PostToOwner(UM_ViewData_TimeSalesUpdate, (WPARAM)merch);
  for (int i = 0; i < m_aListeners.GetSize(); ++i)
    if (m_aListeners[i]->IsAttendType(ECTReqMerchTimeSales))
      m_aListeners[i]->OnMerchTimeSalesAnswer((int)commId, a);
}

// Merges received bars into the merch's node of the same base type. Then the way divides: an
// answer to the index screening is counted and queued for it, any other one posts a view update if
// something changed.
void CViewData::OnRespKLine(long commId, long serial, const CMmiCommBase* answer)
{
  PostTraceText(L"[==>Client] CViewData::收到历史 K 线回包");
  const auto* a = static_cast<const CMmiRespMerchKLine*>(answer);
  const CMerchKLineNode& received = a->m_MerchKLineNode;
  CMerch* merch = FindMerch(received.m_iMarketId, received.m_StrCode);
  if (!merch)
    return;
  int index = -1;
  CMerchKLineNode* node = nullptr;
  // The first answer of a base type creates its node. The raw pointer is taken before the move,
  // and stays good because the list holds the node by unique_ptr.
  if (!merch->FindMerchKLineNode(received.m_eKLineTypeBase, index, node))
  {
    auto created = std::make_unique<CMerchKLineNode>();
    created->m_eKLineTypeBase = received.m_eKLineTypeBase;
    created->m_iMarketId = merch->m_iMarketId;
    created->m_StrCode = merch->m_StrCode;
    node = created.get();
    merch->m_aKLineNodes.push_back(std::move(created));
  }
  // Servers send volumes in shares; the model keeps them in the market's trading units, as the quotes.
  CMerchKLineNode scaled;
  const CMerchKLineNode* bars = &received;
  const int volUnit = merch->GetVolumeUnit();
  // The whole node is copied only if the unit is above 1. With a unit of 100, 25000 shares become
  // 250; with a unit of 1 the received bars are used as they are.
  if (volUnit > 1)
  {
    scaled = received;
    for (INT_PTR i = 0; i < scaled.m_aKLines.GetSize(); ++i)
      scaled.m_aKLines[i].DivideVolume(volUnit);
    bars = &scaled;
  }
  const bool changed = node->MergeKLines(*bars);
  // The pointer is loaded once, so the test and the calls below work on the same core even if the
  // member changes meanwhile.
  CIndexScreeningCore* core = m_pScreeningCore.load();
  if (core && core->IsMyRequest(serial))
  {
    // Both locks are held over the count, the call to the core and the queued record, so the three
    // move together. Code that needs both must take them in this order, the count first, or two
    // threads can block each other.
    std::lock_guard<std::mutex> lockCount(m_lockScreeningCount);
    std::lock_guard<std::mutex> lockAnswers(m_lockScreeningAnswers);
    ++m_iScreeningReceived;
    // With 300 answers expected, the 300th gives true. An expected count of -1 means the total is
    // not set, so no answer is taken as the last.
    const bool last = m_iScreeningExpected != -1 && m_iScreeningExpected == m_iScreeningReceived;
    core->OnAnswerReceived(merch->m_iMarketId, merch->m_StrCode, last);
    T_IndexChsStkRespData record;
    record.m_lSerial = serial;
    record.m_iMarketId = merch->m_iMarketId;
    record.m_StrCode = merch->m_StrCode;
    record.m_eKLineTypeBase = received.m_eKLineTypeBase;
    // The record is queued even when nothing changed, with an empty bar list, so that each counted
    // answer also has its entry. The bars are those already divided into trading units.
    if (changed)
      record.m_aKLines.Copy(bars->m_aKLines);
    m_aScreeningAnswers.Add(record);
  }
  else if (changed)
  {
    PostTraceText(L"[==>Client] CViewData::收到历史 K 线回包, 处理完成通知视图更新");
    PostToOwner(UM_ViewData_KLineUpdate, (WPARAM)merch);
  }
  for (int i = 0; i < m_aListeners.GetSize(); ++i)
    if (m_aListeners[i]->IsAttendType(ECTReqMerchKLine))
      m_aListeners[i]->OnMerchKLineAnswer((int)serial, (int)commId, a);
}

// ---- Reports, snapshots, index data ----

void CViewData::OnRespReport(const CMmiCommBase* answer, bool block)
{
  // Merchs of the answer that the model does not know are left out, so this list can be shorter
  // than the answer. The views therefore also get the answer's own count, which keeps the
  // positions from m_iStart onward countable.
  CArray<CMerch*, CMerch*> kept;
  if (!block)
  {
    const auto* a = static_cast<const CMmiRespReport*>(answer);
    for (int i = 0; i < a->m_aMerchs.GetSize(); ++i)
    {
      CMerch* merch = FindMerch(a->m_aMerchs[i].m_iMarketId, a->m_aMerchs[i].m_StrCode);
      // A market report keeps only merchs that the lookup placed in the market asked for. The
      // block branch has no such test, since it carries no market.
      if (merch && merch->m_iMarketId == a->m_iMarketId)
        kept.Add(merch);
    }
    // The views are called directly, not by a posted message, as the answer they read from is gone
    // after this call.
    ForAllViews([&](IHubView* v) {
      v->OnVDataReportSortUpdate(a->m_iMarketId, a->m_eSortType, a->m_bDescSort, a->m_iStart,
                                 (int)a->m_aMerchs.GetSize(), kept);
    });
    return;
  }
  const auto* a = static_cast<const CMmiRespBlockReport*>(answer);
  for (int i = 0; i < a->m_aMerchs.GetSize(); ++i)
    if (CMerch* merch = FindMerch(a->m_aMerchs[i].m_iMarketId, a->m_aMerchs[i].m_StrCode))
      kept.Add(merch);
  ForAllViews([&](IHubView* v) {
    v->OnVDataBlockSortUpdate(a->m_iBlockId, a->m_eSortType, a->m_bDescSort, a->m_iStart,
                              (int)a->m_aMerchs.GetSize(), kept);
  });
}

void CViewData::OnRespMarketSnapshot(const CMmiCommBase* answer)
{
  const auto* a = static_cast<const CMmiRespMarketSnapshot*>(answer);
  for (int i = 0; i < a->m_aMarketSnapshotInfos.GetSize(); ++i)
  {
    const CMarketSnapshotInfo* info = a->m_aMarketSnapshotInfos[i];
    CMarket* market = nullptr;
    // Null entries and unknown markets are skipped one by one; the rest of the answer is still
    // used.
    if (!info || !m_MerchManager.FindMarket(info->m_iMarketId, market))
      continue;
    CMarketSnapshotInfo& held = market->m_SnapshotInfo;
    // A view update is sent only if the market id or one of the two counts differs. The id is part
    // of the test so that a record not yet filled for this market is replaced even if its counts
    // happen to agree.
    if (held.m_iMarketId == info->m_iMarketId && held.m_iRiseCount == info->m_iRiseCount &&
        held.m_iFallCount == info->m_iFallCount)
      continue;
    held = *info;
    ForAllViews([&](IHubView* v) { v->OnVDataMarketInfoUpdate(info->m_iMarketId); });
  }
}

// Keeps a list of records for each of the two markets handled here, and with it the record that
// was last before the newest. A single record extends a list that exists; anything else replaces
// the list.
void CViewData::OnRespGeneralNormal(const CMmiCommBase* answer)
{
  const auto* a = static_cast<const CMmiRespGeneralNormal*>(answer);
  if (a->m_aGeneralNormal.GetSize() == 0)
    return;
  // These pointers select the market's list and previous record, so the merging below is written
  // once for both. Both are set whenever the code gets past the branches.
  CArray<T_GeneralNormal>* held = nullptr;
  T_GeneralNormal* prev = nullptr;
  CMerch* index = nullptr;
  if (a->m_iMarketId == 0)
  {
    held = &m_aGeneralNormalSh;
    prev = &m_GeneralNormalPrevSh;
    index = FindMerch(0, L"000001");
  }
  else if (a->m_iMarketId == 1000)
  {
    held = &m_aGeneralNormalSz;
    prev = &m_GeneralNormalPrevSz;
    index = FindMerch(1000, L"399001");
  }
  else
    return;
  // A single record for a list that is still empty takes the other branch and becomes its first
  // entry.
  if (held->GetSize() > 0 && a->m_aGeneralNormal.GetSize() == 1)
  {
    const T_GeneralNormal& record = a->m_aGeneralNormal[0];
    // A copy, not a reference: the removal and the adding below change the array this record lies
    // in.
    const T_GeneralNormal last = (*held)[held->GetSize() - 1];
    // Records are matched by whole minutes of m_iTime. With the last one at 600 (minute 10), 599
    // is dropped as older, 659 replaces the last one, and 660 is appended as minute 11.
    const int64_t newMinute = record.m_iTime / 60;
    const int64_t lastMinute = last.m_iTime / 60;
    if (newMinute < lastMinute)
      return;
    if (newMinute == lastMinute)
      held->RemoveAt(held->GetSize() - 1);
    held->Add(record);
    *prev = last;
  }
  else
  {
    // A full list has no single step before it, so the previous record is reset; a leftover from
    // the old list would give a false comparison.
    held->Copy(a->m_aGeneralNormal);
    *prev = T_GeneralNormal{};
  }
  // The index merch is only handed on. If it is unknown the notice still goes out, with 0 in its
  // place, because the lists were updated all the same.
  PostToOwner(UM_ViewData_GeneralNormal, (WPARAM)index);
  if (m_Hooks.OnGeneralNormalStored)
    m_Hooks.OnGeneralNormalStored();
}

void CViewData::OnRespGeneralFinance(const CMmiCommBase* answer)
{
  const auto* a = static_cast<const CMmiRespGeneralFinance*>(answer);
  CMerch* index = nullptr;
  if (a->m_iMarketId == 0)
  {
    m_GeneralFinanceSh = a->m_Finance;
    index = FindMerch(0, L"000001");
  }
  else if (a->m_iMarketId == 1)
  {
    m_GeneralFinanceSz = a->m_Finance;
    index = FindMerch(1000, L"399001");
  }
  else
    return;
  PostToOwner(UM_ViewData_GeneralFinance, (WPARAM)index);
}

// ---- Fund holdings ----

CString CViewData::FundHoldPath() const
{
  return GetRootPath() + L"offlinedata\\FundHold.dat";
}

// Three cases: data replaces the holdings and the file; an empty answer with a new serial clears
// the holdings; an empty answer with the known serial means the held state still applies, and the
// file is read if nothing is in memory yet.
void CViewData::OnRespFundHold(const CMmiCommBase* answer)
{
  const auto* a = static_cast<const CMmiRespFundHold*>(answer);
  const uint8_t* data = a->m_pData.get();
  const size_t length = data ? a->m_pData.size() : 0;
  const int serial = (int)a->m_uiReserved;
  if (length > 0)
  {
    m_iFundHoldSerial = serial;
    ParseFundHoldings(data, (int)length);
    // Holdings above the size limit are used in memory but not written; the file then keeps what
    // an earlier answer left.
    if (length <= (size_t)kFundHoldFileMax)
      WriteWholeFile(FundHoldPath(), data, length);
    return;
  }
  if (serial != m_iFundHoldSerial)
    m_mapFundHoldings.clear();
  else if (m_mapFundHoldings.empty())
  {
    std::vector<uint8_t> bytes;
    // A missing, unreadable or empty file leaves the map empty, and the next empty answer with the
    // same serial tries again.
    if (ReadWholeFile(FundHoldPath(), bytes) && !bytes.empty())
      ParseFundHoldings(bytes.data(), (int)bytes.size());
  }
  m_iFundHoldSerial = serial;
}

// Fund-holdings block, little-endian, repeated while bytes remain:
//   fund header (48): 0 not used | 4 market id int32 | 8 code, 36 bytes zero-terminated GBK |
//                     44 byte length of the fund's entries uint32
//   entry size (4): uint32, 0 ends the block
//   entries (length / entry size of them, each entry size bytes):
//       0 key int32 | 4 name, zero-terminated GBK up to byte 36 | 36 five float32
// Every size is checked against what is left of the block; an entry smaller than the 56 bytes of a
// holding is skipped, a larger one is read for its first 56 bytes.
bool CViewData::ParseFundHoldings(const uint8_t* data, int length)
{
  constexpr size_t kFundHeader = 48;
  constexpr size_t kEntryRecord = 56;
  constexpr size_t kNameField = 32;
  // Cleared first, so the data replaces the earlier holdings. On a false result the funds read up
  // to that point stay in the map.
  m_mapFundHoldings.clear();
  PostTraceText(L"解析基金持仓数据, 数据长度: %d", length);
  if (!data || length <= 0)
    return true;
  platform::ByteReader reader(data, (size_t)length);
  while (reader.Remaining() > 0)
  {
    // A header and the entry size take 48 + 4 = 52 bytes. A shorter tail cannot be a block and
    // makes the data invalid.
    if (reader.Remaining() < kFundHeader + 4)
      return false;
    const uint8_t* header = data + reader.Position();
    reader.Skip(kFundHeader);
    const uint32_t entrySize = reader.ReadU32();
    if (entrySize == 0)
      break;
    const int marketId = (int)Le32(header + 4);
    const uint32_t entriesLength = Le32(header + 44);
    const CString code = FieldText(header + 8, 36);
    // Cuts the stated length to what is there. With 168 bytes stated, 120 left and entries of 56,
    // the loop below reads two (112 bytes), stops at the third (168), and the function returns
    // false.
    const size_t usable = std::min<size_t>(entriesLength, reader.Remaining());
    const uint8_t* entries = data + reader.Position();
    // Moved on before the code is checked, so that each "continue" below lands on the next fund's
    // header and not among the entries of the skipped one.
    reader.Skip(usable);
    CMerch* merch = nullptr;
    if (code.IsEmpty())
    {
      PostTraceText(L"解析基金持仓数据, 跳过不能认识代码的商品: %d XXX", marketId);
      continue;
    }
    if (!m_MerchManager.FindMerch(code, marketId, merch))
    {
      PostTraceText(L"解析基金持仓数据, 跳过不认识的商品: %d %s", marketId, code);
      continue;
    }
    // The entry is created here, so a known fund without a usable holding is present with an empty
    // map.
    CFundHoldingMap& holdings = m_mapFundHoldings[merch];
    PostTraceText(L"%d %s \n", marketId, code);
    const size_t count = entriesLength / entrySize;
    // Two limits at once: the number of entries stated, and the bytes really there. Bytes left
    // over after the last whole entry are ignored.
    for (size_t i = 0; i < count && (i + 1) * (size_t)entrySize <= usable; ++i)
    {
      if (entrySize < kEntryRecord)
        continue;
      const uint8_t* entry = entries + i * entrySize;
      T_FundHolding holding;
      holding.m_StrName = FieldText(entry + 4, kNameField);
      // An entry without a name is not stored, and its key does not appear in the map.
      if (holding.m_StrName.IsEmpty())
        continue;
      for (int v = 0; v < 5; ++v)
      {
        // The bits are copied into the float, which keeps them unchanged; an assignment would
        // convert the integer's value instead. The fifth value starts at byte 36 + 16 = 52 and so
        // ends at 56, the size of the record.
        const uint32_t bits = Le32(entry + 36 + 4 * v);
        memcpy(&holding.m_afValues[v], &bits, 4);
      }
      // Keyed by the entry's first number; if a key comes twice within a fund, the later entry
      // wins.
      holdings[(int)Le32(entry)] = holding;
      PostTraceText(L"   %s %.2f %.2f %.2f %.2f %.2f\n", holding.m_StrName, holding.m_afValues[0],
                    holding.m_afValues[1], holding.m_afValues[2], holding.m_afValues[3], holding.m_afValues[4]);
    }
    if (entriesLength > usable)
      return false;
  }
  return true;
}

// ---- Plug-in answers ----

void CViewData::OnRespPlugIn(long commId, long serial, const CMmiCommBase* answer)
{
  // A second tag inside the answer chooses the case, and the casts below rely on it just as those
  // in DispatchAnswer do on the first.
  const auto* plugIn = static_cast<const CMmiCommBasePlugIn*>(answer);
  switch (plugIn->m_ePlugInType)
  {
    case EPTRespMerchBss:
    {
      const auto* a = static_cast<const CMmiRespMerchBss*>(answer);
      for (int i = 0; i < a->m_aBssData.GetSize(); ++i)
      {
        CMerch* merch = FindMerch(a->m_aBssData[i].m_iMarketId, a->m_aBssData[i].m_StrCode);
        if (!merch)
          continue;
        CArray<float, float> values;
        for (int v = 0; v < a->m_aBssData[i].m_aValues.GetSize(); ++v)
          values.Add(a->m_aBssData[i].m_aValues[v]);
        // Values that SetIndexValues does not accept bring neither a notice nor a listener call;
        // the loop goes on with the next merch.
        if (!merch->SetIndexValues(a->m_iBssKind, a->m_uiBssFlags, values))
          continue;
        PostToOwner(UM_ViewData_PluginMerch, (WPARAM)merch);
        for (int l = 0; l < m_aListeners.GetSize(); ++l)
          m_aListeners[l]->OnPluginMerchUpdate((int)serial, (int)commId, merch);
      }
      break;
    }
    case EPTRespBlockOverView:
    {
      const auto* a = static_cast<const CMmiRespBlockOverView*>(answer);
      // Exactly one record updates its own block in the list. None or several replace the whole
      // list, so an empty answer clears it; the notice then carries 0 in place of a block id.
      if (a->m_aOverView.GetSize() == 1)
      {
        const int blockId = a->m_aOverView[0].m_iBlockId;
        // Runs from the end because RemoveAt moves the later entries down; going forward, the
        // entry behind a removed one would be passed over.
        for (int i = (int)m_aBlockOverViews.GetSize() - 1; i >= 0; --i)
          if (m_aBlockOverViews[i].m_iBlockId == blockId)
            m_aBlockOverViews.RemoveAt(i);
        m_aBlockOverViews.Add(a->m_aOverView[0]);
        PostToOwner(UM_ViewData_BlockOverView, (WPARAM)blockId);
      }
      else
      {
        m_aBlockOverViews.RemoveAll();
        for (int i = 0; i < a->m_aOverView.GetSize(); ++i)
          m_aBlockOverViews.Add(a->m_aOverView[i]);
        PostToOwner(UM_ViewData_BlockOverView, 0);
      }
      break;
    }
    case EPTRespBlockHLMerchs:
    {
      const auto* a = static_cast<const CMmiRespBlockHLMerchs*>(answer);
      T_BlockHLMerchs record;
      record.m_iValue = a->m_iHLKind;
      for (int i = 0; i < a->m_aMerchs.GetSize(); ++i)
        if (CMerch* merch = FindMerch(a->m_aMerchs[i].m_iMarketId, a->m_aMerchs[i].m_StrCode))
          record.m_aMerchs.Add(merch);
      // The record replaces the block's earlier one whole, also when none of its merchs is known
      // and the list is empty.
      m_mapBlockHLMerchs[a->m_iBlockId] = record;
      PostToOwner(UM_ViewData_BlockHLMerchs, (WPARAM)a->m_iBlockId);
      break;
    }
    case EPTRespChooseStock:
    case EPTPushChooseStock:
    {
      // The screening reports take these from the plug-in offer below; the short-term scheme (8) is traced.
      const auto* a = dynamic_cast<const CMmiRespChooseStock*>(plugIn);
      // The dynamic_cast gives null if the answer is of another class, and the trace is then left
      // out; the hook below still gets the answer.
      if (a && a->m_iChooseType == 8)
      {
        PostTraceText(L"短线顺序:");
        for (int i = 0; i < a->m_aMerchs.GetSize(); ++i)
          PostTraceText(L"<=== %d %s ===> \n", a->m_aMerchs[i].m_iMarketId, a->m_aMerchs[i].m_StrCode);
      }
      if (m_Hooks.HandOnAnswer)
        m_Hooks.HandOnAnswer(answer, commId, -1);
      break;
    }
    case EPTRespDapanState:
      if (m_Hooks.SetMarketState)
        m_Hooks.SetMarketState(static_cast<const CMmiRespDapanState*>(answer)->m_iState);
      break;
    default:
      if (m_Hooks.HandOnAnswer)
        m_Hooks.HandOnAnswer(answer, commId, -1);
      break;
  }
  // Runs after each case, so attending views see the plug-in answers handled above as well as
  // those passed to the hook. They get the raw answer and must copy what they keep.
  for (int i = 0; i < m_aIoViews.GetSize(); ++i)
    if (m_aIoViews[i]->IsPluginPushAttended())
      m_aIoViews[i]->OnVDataPluginPushUpdate(answer);
}

// ---- Extension answers ----

void CViewData::OnRespExtendAnswer(long commId, const CMmiCommBase* answer)
{
  // In most cases here a merch that is not known ends the work without a notice, and the model is
  // changed before the notice is posted.
  switch ((int)answer->m_eCommType)
  {
    case ECTRespOddLot:
    {
      const auto* a = static_cast<const CMmiRespOddLot*>(answer);
      // Nothing is stored for this type. The notice goes out even for an unknown merch, with 0 in
      // place of the pointer, so its handler has to allow for that.
      PostToOwner(UM_ViewData_OddLot, (WPARAM)FindMerch(a->m_iMarketId, a->m_StrCode));
      break;
    }
    case ECTRespLinkMerch:
    {
      const auto* a = static_cast<const CMmiRespLinkMerch*>(answer);
      CMerch* merch = FindMerch(a->m_iMarketId, a->m_StrCode);
      CArray<CMerch*, CMerch*> links;
      for (int i = 0; merch && i < a->m_aMerchs.GetSize(); ++i)
        if (CMerch* link = FindMerch(a->m_aMerchs[i].m_iMarketId, a->m_aMerchs[i].m_StrCode))
          links.Add(link);
      // An answer in which no linked merch is known leaves the earlier links as they are, instead
      // of clearing them.
      if (!merch || links.GetSize() == 0)
        break;
      merch->SetLinkMerchs(links);
      PostToOwner(UM_ViewData_LinkMerchs, (WPARAM)merch);
      break;
    }
    case ECTRespFreeText:
    {
      const auto* a = static_cast<const CMmiRespFreeText*>(answer);
      if (CMerch* merch = FindMerch(a->m_iMarketId, a->m_StrCode))
      {
        merch->SetFreeText(a->m_StrText);
        PostToOwner(UM_ViewData_FreeText, (WPARAM)merch);
      }
      break;
    }
    case ECTRespMerchSummary:
    {
      const auto* a = static_cast<const CMmiRespMerchSummary*>(answer);
      if (CMerch* merch = FindMerch(a->m_iMarketId, a->m_StrCode))
      {
        merch->SetSummary(a->m_StrSummary);
        PostToOwner(UM_ViewData_MerchSummary, (WPARAM)merch);
      }
      break;
    }
    case ECTRespBrokerInOut:
    {
      const auto* a = static_cast<const CMmiRespBrokerInOut*>(answer);
      if (CMerch* merch = FindMerch(a->m_iMarketId, a->m_StrCode))
      {
        // Replaces the list, so an answer without entries empties it.
        merch->m_aBrokerInOut.Copy(a->m_aBrokerIO);
        PostToOwner(UM_ViewData_BrokerInOut, (WPARAM)merch);
      }
      break;
    }
    case ECTRespMerchTrendIndex:
    case ECTPushMerchTrendIndex:
    {
      const auto* a = static_cast<const CMmiRespMerchTrendIndex*>(answer);
      CMerch* merch = FindMerch(a->m_iMarketId, a->m_StrCode);
      // Requested answers and pushes share this path; the update's result keeps a repeat that
      // changes nothing from causing a redraw.
      if (merch && merch->UpdateTrendIndex(a->m_aTrendIndex))
        PostToOwner(UM_ViewData_TrendIndex, (WPARAM)merch);
      break;
    }
    case ECTRespMerchAuction:
    {
      const auto* a = static_cast<const CMmiRespMerchAuction*>(answer);
      if (CMerch* merch = FindMerch(a->m_iMarketId, a->m_StrCode))
      {
        merch->SetAuctions(a->m_aAuction);
        PostToOwner(UM_ViewData_Auction, (WPARAM)merch);
      }
      break;
    }
    case ECTRespMinuteBS:
    case ECTPushMinuteBS:
    {
      const auto* a = static_cast<const CMmiRespMinuteBS*>(answer);
      CMerch* merch = FindMerch(a->m_iMarketId, a->m_StrCode);
      if (merch && merch->UpdateMinuteBS(a->m_aMinuteBS))
        PostToOwner(UM_ViewData_MinuteBS, (WPARAM)merch);
      break;
    }
    case ECTRespBroker:
    {
      const auto* a = static_cast<const CMmiRespBroker*>(answer);
      // The table is loaded without a notice of its own; an answer without data leaves the present
      // table alone.
      if (a->m_pszData)
        m_BrokerTable.LoadBrokerList(a->m_pszData.get());
      break;
    }
    case ECTRespSpreatTable:
    {
      const auto* a = static_cast<const CMmiRespSpreatTable*>(answer);
      m_SpreadTables.StoreSpreadTable(*a);
      PostToOwner(UM_ViewData_SpreadTable, (WPARAM)a->m_iMarketId);
      break;
    }
    case ECTRespBrokerBuySell:
    {
      const auto* a = static_cast<const CMmiRespBrokerBuySell*>(answer);
      // Two steps lead to the broker: the answer's id is looked up in the seat index, and the key
      // found there in the broker list. If either is missing, as before the table is loaded, the
      // answer is dropped.
      auto seat = m_BrokerTable.GetSeatIndex().find(a->m_iBrokerId);
      if (seat == m_BrokerTable.GetSeatIndex().end())
        break;
      auto broker = m_BrokerTable.GetBrokers().find(seat->second);
      if (broker == m_BrokerTable.GetBrokers().end())
        break;
      broker->second.m_aBuyItems.Copy(a->m_aBuyItems);
      broker->second.m_aSellItems.Copy(a->m_aSellItems);
      // The notice carries the id from the answer, not the key of the broker, so the receiver has
      // to go through the seat index again.
      PostToOwner(UM_ViewData_BrokerBuySell, (WPARAM)a->m_iBrokerId);
      break;
    }
    case ECTRespAHsym:
      // The A/H configuration file belongs to the application's configuration.
      if (m_Hooks.HandOnAnswer)
        m_Hooks.HandOnAnswer(answer, commId, -1);
      break;
    default:
      // Types without a handler (19, 33 to 39, 46 ...) are dropped.
      break;
  }
}
