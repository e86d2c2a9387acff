// News requests and answers of CViewData: the news manager's queue is drained on the UI thread, each answer
// is parsed into the hub's news caches and the views are told. The notify operations run on the news
// library's threads and only post.

#include <memory>

#include "common/TraceText.h"
#include "hub/ViewData.h"
#include "libs/feedhub/NewsManager.h"
#include "model/Merch.h"
#include "model/MmiNews.h"

// Carries news answers from the news library into the hub's caches and on to the views. The notify
// operations only post, so the rest of the work happens in handlers on the UI thread.
// PumpNewsResponses takes nodes until the queue is empty and hands each message to
// DispatchNewsAnswer, which fills the cache an answer belongs to before it posts the notice.
// Land-mine answers take a longer way through OnRespLandMine, which merges them by merch and also
// calls the attending listeners directly. A message lives only as long as its node, so what must
// outlast the call is copied out of it.
void CViewData::OnNewsResponse() { PostToOwner(UM_ViewData_NewsResponse); }
void CViewData::OnNewsServerConnected(long commId) { PostToOwner(UM_ViewData_NewsConnected, (WPARAM)commId); }
void CViewData::OnNewsServerDisconnected(long commId) { PostToOwner(UM_ViewData_NewsDisconnected, (WPARAM)commId); }
void CViewData::OnNewsServerStalled(long commId) { PostToOwner(UM_ViewData_NewsStalled, (WPARAM)commId); }

// A null request, or a call made while there is no news manager, is dropped without a sign to the
// caller.
void CViewData::RequestNews(CMmiNewsBase* request, long commId)
{
  if (request && m_pNewsManager)
    m_pNewsManager->RequestNews(request, commId);
}

void CViewData::OnNewsConnectedNotice(long commId)
{
  ForAllViews([](IHubView* v) { v->OnVDataNewsServerNotify(); });
  if (m_pF10Window)
    m_pF10Window->OnNewsServerConnected(commId);
}

void CViewData::OnNewsDisconnectedNotice(long commId)
{
  if (m_pF10Window)
    m_pF10Window->OnNewsServerDisconnected(commId);
}

CString CViewData::GetCodeIndexText(const CString& key) const
{
  auto it = m_mapCodeIndex.find(key);
  return it == m_mapCodeIndex.end() ? CString() : it->second;
}

// The pointer leads into m_mapLandMines itself, so the caller sees later merges and must not keep
// it beyond the entry's life. Null means no entry for merch; a map that is there can still be
// empty, because an article alone also creates the entry.
const CViewData::CLandMineMap* CViewData::GetLandMines(CMerch* merch) const
{
  auto it = m_mapLandMines.find(merch);
  return it == m_mapLandMines.end() ? nullptr : &it->second;
}

void CViewData::PumpNewsResponses()
{
  if (!m_pNewsManager)
    return;
  for (;;)
  {
    // The node and its message are ours once taken.
    std::unique_ptr<CMmiNewsRespNode> node(m_pNewsManager->PeekAndRemoveResp());
    if (!node)
      break;
    if (node->m_pMsg)
      DispatchNewsAnswer(node->m_iCommunicationId, node->m_pMsg);
  }
}

void CViewData::DispatchNewsAnswer(long commId, const CMmiNewsBase* msg)
{
  {
    // Null for an answer of another class; the cases that need the text then do nothing and post
    // nothing.
    const auto* text = dynamic_cast<const CMmiNewsTextAnswer*>(msg);
    switch (msg->m_eNewsType)
    {
      case ENTRespInfoList:
        PostToOwner(UM_ViewData_F10List);
        break;
      case ENTRespF10:
        // The window gets the message by a direct call because the node frees it right after the
        // dispatch; the posted notice carries no pointer to it.
        if (m_pF10Window)
          m_pF10Window->OnF10Answer(msg);
        PostToOwner(UM_ViewData_F10Content, 1);
        break;
      case ENTRespLandMine:
        OnRespLandMine(commId, msg);
        break;
      case ENTRespCodeIndex:
        if (text)
        {
          CString key, page;
          ParseNewsContent(text->m_StrContent, key, page);
          m_mapCodeIndex[key] = page;
          // The owner deletes the code; a post that fails frees it in PostToOwner.
          PostToOwner(UM_ViewData_CodeIndex, (WPARAM) new CString(key));
        }
        break;
      case ENTRespTitleList:
        if (text)
        {
          ParseNewsInfoList(text->m_StrContent, m_aNewsList);
          PostToOwner(UM_ViewData_NewsList);
        }
        break;
      case ENTRespNewsContent:
      case ENTPushTitle:
        if (text)
        {
          CArray<T_NewsInfo, T_NewsInfo&> one;
          ParseNewsInfoList(text->m_StrContent, one, msg->m_eNewsType == ENTRespNewsContent);
          // Anything but exactly one record is dropped here; the break leaves the switch, so
          // neither cache changes and no notice goes out.
          if (one.GetSize() != 1)
            break;
          if (msg->m_eNewsType == ENTRespNewsContent)
          {
            m_NewsContent = one[0];
            PostToOwner(UM_ViewData_NewsContent);
          }
          else
          {
            // A pushed title goes to the front of the list, ahead of those a title list brought.
            m_aNewsList.InsertAt(0, one[0]);
            PostToOwner(UM_ViewData_NewsPush);
          }
        }
        break;
      default:
        break;
    }
  }
}

void CViewData::OnRespLandMine(long commId, const CMmiNewsBase* answer)
{
  const auto* text = dynamic_cast<const CMmiNewsTextAnswer*>(answer);
  if (!text)
    return;
  int marketId = -1;
  CString code, error;
  std::vector<T_LandMineTitle> titles;
  T_LandMineContent content;
  if (!ParseLandMine(text->m_StrContent, marketId, code, titles, content, error))
    return;
  CMerch* merch = FindMerch(marketId, code);
  if (!merch)
    return;
  CLandMineMap& table = m_mapLandMines[merch];
  if (titles.empty())
  {
    // One article: it goes into every title of its index.
    for (auto& entry : table)
      if (entry.second.m_iInfoIndex == content.m_iInfoIndex)
        entry.second.m_Content = content;
  }
  // Titles are keyed by update time, and several may share one. An entry is the same title only if
  // index, time and checksum all agree; otherwise the new title is added beside it.
  for (const T_LandMineTitle& title : titles)
  {
    bool matched = false;
    auto range = table.equal_range(title.m_StrUpdateTime);
    for (auto it = range.first; it != range.second; ++it)
    {
      T_LandMineTitle& held = it->second;
      if (held.m_iInfoIndex != title.m_iInfoIndex || held.m_StrUpdateTime != title.m_StrUpdateTime ||
          held.m_StrCrc32 != title.m_StrCrc32)
        continue;
      // Copied before the assignment below, which overwrites the whole entry with the article in
      // it.
      const T_LandMineContent kept = held.m_Content;
      held = title;
      if (title.m_Content.m_iConLen == 0)
        held.m_Content = kept;  // an article fetched before is not lost
      matched = true;
      break;
    }
    if (!matched)
      table.emplace(title.m_StrUpdateTime, title);
  }
  PostToOwner(UM_ViewData_LandMine, (WPARAM)merch);
  for (int i = 0; i < m_aListeners.GetSize(); ++i)
    if (m_aListeners[i]->IsAttendLandMine())
      m_aListeners[i]->OnLandMineAnswer((int)commId, answer, merch);
}
