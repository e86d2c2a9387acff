#pragma once
// CUploadOrgDataCenter: keeps the organisation's formula package (the organisation cloud file of the formula
// library) in step with the server: uploads it (message 70, data type 5, with the user's organisation id),
// asks for it (message 74) and writes what arrives (75) through the library, which checks a download before
// it replaces the local file. Every answer (71, 75) then goes to the listeners. Without the user record of the
// login (no organisation id) nothing is sent.
//
// Runs on the UI thread; the hub hands the answers over from its answer pump.

#include <string>
#include <vector>

#include "platform/core/String.h"

class CViewData;
class CMmiCommBase;
class CMmiRespUploadOrgExData;
class CMmiRespOrgExData;
class CFormularLib;

class CUploadOrgDataListener
{
public:
  // Leaves the centre's list.
  virtual ~CUploadOrgDataListener();
  virtual void OnOrgDataUploaded(const CMmiRespUploadOrgExData& answer) = 0;
  virtual void OnOrgDataReceived(const CMmiRespOrgExData& answer) = 0;
};

class CUploadOrgDataCenter
{
public:
  static CUploadOrgDataCenter& Instance();

  void AddListener(CUploadOrgDataListener* listener);
  void RemoveListener(CUploadOrgDataListener* listener);

  // Keeps the hub and asks for the package when the organisation cloud file is missing. 0 for a null hub,
  // which also forgets the hub kept before.
  int Init(CViewData* hub);
  // Sends the organisation cloud file; 0 when there is no hub or user record, or the library cannot produce
  // the text.
  int UploadOrgFormulas();
  // Sends a request for the organisation's data of a type; 0 without a hub or user record.
  int RequestOrgData(int type);
  // Answers 71 and 75; true when the answer was one of them.
  bool OnAnswer(const CMmiCommBase* answer);

  // The library the formula package belongs to (null: the process's library).
  void SetFormularLib(CFormularLib* lib) { m_pLib = lib; }
  CViewData* GetHub() const { return m_pHub; }

private:
  CUploadOrgDataCenter() = default;
  CFormularLib* Lib() const;
  bool OrgId(uint32_t& id) const;

  CViewData* m_pHub = nullptr;
  CFormularLib* m_pLib = nullptr;
  std::vector<CUploadOrgDataListener*> m_aListeners;
};
