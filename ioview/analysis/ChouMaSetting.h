#pragma once
// The chip distribution's settings, one set for the whole program: algorithm, decay factor, default
// turnover, level count and the far and near period lists. Read lazily from the user's "chouMaParam.xml"
// (XMLDATA envelope, kind "ChouMaFenBu") at the first GetChouMaSetting and written back whole on every change.
//
//   <param tradeRateRatio="%f" chengBenFenBuSuanFa="%d" divide="%d" defaultTradeRate="%f">
//     <cycleArray id="0"> <cycle cycle="0"/> <cycle cycle="5"/> ... </cycleArray>   far periods
//     <cycleArray id="1"> ... </cycleArray>                                          near periods
//   </param>
//
// UI thread only.

#include <vector>

#include "ioview/analysis/ChouMaCalc.h"
#include "platform/core/String.h"

struct T_ChouMaSetting
{
  float m_fTradeRateRatio = 1.0f;
  int32_t m_iAlgorithm = 0;
  float m_fDefaultTradeRate = 0.003f;
  int32_t m_iDivide = 600;
  std::vector<int32_t> m_aFarCycles{0, 5, 10, 20, 30, 60, 100};
  std::vector<int32_t> m_aNearCycles{0, 5, 10, 20, 30, 60, 100};

  T_ChouMaCalcParam ToCalcParam() const;
  bool operator==(const T_ChouMaSetting&) const = default;
};

// The current settings (loaded on the first call, whatever the load reports).
void GetChouMaSetting(T_ChouMaSetting& out);
// Takes the settings, tells every chip view of the document's hub and saves them. A failed save keeps the
// old file and says so in the main frame's status line; false then.
bool SetChouMaSetting(const T_ChouMaSetting& setting);

// File operations on an explicit path (the ones above use the path table's "chouMaParam.xml").
// Load: 1 when read; 0 when the file is missing, unreadable or has no root or no "param" (record unchanged).
int LoadChouMaSetting(T_ChouMaSetting& setting, const CString& StrPath);
int LoadChouMaSetting(T_ChouMaSetting& setting);
// Save: the whole file replaced through a temporary file; false (old file kept) when it cannot be written.
bool SaveChouMaSetting(const T_ChouMaSetting& setting, const CString& StrPath);
bool SaveChouMaSetting(const T_ChouMaSetting& setting);

// For tests: forget the loaded settings, so the next GetChouMaSetting reads the file again.
void ResetChouMaSettingForTest();

// Inserts a period into a list kept ascending without duplicates.
void InsertChouMaCycle(std::vector<int32_t>& list, int32_t cycle);

// A translated format text whose conversions (the letters after each '%', "%%" excepted) are those of the
// default; otherwise the default. Used for the two-stage formats of the language table.
CString GetCheckedFormatText(const CString& StrKey, const CString& StrDefault);
bool SameFormatConversions(const CString& a, const CString& b);

// Runs the chip settings dialog ("筹码分布设置", ui/DlgChouMaSetting.cpp) modally over the main window; on OK its
// record goes to SetChouMaSetting and the answer is 1, else 0.
int ShowChouMaSettingDialog();
