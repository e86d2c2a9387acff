/*
 * Holds the one chip distribution setting that the process shares, together with its XML file.
 * GetChouMaSetting reads the file on its first call and hands out copies afterwards;
 * SetChouMaSetting replaces the shared setting, tells the chip views and then saves. The loader
 * checks each value by itself, so one bad entry does not discard the others. The last functions
 * compare the printf conversions of a translated text with those of its default before the text is
 * used as a format.
 */
#include "ioview/analysis/ChouMaSetting.h"

#include <tinyxml.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <locale.h>

#include "common/Language.h"
#include "common/PathTable.h"
#include "common/XmlEnvelope.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/analysis/IoViewChouMa.h"
#include "platform/core/CodePage.h"
#include "platform/core/ReplaceFile.h"
#include "platform/gui/FrameWnd.h"

namespace {

T_ChouMaSetting& CurrentChouMaSetting()
{
  // A function-local static is built on first use, so it does not depend on the order in which
  // other globals are initialised.
  static T_ChouMaSetting s_setting;
  return s_setting;
}
bool s_bChouMaLoaded = false;

CString ChouMaPath() { return CString(platform::Utf8ToWide(GetChouMaParamXmlPath()).c_str()); }

// Text-to-number in the C locale whatever the process's locale says.
double ChouMaAtof(const char* text)
{
  // Created once and kept for the life of the process. Under a locale with a decimal comma, plain
  // strtod would stop at the point and read "0.5" as 0.
  static locale_t c = newlocale(LC_NUMERIC_MASK, "C", (locale_t)0);
  return strtod_l(text, nullptr, c);
}

const char* const KChouMaRoot = "ChouMaFenBu";

// "%f" in the C locale (the layer's Format ignores the process's decimal comma).
std::string ChouMaFloatText(float f) { return platform::WideToUtf8(CString::Formatted(L"%f", f).GetString()); }

}  // namespace

T_ChouMaCalcParam T_ChouMaSetting::ToCalcParam() const
{
  // The cycle lists are not part of the result, because CalcChouMa takes its periods as a separate
  // argument.
  T_ChouMaCalcParam p;
  p.m_iAlgorithm = m_iAlgorithm;
  p.m_fTradeRateRatio = m_fTradeRateRatio;
  p.m_fDefaultTradeRate = m_fDefaultTradeRate;
  p.m_iDivide = m_iDivide;
  return p;
}

void InsertChouMaCycle(std::vector<int32_t>& list, int32_t cycle)
{
  // Expects an ascending list and keeps it ascending without duplicates: 5 put into 0, 3, 10 goes
  // before the 10, and a second 5 changes nothing.
  for (auto it = list.begin(); it != list.end(); ++it)
  {
    if (*it == cycle) return;
    if (*it > cycle)
    {
      list.insert(it, cycle);
      return;
    }
  }
  list.push_back(cycle);
}

int LoadChouMaSetting(T_ChouMaSetting& setting, const CString& StrPath)
{
  TiXmlDocument doc;
  // Up to the param element a failure returns 0 with the setting untouched. After that, a missing
  // attribute keeps the caller's value, while one out of range is replaced by a fixed default.
  if (!LoadXmlFileW(doc, StrPath.GetString())) return 0;
  TiXmlElement* root = doc.RootElement();
  if (!root) return 0;
  TiXmlElement* param = root->FirstChildElement("param");
  if (!param) return 0;

  if (const char* a = param->Attribute("tradeRateRatio"))
  {
    const float f = (float)ChouMaAtof(a);
    // Not clamped: 0.05 becomes 1, not 0.1. A value that is not a number fails both comparisons
    // and also becomes 1.
    setting.m_fTradeRateRatio = f >= 0.1f && f <= 10.0f ? f : 1.0f;
  }
  if (const char* a = param->Attribute("chengBenFenBuSuanFa"))
  {
    const int i = std::atoi(a);
    setting.m_iAlgorithm = i == 0 || i == 1 ? i : 0;
  }
  if (const char* a = param->Attribute("defaultTradeRate"))
  {
    const float f = (float)ChouMaAtof(a);
    // 0 is accepted and means no default turnover, since the calculation uses the rate only when
    // it is above 0.
    setting.m_fDefaultTradeRate = f >= 0.0f && f <= 0.999f ? f : 0.001f;
  }
  if (const char* a = param->Attribute("divide"))
  {
    const int i = std::atoi(a);
    setting.m_iDivide = i >= 400 && i <= 800 ? i : 600;
  }
  for (TiXmlElement* array = param->FirstChildElement("cycleArray"); array;
       array = array->NextSiblingElement("cycleArray"))
  {
    const char* id = array->Attribute("id");
    if (!id) continue;
    const int iId = std::atoi(id);
    if (iId != 0 && iId != 1) continue;
    std::vector<int32_t>& list = iId == 0 ? setting.m_aFarCycles : setting.m_aNearCycles;
    // The file's cycles replace the list instead of joining it, and the leading 0, the whole
    // distribution, is put in here. Stored cycles 20, 5, 20, -3 give 0, 5, 20.
    list.assign(1, 0);
    for (TiXmlElement* cycle = array->FirstChildElement("cycle"); cycle; cycle = cycle->NextSiblingElement("cycle"))
    {
      const char* value = cycle->Attribute("cycle");
      if (!value) continue;
      const int n = std::atoi(value);
      if (n > 0) InsertChouMaCycle(list, n);
    }
  }
  return 1;
}

int LoadChouMaSetting(T_ChouMaSetting& setting) { return LoadChouMaSetting(setting, ChouMaPath()); }

bool SaveChouMaSetting(const T_ChouMaSetting& setting, const CString& StrPath)
{
  TiXmlDocument doc;
  TiXmlElement* root = CreateXmlRoot(doc, KChouMaRoot);
  if (!root) return false;
  // No delete is needed for these elements: LinkEndChild passes each one to its parent, which
  // frees it with the document.
  auto* param = new TiXmlElement("param");
  char buf[64];
  param->SetAttribute("tradeRateRatio", ChouMaFloatText(setting.m_fTradeRateRatio).c_str());
  std::snprintf(buf, sizeof buf, "%d", setting.m_iAlgorithm);
  param->SetAttribute("chengBenFenBuSuanFa", buf);
  std::snprintf(buf, sizeof buf, "%d", setting.m_iDivide);
  param->SetAttribute("divide", buf);
  param->SetAttribute("defaultTradeRate", ChouMaFloatText(setting.m_fDefaultTradeRate).c_str());
  // The position is the id written, and it must match the loader's reading: 0 far, 1 near.
  const std::vector<int32_t>* lists[2] = {&setting.m_aFarCycles, &setting.m_aNearCycles};
  for (int id = 0; id < 2; ++id)
  {
    auto* array = new TiXmlElement("cycleArray");
    array->SetAttribute("id", id);
    for (int32_t n : *lists[id])
    {
      auto* cycle = new TiXmlElement("cycle");
      cycle->SetAttribute("cycle", n);
      array->LinkEndChild(cycle);
    }
    param->LinkEndChild(array);
  }
  root->LinkEndChild(param);

  TiXmlPrinter printer;
  printer.SetIndent("    ");
  doc.Accept(&printer);
  return platform::ReplaceFileContents(std::filesystem::path(platform::WideToUtf8(StrPath.GetString())),
                                       std::string(printer.CStr(), printer.Size()));
}

bool SaveChouMaSetting(const T_ChouMaSetting& setting) { return SaveChouMaSetting(setting, ChouMaPath()); }

void GetChouMaSetting(T_ChouMaSetting& out)
{
  if (!s_bChouMaLoaded)
  {
    // The result is not needed: after a failed load the defaults stand, and the flag keeps later
    // calls from trying the file again.
    LoadChouMaSetting(CurrentChouMaSetting());
    s_bChouMaLoaded = true;
  }
  out = CurrentChouMaSetting();
}

bool SetChouMaSetting(const T_ChouMaSetting& setting)
{
  // Marked as loaded so that a later GetChouMaSetting does not read the file over the new values.
  // The assignment comes before the views are told, so a view that asks for the setting gets the
  // new one.
  s_bChouMaLoaded = true;
  CurrentChouMaSetting() = setting;
  if (CViewData* hub = CIoViewBase::GetDocumentViewData())
  {
    const auto& views = hub->GetIoViews();
    for (INT_PTR i = 0; i < views.GetSize(); ++i)
      if (auto* chip = dynamic_cast<CIoViewChouMa*>(views[i])) chip->OnChouMaSettingChanged();
  }
  // A failed save does not undo the change: the setting stays in force for this run, and the user
  // sees a message in the frame.
  if (SaveChouMaSetting(CurrentChouMaSetting())) return true;
  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
    if (auto* wnd = dynamic_cast<CFrameWnd*>(frame->GetMainFrameWnd()))
      wnd->SetMessageText(CLanguage::Instance()->GetText(L"IoViewChouMa_SaveFailed",
                                                         L"筹码分布设置未能保存: \"chouMaParam.xml\" 无法写入.")
                              .GetString());
  return false;
}

void ResetChouMaSettingForTest()
{
  CurrentChouMaSetting() = T_ChouMaSetting();
  // Makes the next GetChouMaSetting read the file again.
  s_bChouMaLoaded = false;
}

namespace {

// The conversion letters of a printf format, in order ("%%" is no conversion).
std::wstring FormatConversionLetters(const CString& text)
{
  // Flags, width, precision and length modifiers are skipped, so "%-5.2f of %d%%" gives "fd".
  std::wstring letters;
  const std::wstring s = text.GetString();
  for (size_t i = 0; i < s.size(); ++i)
  {
    if (s[i] != L'%') continue;
    ++i;
    if (i < s.size() && s[i] == L'%') continue;
    while (i < s.size() && std::wcschr(L"-+ #0123456789.*lhLqjzt", s[i])) ++i;
    // A format that ends inside a conversion yields '?', so it does not match a text without that
    // stray percent sign.
    letters += i < s.size() ? s[i] : L'?';
  }
  return letters;
}

}  // namespace

bool SameFormatConversions(const CString& a, const CString& b)
{
  return FormatConversionLetters(a) == FormatConversionLetters(b);
}

CString GetCheckedFormatText(const CString& StrKey, const CString& StrDefault)
{
  const CString text = CLanguage::Instance()->GetText(StrKey, StrDefault);
  // A printf-style call takes the argument types from the format, so a translation with "%s" where
  // the default has "%d" would misread the argument; the default is returned instead. Order counts
  // too, as "%s %d" and "%d %s" differ.
  return SameFormatConversions(text, StrDefault) ? text : StrDefault;
}

