#pragma once
// CUploadUserDataCenter: the user's own data on the server. Two kinds travel (upload message 48, request 72,
// answers 49 and 73):
// - type 5, the user cloud file of the formula library: a received file is checked and written through the
//   library;
// - type 1, the stock list: the members of one user group, kept on the server as the watch list of the user's
//   mobile client. UploadBlock sends a group; DownloadToBlock asks for the list, and the answer replaces the
//   members of the group named then (else of the server group; else a new "默认组合" is made). A list is taken
//   only while this centre's download is pending: another type-1 answer only reaches the listeners.
// Every answer then goes to the listeners.
//
// The stock list is the Base64 text (standard alphabet, "=" padding, no line breaks) of 55-byte records back
// to back, followed by one zero byte that Len counts. A record (T_UserStockRecord):
//   offset size
//   0      2   market id, unsigned, most significant byte first
//   2      16  code, GBK, zero-padded (no terminator when it fills 16 bytes)
//   18     20  Chinese name, UTF-16LE, at most 10 units, zero-padded (a surrogate pair is never cut in half)
//   38     16  alternative code, GBK, zero-padded
//   54     1   the low byte of the number of price decimals
// A member whose market id does not fit 16 bits is left out of the upload rather than sent under another
// market's id. Reading takes only the market id and the code (up to its first zero byte).
//
// Runs on the UI thread; the hub hands the answers over from its answer pump with the serial of the request
// they answer.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Array.h"
#include "platform/core/String.h"

class CViewData;
class CMmiCommBase;
class CMmiRespUploadData;
class CMmiRespUserData;
class CFormularLib;
class CAbsDataManager;
class CBlockManager;
class CMerch;
class CMerchManager;

// One stock-list record as read back: the market id and the code.
struct T_UserStockRecord
{
  static constexpr int KSize = 55;
  int m_iMarketId = 0;
  CString m_StrCode;
};

// Writes the record of a merchandise into out (KSize bytes, zeroed by the caller); false (nothing written)
// for null or a market id that does not fit 16 bits.
bool WriteUserStockRecord(const CMerch* merch, uint8_t* out);
// Reads the market id and code of the record at in (KSize bytes).
T_UserStockRecord ReadUserStockRecord(const uint8_t* in);
// The payload of a stock list: Base64 of the records of the members that can be written, plus one zero byte.
std::string EncodeUserStockList(const CArray<CMerch*>& merchs);

class CUploadUserDataListener
{
public:
  // Leaves the centre's list.
  virtual ~CUploadUserDataListener();
  virtual void OnUserDataUploaded(const CMmiRespUploadData& answer) = 0;
  virtual void OnUserDataReceived(const CMmiRespUserData& answer) = 0;
};

class CUploadUserDataCenter
{
public:
  static CUploadUserDataCenter& Instance();

  void AddListener(CUploadUserDataListener* listener);
  void RemoveListener(CUploadUserDataListener* listener);

  // Keeps the hub and asks for the user cloud file when it is missing. 0 for a null hub,
  // which also forgets the hub kept before.
  int Init(CViewData* hub);
  // Sends the user cloud file; 0 without a hub or text.
  int UploadUserFormulas();
  // Sends a request for the user's data of a type (5 formulas); 0 without a hub.
  int RequestUserData(int type);
  // Answers 49 and 73; true when the answer was one of them. serial: the serial of the request answered.
  bool OnAnswer(const CMmiCommBase* answer, long serial = -1);
  // Answer 49: "上传组合成功." once for the pending stock-list upload, then the listeners.
  void OnUploadAnswer(long id, const CMmiCommBase* answer);
  // Answer 73: a formula file is written, a stock list applied while a download is pending; then the listeners.
  void OnUserData(const CMmiCommBase* answer);

  // Stock list. An empty name means the server group (else "默认组合"). 0 when the group is not found or the
  // request could not be handed over.
  int UploadBlock(const CString& StrBlockName);
  // Remembers the group and asks for the stock list; 0 without a hub.
  int DownloadToBlock(const CString& StrBlockName);
  // Decodes a stock-list payload (length 0: up to its zero byte) and applies it.
  int OnStockListText(const char* text, int length);
  // Applies decoded records. A payload that holds no whole record, or whose length is not a whole number
  // of records, leaves every group as it was (0).
  int MergeServerStockList(const uint8_t* bytes, int count);
  long GetPendingUploadId() const { return m_lPendingUpload; }
  bool IsDownloadPending() const { return m_bDownloadPending; }

  void SetFormularLib(CFormularLib* lib) { m_pLib = lib; }
  // The market-data manager stock lists are uploaded through (the document's).
  void SetDataManager(CAbsDataManager* manager) { m_pDataManager = manager; }
  // The group store (null: the user's) and the merchandise model (null: the hub's); tests give their own.
  void SetBlockStore(CBlockManager* store) { m_pStore = store; }
  void SetMerchModel(const CMerchManager* model) { m_pModel = model; }
  CViewData* GetHub() const { return m_pHub; }

private:
  CUploadUserDataCenter() = default;
  CFormularLib* Lib() const;
  CBlockManager* Store() const;
  const CMerchManager* Model() const;
  void TellUploaded(const CMmiRespUploadData& answer);

  CViewData* m_pHub = nullptr;
  CFormularLib* m_pLib = nullptr;
  CAbsDataManager* m_pDataManager = nullptr;
  CBlockManager* m_pStore = nullptr;
  const CMerchManager* m_pModel = nullptr;
  std::vector<CUploadUserDataListener*> m_aListeners;
  CString m_StrTargetBlock;
  long m_lPendingUpload = -1;
  bool m_bDownloadPending = false;
};
