// The stock-list side of the user-data centre: the record codec, the upload of a group and the download into
// a group.
#include <cstring>

#include "common/Base64.h"
#include "common/DebugLog.h"
#include "common/Language.h"
#include "common/PinyinInitials.h"
#include "features/userdata/UploadUserDataCenter.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "libs/quotehub/AbsDataManager.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "model/MmiCommUserData.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"

namespace {

const int kStockListType = 1;

// GBK bytes of a text, cut to the field and zero-padded by the caller's zeroed buffer.
void PutGbkField(uint8_t* out, size_t size, const CString& text)
{
  const std::string bytes = platform::WideToGbk(std::wstring_view(text.GetString(), (size_t)text.GetLength()));
  std::memcpy(out, bytes.data(), std::min(size, bytes.size()));
}

// UTF-16LE units of the name, at most units of them; a surrogate pair that does not fit whole is left out.
void PutUtf16Field(uint8_t* out, size_t units, const CString& text)
{
  const std::string bytes = platform::WideToUtf16Le(std::wstring_view(text.GetString(), (size_t)text.GetLength()));
  size_t n = std::min(units, bytes.size() / 2);
  if (n > 0 && n < bytes.size() / 2) {
    const unsigned last = (unsigned)(uint8_t)bytes[2 * (n - 1)] | ((unsigned)(uint8_t)bytes[2 * (n - 1) + 1] << 8);
    if (last >= 0xD800 && last <= 0xDBFF) --n;  // the high half of a pair whose low half is cut off
  }
  std::memcpy(out, bytes.data(), 2 * n);
}

}  // namespace

bool WriteUserStockRecord(const CMerch* merch, uint8_t* out)
{
  if (!merch || !out) return false;
  // A market id that does not fit the record's 16 bits would name another market on the server (a wrong member
  // of the watch list): such a member is left out.
  if (merch->m_iMarketId < 0 || merch->m_iMarketId > 0xFFFF) return false;
  out[0] = (uint8_t)((merch->m_iMarketId >> 8) & 0xFF);
  out[1] = (uint8_t)(merch->m_iMarketId & 0xFF);
  PutGbkField(out + 2, 16, merch->m_StrCode);
  PutUtf16Field(out + 18, 10, merch->m_StrName);
  PutGbkField(out + 38, 16, merch->m_StrText1);
  out[54] = (uint8_t)(merch->m_iSaveDec & 0xFF);
  return true;
}

T_UserStockRecord ReadUserStockRecord(const uint8_t* in)
{
  T_UserStockRecord record;
  record.m_iMarketId = ((int)in[0] << 8) | (int)in[1];
  size_t n = 0;
  while (n < 16 && in[2 + n] != 0) ++n;
  const std::wstring code = platform::GbkToWide(std::string_view(reinterpret_cast<const char*>(in + 2), n));
  record.m_StrCode = CString(code.c_str());
  return record;
}

std::string EncodeUserStockList(const CArray<CMerch*>& merchs)
{
  std::vector<uint8_t> bytes;
  bytes.reserve((size_t)merchs.GetSize() * T_UserStockRecord::KSize);
  for (INT_PTR i = 0; i < merchs.GetSize(); ++i) {
    uint8_t record[T_UserStockRecord::KSize] = {};
    if (!WriteUserStockRecord(merchs[i], record)) continue;
    bytes.insert(bytes.end(), record, record + sizeof(record));
  }
  std::string payload;
  if (!bytes.empty()) {
    int capacity = (int)(bytes.size() + 2) / 3 * 4 + 1;
    payload.resize((size_t)capacity);
    if (Base64Encode(payload.data(), capacity, bytes.data(), (int)bytes.size()) < 0) return std::string(1, '\0');
    payload.resize((size_t)capacity);
  }
  payload.push_back('\0');
  return payload;
}

CBlockManager* CUploadUserDataCenter::Store() const
{
  return m_pStore ? m_pStore : CUserBlockManager::Instance();
}

const CMerchManager* CUploadUserDataCenter::Model() const
{
  if (m_pModel) return m_pModel;
  return m_pHub ? &m_pHub->m_MerchManager : nullptr;
}

int CUploadUserDataCenter::UploadBlock(const CString& StrBlockName)
{
  CBlockManager* store = Store();
  if (!store) return 0;
  const T_Block* block = StrBlockName.IsEmpty() ? store->GetServerBlockName() : store->FindBlockByName(StrBlockName);
  if (!block) return 0;
  const std::string payload = EncodeUserStockList(block->m_aMerchs);
  CMmiReqUploadData request;
  request.m_uiDataType = kStockListType;
  request.m_uiDataLen = (uint32_t)payload.size();
  request.m_pData.Assign(reinterpret_cast<const uint8_t*>(payload.data()), payload.size());
  // The stock list goes to the market-data manager itself, so that its one request node names the answer.
  m_lPendingUpload = -1;
  if (!m_pDataManager) return 0;
  CArray<CMmiReqNode*> nodes;
  const int made = m_pDataManager->RequestData(&request, nodes, CAbsDataManager::ERMRoute, -1);
  if (made < 0 || nodes.GetSize() != 1 || !nodes[0]) return 0;
  m_lPendingUpload = nodes[0]->m_lSerial;
  return 1;
}

int CUploadUserDataCenter::DownloadToBlock(const CString& StrBlockName)
{
  if (!m_pHub) return 0;
  m_StrTargetBlock = StrBlockName;
  m_bDownloadPending = true;
  return RequestUserData(kStockListType);
}

int CUploadUserDataCenter::OnStockListText(const char* text, int length)
{
  if (!text || length < 0) return 1;
  // Up to the first zero byte; blanks and line breaks anywhere are dropped before decoding.
  std::string clean;
  for (int i = 0; (length == 0 || i < length) && text[i] != '\0'; ++i)
    if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n') clean.push_back(text[i]);
  std::vector<uint8_t> bytes(clean.size() + 4);
  const int count = clean.empty() ? 0 : Base64Decode(bytes.data(), clean.c_str(), (int)clean.size());
  MergeServerStockList(bytes.data(), count);
  return 1;
}

int CUploadUserDataCenter::MergeServerStockList(const uint8_t* bytes, int count)
{
  const CMerchManager* model = Model();
  CBlockManager* store = Store();
  if (!bytes || count < 1 || !model || !store) return 0;
  // Less than one whole record is a damaged answer, not an empty list (an empty list comes as no bytes at all):
  // the user's block is not wiped for it. A short tail after whole records is left out.
  if (count < T_UserStockRecord::KSize) {
    CDebugLog::Instance()->Write(L"下载组合: %d 字节不足一条记录, 组合不变", count);
    return 0;
  }
  CArray<CMerch*> merchs;
  for (int at = 0; at + T_UserStockRecord::KSize <= count; at += T_UserStockRecord::KSize) {
    const T_UserStockRecord record = ReadUserStockRecord(bytes + at);
    CMerch* merch = nullptr;
    if (model->FindMerch(record.m_StrCode, record.m_iMarketId, merch) && merch) merchs.Add(merch);
  }
  T_Block* target = m_StrTargetBlock.IsEmpty() ? nullptr : store->FindBlockByName(m_StrTargetBlock);
  if (!target) target = store->GetServerBlockName();
  if (target) {
    const CString name = target->m_StrName;
    store->ReplaceBlockMerchs(merchs, name, 0);
    return 1;
  }
  T_Block block;
  block.m_StrName = CBlockManager::GetDefaultGroupName();
  block.m_StrHotKey = GetPinyinInitials(block.m_StrName);
  block.m_iHeadType = 14;
  block.m_iServer = 1;
  if (!store->AddBlock(block) && !store->FindBlockByName(block.m_StrName)) return 1;
  int added = 0;
  for (INT_PTR i = 0; i < merchs.GetSize(); ++i) added += store->AddMerchToBlock(merchs[i], block.m_StrName, 0) ? 1 : 0;
  if (added > 0) {
    store->SaveFile();
    store->NotifyObservers(1);
  }
  return 1;
}

void CUploadUserDataCenter::OnUploadAnswer(long id, const CMmiCommBase* answer)
{
  if (!answer || answer->m_eCommType != ECTRespUploadData) return;
  if (m_lPendingUpload >= 0 && id == m_lPendingUpload) {
    m_lPendingUpload = -1;
    const CString text = CLanguage::Instance()->GetText(L"UploadUserData_380_0", L"上传组合成功.");
    const CString caption = CLanguage::Instance()->GetText(L"UploadUserData_380_0", L"消息");
    ::MessageBox(nullptr, text, caption, MB_OK);
  }
  TellUploaded(*static_cast<const CMmiRespUploadData*>(answer));
}
