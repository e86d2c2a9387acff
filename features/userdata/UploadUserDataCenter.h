#pragma once
// CUploadUserDataCenter: the user's own data on the server. Here its formula part: the user cloud file of
// the formula library travels as data type 5 (upload message 48, request 72, answers 49 and 73); a received
// file is checked and written through the library, then every answer goes to the listeners.
//
// Runs on the UI thread; the hub hands the answers over from its answer pump.

#include <vector>

class CViewData;
class CMmiCommBase;
class CMmiRespUploadData;
class CMmiRespUserData;
class CFormularLib;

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
  // Answers 49 and 73; true when the answer was one of them.
  bool OnAnswer(const CMmiCommBase* answer);

  void SetFormularLib(CFormularLib* lib) { m_pLib = lib; }
  CViewData* GetHub() const { return m_pHub; }

private:
  CUploadUserDataCenter() = default;
  CFormularLib* Lib() const;

  CViewData* m_pHub = nullptr;
  CFormularLib* m_pLib = nullptr;
  std::vector<CUploadUserDataListener*> m_aListeners;
};
