// The formula side of the two upload centres.
#include <algorithm>
#include <fstream>

#include "features/userdata/UploadOrgDataCenter.h"
#include "features/userdata/UploadUserDataCenter.h"
#include "hub/ViewData.h"
#include "ioview/formula/library/FormularFile.h"
#include "ioview/formula/library/FormularLib.h"
#include "libs/passgate/ServiceDispose.h"
#include "model/MmiCommUserData.h"

namespace {

const int kFormulaDataType = 5;

template <class L>
void AddTo(std::vector<L*>& list, L* listener)
{
  if (listener && std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

template <class L>
void RemoveFrom(std::vector<L*>& list, L* listener)
{
  const auto it = std::find(list.begin(), list.end(), listener);
  if (it != list.end()) list.erase(it);
}

// The cloud file as sent: its Base64 text and one zero byte.
bool ExportPayload(CFormularLib* lib, CFormularFile& (CFormularLib::*file)(), std::string& payload)
{
  if (!lib) return false;
  std::string text;
  {
    auto lock = lib->LockShared();
    if (!(lib->*file)().ExportBase64(text) || text.empty()) return false;
  }
  payload = text;
  payload.push_back('\0');
  return true;
}

// A received cloud file: decoded and handed to the library's check before it replaces the local one (an empty or
// damaged answer would wipe the user's formulas: lost data).
template <class Write, class Reload>
void TakeDownload(CFormularLib* lib, const CMmiBytes& data, uint32_t length, Write write, Reload reload)
{
  if (!lib || !data.get() || length == 0) return;
  std::string xml;
  if (!CFormularFile::ImportBase64(reinterpret_cast<const char*>(data.get()), (int)length, xml)) return;
  if ((lib->*write)(xml.data(), (int)xml.size(), nullptr)) (lib->*reload)();
}

}  // namespace

// ---- organisation ----

CUploadOrgDataListener::~CUploadOrgDataListener() { CUploadOrgDataCenter::Instance().RemoveListener(this); }

CUploadOrgDataCenter& CUploadOrgDataCenter::Instance()
{
  static CUploadOrgDataCenter center;
  return center;
}

void CUploadOrgDataCenter::AddListener(CUploadOrgDataListener* listener) { AddTo(m_aListeners, listener); }
void CUploadOrgDataCenter::RemoveListener(CUploadOrgDataListener* listener) { RemoveFrom(m_aListeners, listener); }

CFormularLib* CUploadOrgDataCenter::Lib() const { return m_pLib ? m_pLib : CFormularLib::Existing(); }

bool CUploadOrgDataCenter::OrgId(uint32_t& id) const
{
  // Without the user record the organisation is unknown: nothing goes out under organisation 0 (an upload would
  // overwrite organisation 0's package, a request would bring it into this user's file: corrupted data).
  auth::_UserInfo info{};
  if (!m_pHub || !m_pHub->GetServiceDispose() || !m_pHub->GetUserInfo(&info)) return false;
  id = (uint32_t)info.Org;
  return true;
}

int CUploadOrgDataCenter::Init(CViewData* hub)
{
  m_pHub = nullptr;  // a hub that went is never used again
  if (!hub) return 0;
  m_pHub = hub;
  if (CFormularLib* lib = Lib(); lib && lib->IsOrgCloudFileMissing()) RequestOrgData(kFormulaDataType);
  return 1;
}

int CUploadOrgDataCenter::UploadOrgFormulas()
{
  uint32_t orgId = 0;
  if (!m_pHub || !OrgId(orgId)) return 0;
  std::string payload;
  CFormularLib* lib = Lib();
  if (!ExportPayload(lib, &CFormularLib::GetOrgCloudFile, payload)) return 0;
  // The copy of what was sent, beside the file it came from.
  std::ofstream(lib->GetPaths().m_strOrgCloud + ".test", std::ios::binary | std::ios::trunc).write(payload.data(), (std::streamsize)payload.size());
  CMmiReqUploadOrgExData request;
  request.m_uiOrgId = orgId;
  request.m_uiDataType = kFormulaDataType;
  request.m_uiDataLen = (uint32_t)payload.size();
  request.m_pData.Assign(reinterpret_cast<const uint8_t*>(payload.data()), payload.size());
  m_pHub->RequestViewData(&request, -1);
  return 1;
}

int CUploadOrgDataCenter::RequestOrgData(int type)
{
  uint32_t orgId = 0;
  if (!m_pHub || !OrgId(orgId)) return 0;
  CMmiReqOrgExData request;
  request.m_uiOrgId = orgId;
  request.m_uiDataType = (uint32_t)type;
  m_pHub->RequestViewData(&request, -1);
  return 1;
}

bool CUploadOrgDataCenter::OnAnswer(const CMmiCommBase* answer)
{
  if (!answer) return false;
  if (answer->m_eCommType == ECTRespUploadOrgExData) {
    const auto& a = *static_cast<const CMmiRespUploadOrgExData*>(answer);
    for (CUploadOrgDataListener* l : std::vector<CUploadOrgDataListener*>(m_aListeners)) l->OnOrgDataUploaded(a);
    return true;
  }
  if (answer->m_eCommType == ECTRespOrgExData) {
    const auto& a = *static_cast<const CMmiRespOrgExData*>(answer);
    if (a.m_uiDataType == kFormulaDataType)
      TakeDownload(Lib(), a.m_pData, a.m_uiDataLen, &CFormularLib::WriteOrgCloudFile, &CFormularLib::ReloadOrgCloud);
    for (CUploadOrgDataListener* l : std::vector<CUploadOrgDataListener*>(m_aListeners)) l->OnOrgDataReceived(a);
    return true;
  }
  return false;
}

// ---- user ----

CUploadUserDataListener::~CUploadUserDataListener() { CUploadUserDataCenter::Instance().RemoveListener(this); }

CUploadUserDataCenter& CUploadUserDataCenter::Instance()
{
  static CUploadUserDataCenter center;
  return center;
}

void CUploadUserDataCenter::AddListener(CUploadUserDataListener* listener) { AddTo(m_aListeners, listener); }
void CUploadUserDataCenter::RemoveListener(CUploadUserDataListener* listener) { RemoveFrom(m_aListeners, listener); }

CFormularLib* CUploadUserDataCenter::Lib() const { return m_pLib ? m_pLib : CFormularLib::Existing(); }

int CUploadUserDataCenter::Init(CViewData* hub)
{
  m_pHub = nullptr;
  // Without the service directory of a login there is no user whose data could travel.
  if (!hub || !hub->GetServiceDispose()) return 0;
  m_pHub = hub;
  if (CFormularLib* lib = Lib(); lib && lib->IsUserCloudFileMissing()) RequestUserData(kFormulaDataType);
  return 1;
}

int CUploadUserDataCenter::UploadUserFormulas()
{
  if (!m_pHub) return 0;
  std::string payload;
  if (!ExportPayload(Lib(), &CFormularLib::GetUserCloudFile, payload)) return 0;
  CMmiReqUploadData request;
  request.m_uiDataType = kFormulaDataType;
  request.m_uiDataLen = (uint32_t)payload.size();
  request.m_pData.Assign(reinterpret_cast<const uint8_t*>(payload.data()), payload.size());
  m_pHub->RequestViewData(&request, -1);
  return 1;
}

int CUploadUserDataCenter::RequestUserData(int type)
{
  if (!m_pHub) return 0;
  CMmiReqUserData request;
  request.m_uiDataType = (uint32_t)type;
  m_pHub->RequestViewData(&request, -1);
  return 1;
}

bool CUploadUserDataCenter::OnAnswer(const CMmiCommBase* answer, long serial)
{
  if (!answer) return false;
  if (answer->m_eCommType == ECTRespUploadData) {
    OnUploadAnswer(serial, answer);
    return true;
  }
  if (answer->m_eCommType == ECTRespUserData) {
    OnUserData(answer);
    return true;
  }
  return false;
}

void CUploadUserDataCenter::TellUploaded(const CMmiRespUploadData& answer)
{
  for (CUploadUserDataListener* l : std::vector<CUploadUserDataListener*>(m_aListeners)) l->OnUserDataUploaded(answer);
}

void CUploadUserDataCenter::OnUserData(const CMmiCommBase* answer)
{
  if (!answer || answer->m_eCommType != ECTRespUserData) return;
  const auto& a = *static_cast<const CMmiRespUserData*>(answer);
  if (a.m_uiDataType == kFormulaDataType)
    TakeDownload(Lib(), a.m_pData, a.m_uiDataLen, &CFormularLib::WriteUserCloudFile, &CFormularLib::ReloadUserCloud);
  // A stock list replaces a group's members only when this centre asked for it: one nobody asked for would
  // overwrite the user's group (lost data).
  if (a.m_uiDataType == 1 && m_bDownloadPending) {
    m_bDownloadPending = false;
    if (a.m_pData.get()) OnStockListText(reinterpret_cast<const char*>(a.m_pData.get()), (int)a.m_uiDataLen);
  }
  for (CUploadUserDataListener* l : std::vector<CUploadUserDataListener*>(m_aListeners)) l->OnUserDataReceived(a);
}
