#pragma once
// The user's marks on merchandise: one mark per merchandise, a numbered mark ① to ⑥ or a text mark, kept in
// "marks.xml" of the logged-in user's configuration folder.
//
// The store keeps the marks by key ("%08d%s" of market id and code) and, for the merchandise the model knows,
// by merchandise. The parsed document lives as long as the store and is edited in place at each change, so
// elements the store does not read survive; every change writes the whole file at once (through a sibling file
// renamed over it). A file that exists but does not load is kept aside and reported (DamagedFile.h) and the
// store starts empty with a new document.
//
//   <?xml version="1.0" encoding="utf-8" standalone="yes" ?>
//   <XMLDATA version="1.0.0.1" app="tavrin" data="markData" readonly="0">
//       <mark merchId="00000000600000" markType="3" />
//       <mark merchId="01000000000001" markType="0" markTip="watch the gap" />
//   </XMLDATA>
//
// UI thread only, no lock. Listeners are told synchronously, in registration order, after the file was written.

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/String.h"

class CMerch;
class CMerchManager;
class TiXmlDocument;
class TiXmlElement;

struct T_MarkData
{
  enum { kText = 0, kNone = 7 };
  int m_iMarkType = kNone;  // 0 text mark, 1..6 numbered, 7 none
  CString m_StrTip;         // the text of a text mark; the circled digit of a numbered mark; empty for none

  T_MarkData() = default;
  // 1..6 take their circled digit, 0 an empty text; any other number gives no mark.
  explicit T_MarkData(int iType);
  T_MarkData(int iType, const CString& StrTip) : m_iMarkType(iType), m_StrTip(StrTip) {}
  bool operator==(const T_MarkData& other) const
  {
    return m_iMarkType == other.m_iMarkType && m_StrTip == other.m_StrTip;
  }
  bool operator!=(const T_MarkData& other) const { return !(*this == other); }
};

// "%08d%s": the market id with leading zeros to eight places, then the code.
CString FormatMarkKey(int iMarketId, const CString& StrCode);
// Reads up to eight digits of market id, then the code up to the first white space (at most 200 characters);
// 1 when both were read.
int ParseMarkKey(const CString& StrKey, int& iMarketId, CString& StrCode);

class CMerchMarkChangeListener
{
public:
  // Leaves the store's listeners.
  virtual ~CMerchMarkChangeListener();
  // After the mark of (market id, code) was set, changed or removed; oldMark is the mark before (type 7 when
  // there was none). The new mark is the store's.
  virtual void OnMerchMarkChanged(int iMarketId, const CString& StrCode, const T_MarkData& oldMark) = 0;
};

class CMerchMarkManager
{
public:
  using MerchMarkMap = std::unordered_map<CMerch*, T_MarkData>;

  CMerchMarkManager();
  ~CMerchMarkManager();
  CMerchMarkManager(const CMerchMarkManager&) = delete;
  CMerchMarkManager& operator=(const CMerchMarkManager&) = delete;

  // The program's store, made at the first call once a user is logged in, and loaded then from that user's
  // "marks.xml" (once per run). Before the login it is an empty store that is loaded at the first call after.
  static CMerchMarkManager* Instance();
  // The existing store or null.
  static CMerchMarkManager* Peek();
  // Where merchandise are looked up (the document sets it when its hub's model exists and clears it before
  // the model goes); the merchandise map is built again at its next use.
  static void AttachModel(const CMerchManager* model);

  // Reads the marks file of the path set by LoadFile (Instance: the logged-in user's). 1 when the document has
  // a root afterwards.
  int Load();
  // Sets the path and loads it (tests, a second store).
  int LoadFile(const CString& StrPath);
  // Writes the document to the path; the result of the write.
  int Save();
  const CString& GetFile() const { return m_StrFile; }
  // Show a message box for a damaged file (tests switch it off).
  void SetTellDamaged(bool bTell) { m_bTellDamaged = bTell; }
  void SetMerchModel(const CMerchManager* model);

  int GetMark(int iMarketId, const CString& StrCode, T_MarkData& out) const;
  int GetMarkByKey(int iMarketId, const CString& StrCode, T_MarkData& out) const
  {
    return GetMark(iMarketId, StrCode, out);
  }
  int GetMark(const CMerch* pMerch, T_MarkData& out) const;
  int SetMark(int iMarketId, const CString& StrCode, const T_MarkData& mark);
  int SetMark(int iMarketId, const CString& StrCode, int iType) { return SetMark(iMarketId, StrCode, T_MarkData(iType)); }
  int SetMark(CMerch* pMerch, const T_MarkData& mark);
  int SetMark(CMerch* pMerch, int iType) { return SetMark(pMerch, T_MarkData(iType)); }
  void RemoveMark(int iMarketId, const CString& StrCode);
  void RemoveMark(CMerch* pMerch);
  // The marks of the merchandise the model knows; built first when it is not valid.
  const MerchMarkMap& GetMerchMarkMap();
  // The marks by key, in no particular order.
  const std::unordered_map<std::wstring, T_MarkData>& GetKeyMarkMap() const { return m_mapByKey; }

  void AddListener(CMerchMarkChangeListener* listener);
  void RemoveListener(CMerchMarkChangeListener* listener);

private:
  int BuildMerchMap();
  int SyncMerchMap(CMerch* pMerch, const T_MarkData& mark);
  TiXmlElement* FindMarkElement(const std::string& key) const;
  void TellListeners(int iMarketId, const CString& StrCode, const T_MarkData& oldMark);
  void StartNewDocument();

  CString m_StrFile;
  std::unordered_map<std::wstring, T_MarkData> m_mapByKey;
  MerchMarkMap m_mapByMerch;
  bool m_bMerchMapValid = true;
  std::unique_ptr<TiXmlDocument> m_pDoc;
  std::vector<CMerchMarkChangeListener*> m_aListeners;
  const CMerchManager* m_pModel = nullptr;
  bool m_bTellDamaged = true;

  static std::unique_ptr<CMerchMarkManager> s_pInstance;
  static bool s_bLoaded;
  static const CMerchManager* s_pModel;
};
