// News messages: type ids, defaults, summaries and the shared field names.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/MmiNews.h"

namespace {

// Each row is checked through the base pointer, so the type id and summary must come from the
// concrete message. An answer carries its request's id plus one, such as 7 and 8 for F10, while
// the heartbeat answer and the error answer share 2 and differ here in their text.
TEST(MmiNews, TypeIdsAndSummaries)
{
  CMmiNewsReqF10 f10;
  f10.m_iMarketId = 1;
  f10.m_StrCode = L"600000";
  f10.m_iInfoIndex = 3;
  f10.m_iBeginPos = 0;
  f10.m_iCount = 10;

  struct Row
  {
    std::unique_ptr<CMmiNewsBase> msg;
    int type;
    const wchar_t* summary;
  };
  // Row holds a unique_ptr and can't be copied. Pushing temporaries moves them in, which a braced
  // initialiser list for the vector could not do.
  std::vector<Row> rows;
  rows.push_back({std::make_unique<CMmiNewsReqHeart>(), 1, L"请求心跳包: Type = 1 "});
  rows.push_back({std::make_unique<CMmiNewsReqInfoList>(), 5, L"请求咨询列表 Type = 5"});
  rows.push_back({std::make_unique<CMmiNewsReqF10>(f10), 7,
                  L"请求资讯:F10 Type = 7 [1, 600000] InfoIndex: 3 BeginPos: 0 m_iCount: 10"});
  rows.push_back({std::make_unique<CMmiNewsReqLandMine>(), 9, L""});
  rows.push_back({std::make_unique<CMmiNewsReqCodeIndex>(), 11, L""});
  rows.push_back({std::make_unique<CMmiNewsReqTitleList>(), 13, L"请求新闻标题列表"});
  rows.push_back({std::make_unique<CMmiNewsReqNewsContent>(), 15, L"请求新闻内容"});
  // These three summaries are identical, so the ids 17, 18 and 19 are what tells the requests
  // apart.
  rows.push_back({std::make_unique<CMmmiNewsReqAddPush>(), 17, L"请求推送资讯"});
  rows.push_back({std::make_unique<CMmmiNewsReqDelPush>(), 18, L"请求推送资讯"});
  rows.push_back({std::make_unique<CMmmiNewsReqUpdatePush>(), 19, L"请求推送资讯"});
  rows.push_back({std::make_unique<CMmiNewsRespHeart>(), 2, L"应答心跳包: Type = 2 "});
  rows.push_back({std::make_unique<CMmiNewsRespError>(CString(L"超时")), 2, L"收到错误包: Type = 2 错误消息: 超时"});
  rows.push_back({std::make_unique<CMmiNewsRespInfoList>(CString(L"a=1")), 6, L"应答咨询列表 Type = 6, 内容: a=1"});
  rows.push_back({std::make_unique<CMmiNewsRespF10>(CString(L"b=2")), 8, L"应答资讯:F10 Type = 8 F10: b=2"});
  // The content "x" must not appear in the summary here, unlike types 6 and 8, which append
  // theirs.
  rows.push_back({std::make_unique<CMmiNewsRespLandMine>(CString(L"x")), 10, L""});
  rows.push_back({std::make_unique<CMmiNewsRespCodeIndex>(CString(L"x")), 12, L""});
  rows.push_back({std::make_unique<CMmiNewsRespTitleList>(CString(L"x")), 14, L"应答新闻标题列表"});
  rows.push_back({std::make_unique<CMmiNewsRespNewsContent>(CString(L"x")), 16, L"应答新闻内容"});
  rows.push_back({std::make_unique<CMmiNewsPushTitle>(CString(L"x")), 21, L"推送新闻标题"});
  for (const Row& row : rows) {
    EXPECT_EQ(row.msg->m_eNewsType, row.type);
    EXPECT_EQ(row.msg->GetSummary(), CString(row.summary)) << row.type;
  }
}

TEST(MmiNews, RequestDefaults)
{
  CMmiNewsReqTitleList titles;
  EXPECT_EQ(titles.m_iBeginPos, 0);
  EXPECT_EQ(titles.m_iCount, 20);
  CMmmiNewsReqAddPush add;
  CMmmiNewsReqDelPush del;
  CMmmiNewsReqUpdatePush update;
  EXPECT_EQ(add.m_iInfoIndex, 2);
  EXPECT_EQ(del.m_iInfoIndex, 2);
  EXPECT_EQ(update.m_iInfoIndex, 2);
}

TEST(MmiNews, AnswersKeepTheContentWhole)
{
  // The line breaks, the equals signs and the non-ASCII text must all survive, including the final
  // newline.
  const CString content(L"InfoIndex=5\nTitle=标题\n");
  CMmiNewsRespNewsContent answer(content);
  EXPECT_EQ(answer.m_StrContent, content);
}

TEST(MmiNews, SixteenDistinctFieldNames)
{
  // The set compares text rather than pointers, so two constants with the same spelling would
  // collapse and bring the size below 16.
  std::set<std::wstring> names;
  for (const wchar_t* name : news_field::kAll) names.insert(name);
  EXPECT_EQ(names.size(), 16u);
  EXPECT_TRUE(names.count(L"ConLen"));
  EXPECT_TRUE(names.count(L"ChildDataType"));
}

}  // namespace
