#pragma once
// The base of the news messages exchanged with the news servers through feedhub, and the names of the
// news record fields. The news family stands apart from the market-data messages (MmiCommBase.h): its
// requests have odd ids, its answers even ids, and it has no copy and no comparison. The classes are in
// MmiNews.h.
//
// Ownership: a request stays its sender's when passed to the news link manager; an answer is built by
// feedhub's decoder and reaches the data hub inside a node whose destructor deletes it.
// Threads: one owner thread at a time; answers are built on feedhub's threads and handed over whole.

#include "platform/core/String.h"

enum E_NewsType : int
{
  ENTReqHeart = 1,
  ENTRespHeart = 2,       // also the id of the error notice CMmiNewsRespError
  ENTReqInfoList = 5,
  ENTRespInfoList = 6,
  ENTReqF10 = 7,
  ENTRespF10 = 8,
  ENTReqLandMine = 9,
  ENTRespLandMine = 10,
  ENTReqCodeIndex = 11,
  ENTRespCodeIndex = 12,
  ENTReqTitleList = 13,
  ENTRespTitleList = 14,
  ENTReqNewsContent = 15,
  ENTRespNewsContent = 16,
  ENTReqAddPush = 17,
  ENTReqDelPush = 18,
  ENTReqUpdatePush = 19,
  ENTPushTitle = 21
};

class CMmiNewsBase
{
public:
  virtual ~CMmiNewsBase() = default;  // the type id stays as it was

  // The one-line trace text of the message.
  virtual CString GetSummary() const = 0;

  int m_eNewsType = 0;  // E_NewsType, set by each class's constructor

protected:
  explicit CMmiNewsBase(int newsType) : m_eNewsType(newsType) {}
  CMmiNewsBase(const CMmiNewsBase&) = default;
  CMmiNewsBase& operator=(const CMmiNewsBase&) = default;
};

// The keys of the key/value fields that news answers carry and news requests send, shared by every parser
// of news answers and by the news packet codec.
namespace news_field {
inline constexpr const wchar_t* kInfoIndex = L"InfoIndex";
inline constexpr const wchar_t* kParentIndex = L"ParentIndex";
inline constexpr const wchar_t* kBeginPos = L"BeginPos";
inline constexpr const wchar_t* kTotalCount = L"TotalCount";
inline constexpr const wchar_t* kMarket = L"Market";
inline constexpr const wchar_t* kCode = L"Code";
inline constexpr const wchar_t* kDataType = L"DataType";
inline constexpr const wchar_t* kInfoType = L"InfoType";
inline constexpr const wchar_t* kChildDataType = L"ChildDataType";
inline constexpr const wchar_t* kTitle = L"Title";
inline constexpr const wchar_t* kContent = L"Content";
inline constexpr const wchar_t* kUpdateTime = L"UpdateTime";
inline constexpr const wchar_t* kCRC32 = L"CRC32";
inline constexpr const wchar_t* kAuthor = L"Author";
inline constexpr const wchar_t* kCategory = L"Category";
inline constexpr const wchar_t* kConLen = L"ConLen";

inline constexpr const wchar_t* kAll[] = {kInfoIndex, kParentIndex, kBeginPos, kTotalCount, kMarket,   kCode,
                                          kDataType,  kInfoType,    kChildDataType, kTitle, kContent, kUpdateTime,
                                          kCRC32,     kAuthor,      kCategory,      kConLen};

// Further keys that only requests send.
inline constexpr const wchar_t* kCount = L"Count";
inline constexpr const wchar_t* kTimeType = L"TimeType";
inline constexpr const wchar_t* kTime0 = L"Time0";
inline constexpr const wchar_t* kTime1 = L"Time1";
}  // namespace news_field
