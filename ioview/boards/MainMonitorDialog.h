#pragma once
// IMainMonitorDialog: what the main-force monitoring host (CIoViewMainMonitoring) asks of the dialog it puts
// into a page, and IMainMonitorHost: what the dialog asks of its host. The monitor dialog CDlgMainMontiorInfo
// (ui/alarms/DlgMainMontiorInfo.h) implements the first; the host makes it through CreateMainMonitorDialog.
//
// Runs on the UI thread.

#include <memory>

#include "platform/core/String.h"

class CIoViewBase;
class CMerch;
class CMmiCommBase;
class CViewData;
class CWnd;
class TiXmlElement;

class IMainMonitorHost
{
public:
  virtual ~IMainMonitorHost() = default;
  // Hands a request to the hub; 1.
  virtual int SendMonitorRequest(CMmiCommBase& req) = 0;
  virtual void ClearAttendMerchs() = 0;
  // The attend list emptied, then every monitored merchandise priced again.
  virtual void RefreshMonitorPrices() = 0;
  virtual CViewData* GetMonitorViewData() = 0;
  // The host's view: its fonts and colours.
  virtual CIoViewBase* GetMonitorView() = 0;
};

class IMainMonitorDialog
{
public:
  static constexpr int KTemplateId = 744;

  virtual ~IMainMonitorDialog() = default;
  virtual void SetOwnerView(IMainMonitorHost* pHost) = 0;
  // Modeless, as a child of the parent; -1: the dialog's own template.
  virtual bool Create(int iTemplateId, CWnd* pParent) = 0;
  virtual CWnd* GetWnd() = 0;
  // The settings as attribute text (each value escaped): MM_MarketId, MM_MarketName, RangeIndex, ValueIndex,
  // CondictIndex, MMValue (3 decimals), Sound, Tipwind, MMLeft; each followed by a blank.
  virtual CString ToXml() = 0;
  virtual void FromXml(const TiXmlElement* pElement) = 0;
  virtual void RequestViewData() = 0;
  virtual void ForceRequestViewData() = 0;
  // A main-force answer (plug-in 1009) or push (1027).
  virtual void OnPluginData(const CMmiCommBase* pAnswer) = 0;
  virtual void OnFontChanged() = 0;
  virtual void OnColorChanged() = 0;
  virtual bool OnUiNotify() = 0;
  // Market id 0 or less, or an empty code: every monitored merchandise.
  virtual void RequestRealtimePrices(int iMarketId, const CString& StrCode) = 0;
  virtual void OnRealtimePriceUpdate(CMerch* pMerch) = 0;
};

std::unique_ptr<IMainMonitorDialog> CreateMainMonitorDialog();
