#pragma once
// The news messages: F10 company information, information-mine lists of a merchandise, code index pages,
// news title lists, article contents, push registrations for new titles, and the heartbeat and error
// traffic of a news connection. The data hub and the news views build the requests; feedhub packs them
// under the keys named at each member (news_field in MmiNewsBase.h) and decodes the answers, which keep
// the server's text whole for the hub and the news views to parse.
//
// Threads and ownership: as the base (MmiNewsBase.h).

#include "model/MmiNewsBase.h"

// ---- Requests (odd ids) ----

// 1: built only by the news link manager.
class CMmiNewsReqHeart : public CMmiNewsBase
{
public:
  CMmiNewsReqHeart() : CMmiNewsBase(ENTReqHeart) {}
  CString GetSummary() const override;
};

// 5: packed as a packet without fields; answered by 6.
class CMmiNewsReqInfoList : public CMmiNewsBase
{
public:
  CMmiNewsReqInfoList() : CMmiNewsBase(ENTReqInfoList) {}
  CString GetSummary() const override;
};

// 7: F10 company information of one merchandise.
class CMmiNewsReqF10 : public CMmiNewsBase
{
public:
  CMmiNewsReqF10() : CMmiNewsBase(ENTReqF10) {}
  CString GetSummary() const override;

  int m_iMarketId = 0;   // "Market"
  CString m_StrCode;     // "Code"
  int m_iInfoIndex = 0;  // "InfoIndex"
  int m_iBeginPos = 0;   // "BeginPos"
  int m_iCount = 0;      // "Count"
};

// 9: information-mine list of one merchandise.
class CMmiNewsReqLandMine : public CMmiNewsBase
{
public:
  CMmiNewsReqLandMine() : CMmiNewsBase(ENTReqLandMine) {}
  CString GetSummary() const override { return CString(); }

  int m_iMarketId = 0;   // "Market"
  CString m_StrCode;     // "Code"
  int m_iInfoIndex = 0;  // "InfoIndex"
  int m_iCount = 0;      // "Count"
  int m_iTimeType = 0;   // "TimeType"
  CString m_StrTime0;    // "Time0"
  CString m_StrTime1;    // "Time1"
};

// 11: a code index page.
class CMmiNewsReqCodeIndex : public CMmiNewsBase
{
public:
  CMmiNewsReqCodeIndex() : CMmiNewsBase(ENTReqCodeIndex) {}
  CString GetSummary() const override { return CString(); }

  CString m_StrCode;  // "Code"
};

// 13: a page of news titles.
class CMmiNewsReqTitleList : public CMmiNewsBase
{
public:
  CMmiNewsReqTitleList() : CMmiNewsBase(ENTReqTitleList) {}
  CString GetSummary() const override;

  int m_iBeginPos = 0;  // "BeginPos"
  int m_iCount = 20;    // "Count"
};

// 15: the content of one article.
class CMmiNewsReqNewsContent : public CMmiNewsBase
{
public:
  CMmiNewsReqNewsContent() : CMmiNewsBase(ENTReqNewsContent) {}
  CString GetSummary() const override;

  int m_iInfoIndex = 0;  // "InfoIndex": the article wanted
};

// The three push registrations for new titles (17 add, 18 remove, 19 update) share their member and
// summary.
class CMmiNewsPushRegistration : public CMmiNewsBase
{
public:
  CString GetSummary() const override;

  int m_iInfoIndex = 2;  // "InfoIndex"

protected:
  explicit CMmiNewsPushRegistration(int newsType) : CMmiNewsBase(newsType) {}
};

class CMmmiNewsReqAddPush : public CMmiNewsPushRegistration
{
public:
  CMmmiNewsReqAddPush() : CMmiNewsPushRegistration(ENTReqAddPush) {}
};

class CMmmiNewsReqDelPush : public CMmiNewsPushRegistration
{
public:
  CMmmiNewsReqDelPush() : CMmiNewsPushRegistration(ENTReqDelPush) {}
};

class CMmmiNewsReqUpdatePush : public CMmiNewsPushRegistration
{
public:
  CMmmiNewsReqUpdatePush() : CMmiNewsPushRegistration(ENTReqUpdatePush) {}
};

// ---- Answers and pushes (even ids, 21), built by feedhub's decoder ----

// 2: heartbeat answer; the hub ignores it.
class CMmiNewsRespHeart : public CMmiNewsBase
{
public:
  CMmiNewsRespHeart() : CMmiNewsBase(ENTRespHeart) {}
  CString GetSummary() const override;
};

// An answer that carries the decoded body: the key/value fields as the server sent them.
class CMmiNewsTextAnswer : public CMmiNewsBase
{
public:
  CString m_StrContent;

protected:
  CMmiNewsTextAnswer(int newsType, const CString& content) : CMmiNewsBase(newsType), m_StrContent(content) {}
};

// 2 as well: an error notice; only the class tells it from the heartbeat answer. The hub ignores it.
class CMmiNewsRespError : public CMmiNewsTextAnswer
{
public:
  explicit CMmiNewsRespError(const CString& message = CString()) : CMmiNewsTextAnswer(ENTRespHeart, message) {}
  CString GetSummary() const override;
};

class CMmiNewsRespInfoList : public CMmiNewsTextAnswer
{
public:
  explicit CMmiNewsRespInfoList(const CString& content = CString()) : CMmiNewsTextAnswer(ENTRespInfoList, content) {}
  CString GetSummary() const override;
};

class CMmiNewsRespF10 : public CMmiNewsTextAnswer
{
public:
  explicit CMmiNewsRespF10(const CString& content = CString()) : CMmiNewsTextAnswer(ENTRespF10, content) {}
  CString GetSummary() const override;
};

class CMmiNewsRespLandMine : public CMmiNewsTextAnswer
{
public:
  explicit CMmiNewsRespLandMine(const CString& content = CString()) : CMmiNewsTextAnswer(ENTRespLandMine, content) {}
  CString GetSummary() const override { return CString(); }
};

class CMmiNewsRespCodeIndex : public CMmiNewsTextAnswer
{
public:
  explicit CMmiNewsRespCodeIndex(const CString& content = CString()) : CMmiNewsTextAnswer(ENTRespCodeIndex, content)
  {
  }
  CString GetSummary() const override { return CString(); }
};

class CMmiNewsRespTitleList : public CMmiNewsTextAnswer
{
public:
  explicit CMmiNewsRespTitleList(const CString& content = CString()) : CMmiNewsTextAnswer(ENTRespTitleList, content)
  {
  }
  CString GetSummary() const override;
};

class CMmiNewsRespNewsContent : public CMmiNewsTextAnswer
{
public:
  explicit CMmiNewsRespNewsContent(const CString& content = CString())
    : CMmiNewsTextAnswer(ENTRespNewsContent, content)
  {
  }
  CString GetSummary() const override;
};

// 21: new titles pushed after a push registration.
class CMmiNewsPushTitle : public CMmiNewsTextAnswer
{
public:
  explicit CMmiNewsPushTitle(const CString& content = CString()) : CMmiNewsTextAnswer(ENTPushTitle, content) {}
  CString GetSummary() const override;
};
