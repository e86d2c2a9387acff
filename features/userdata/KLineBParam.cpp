/*
 * Keeps chart axis settings per merchandise in a list and carries them to and from an XML file.
 * Writing builds the text by hand, while reading goes through TinyXML and small attribute readers
 * that leave a field at its default when its text is unusable. The manager finds entries by market
 * id and code, and both Get and Set pass copies limited to the fields CopyStored names. Instance
 * supplies the file path but reads nothing: Load has to run before the first Save, because Save
 * replaces the file with the list in memory.
 */
#include "features/userdata/KLineBParam.h"

#include <tinyxml.h>

#include <cfloat>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "common/AppAccount.h"
#include "common/DamagedFile.h"
#include "common/PathTable.h"
#include "common/UtilTool.h"
#include "common/XmlEnvelope.h"
#include "common/XmlText.h"
#include "platform/core/CodePage.h"
#include "platform/core/ReplaceFile.h"

namespace {

const char kKLineParamGroup[] = "KLine_Param_Item_Group";
const char kKLineParamItem[] = "KLine_Param_Item";
// Longest merchandise code accepted from the file, counted in wide characters after the conversion
// from UTF-8.
constexpr int kKLineParamCodeUnits = 255;

std::string KLineParamUtf8(const CString& s) { return platform::WideToUtf8(s.Str()); }

std::filesystem::path KLineParamPath(const CString& s) { return std::filesystem::path(KLineParamUtf8(s)); }

// "%.3f" without the process locale's say.
std::string KLineParamFloat(float value)
{
  // Large enough for any finite float: FLT_MAX has 39 digits before the point, so a sign, the
  // point and three decimals bring it to 44 characters.
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof(buffer), (double)value, std::chars_format::fixed, 3);
  return std::string(buffer, r.ptr);
}

std::string KLineParamTime(const CTime& time)
{
  // The text has to match the form ReadKLineParamTime accepts; otherwise the time would be dropped
  // on reading and the default kept.
  CString text;
  CUtilTool::Instance()->FormatDateTime(time, text);
  return KLineParamUtf8(text);
}

// A decimal number from the front of an attribute value (blanks first); false when none is there.
bool KLineParamNumber(const char* text, double& out)
{
  if (!text) return false;
  while (*text == ' ' || *text == '\t') ++text;
  // std::from_chars takes neither leading blanks nor a plus sign, so both are skipped by hand.
  if (*text == '+') ++text;
  const char* end = text + std::char_traits<char>::length(text);
  const auto r = std::from_chars(text, end, out, std::chars_format::general);
  // Text after the number is ignored: "12abc" gives 12. A number too large for a double reports an
  // error and counts as absent.
  return r.ec == std::errc() && r.ptr != text;
}

void ReadKLineParamInt(const TiXmlElement* e, const char* name, int& out)
{
  double v = 0.0;
  // The range test comes before the cast, since converting a double outside int's range is
  // undefined. "7.9" becomes 7; "3000000000" leaves out unchanged.
  if (KLineParamNumber(e->Attribute(name), v) && v > -2147483648.0 && v < 2147483648.0) out = (int)v;
}

void ReadKLineParamFloat(const TiXmlElement* e, const char* name, float& out)
{
  double v = 0.0;
  if (!KLineParamNumber(e->Attribute(name), v)) return;
  // The largest float is written out in full and comes back a hair above it in double.
  if (v > FLT_MAX && v < (double)FLT_MAX * 1.0000001) v = FLT_MAX;
  if (v < -FLT_MAX && v > -(double)FLT_MAX * 1.0000001) v = -FLT_MAX;
  out = (float)v;
}

// "2015-03-07 09:30:00" as that local time; a text of another form leaves out as it is.
void ReadKLineParamTime(const TiXmlElement* e, const char* name, CTime& out)
{
  const char* text = e->Attribute(name);
  if (!text) return;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  // The final %c detects trailing text. A full date and time fills six fields; one more character
  // makes it seven and a date alone gives three, so both are refused.
  if (std::sscanf(text, "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return;
  // Checks each field by itself, so a day such as 31 February gets past this test and is left to
  // the conversion below.
  if (y < 1971 || y > 3000 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 ||
      s < 0 || s > 59)
    return;
  // Parsed into a copy, so that out changes only when the conversion gives a time other than -1.
  CTime t = out;
  CUtilTool::Instance()->ParseDateTime(CString(platform::Utf8ToWide(text)), t);
  if (t.GetTime() != -1) out = t;
}

}  // namespace

// ---- CKLineBParam -------------------------------------------------------------------------------------------

CKLineBParam::CKLineBParam()
    : m_fUseDefYMaxTop(FLT_MAX),
      m_fUseDefYMinLow(FLT_MIN),
      m_UseDayStr(CTime::GetCurrentTime()),
      m_UseTimeStr(m_UseDayStr)
{
}

// The default constructor runs first, so the fields that CopyStored leaves out start from their
// defaults instead of being uninitialised.
CKLineBParam::CKLineBParam(const CKLineBParam& other) : CKLineBParam() { CopyStored(other); }

CKLineBParam& CKLineBParam::operator=(const CKLineBParam& other)
{
  if (this != &other) CopyStored(other);
  return *this;
}

// The one list of copied fields, used by both copy operations and so by the manager's Get and Set.
// A new stored field must be added here as well as to FormatKLineBParamFile and
// ParseKLineBParamFile, or it is lost on the way.
void CKLineBParam::CopyStored(const CKLineBParam& other)
{
  m_iMarketId = other.m_iMarketId;
  m_StrMerchCode = other.m_StrMerchCode;
  m_fUseDefYMaxTop = other.m_fUseDefYMaxTop;
  m_fUseDefYMinLow = other.m_fUseDefYMinLow;
  m_fUseDefXRightSpace = other.m_fUseDefXRightSpace;
  m_fUseDefYClip = other.m_fUseDefYClip;
  m_bUseMaxTop = other.m_bUseMaxTop;
  m_bUseMinLow = other.m_bUseMinLow;
  m_bUseRightSpace = other.m_bUseRightSpace;
  m_bUseYClip = other.m_bUseYClip;
  m_bUseDay = other.m_bUseDay;
  m_bUseTime = other.m_bUseTime;
  m_UseDayStr = other.m_UseDayStr;
  m_UseTimeStr = other.m_UseTimeStr;
  m_fTopValue = other.m_fTopValue;
  m_iLocateState = other.m_iLocateState;
}

// ---- the file ---------------------------------------------------------------------------------------------------

std::string FormatKLineBParamFile(const std::vector<CKLineBParam>& list)
{
  std::string out;
  out += "<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n";
  out += "<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"KLineBParam\">\n";
  out += "<KLine_Param_Item_Group>\r\n";
  for (const CKLineBParam& p : list) {
    out += "<KLine_Param_Item iMarketId=\"" + std::to_string(p.m_iMarketId) + "\"  MerchCode=\"";
    // Escaped: a code with "&" or "<" written as it stands would leave a file that no longer parses, and every
    // merchandise's settings with it (corrupted data).
    out += KLineParamUtf8(EscapeXmlText(p.m_StrMerchCode)) + "\"";
    out += " UseDefYMaxTop=\"" + KLineParamFloat(p.m_fUseDefYMaxTop) + "\"";
    out += " UseDefYMinLow=\"" + KLineParamFloat(p.m_fUseDefYMinLow) + "\"";
    out += " UseDefXRightSpace=\"" + KLineParamFloat(p.m_fUseDefXRightSpace) + "\"";
    out += " UseDefYClip=\"" + KLineParamFloat(p.m_fUseDefYClip) + "\"";
    // Any nonzero flag is written as 1, so the file holds just 0 or 1 for these switches.
    out += " UseMaxTop=\"" + std::to_string(p.m_bUseMaxTop ? 1 : 0) + "\"";
    out += " UseMinLow=\"" + std::to_string(p.m_bUseMinLow ? 1 : 0) + "\"";
    out += " UseRightSpace=\"" + std::to_string(p.m_bUseRightSpace ? 1 : 0) + "\"";
    out += " UseYClip=\"" + std::to_string(p.m_bUseYClip ? 1 : 0) + "\"";
    // XML allows blanks before the equals sign, so the attribute is still named UseDay and is
    // found under that name on reading.
    out += " UseDay =\"" + std::to_string(p.m_bUseDay ? 1 : 0) + "\"";
    out += " UseTime =\"" + std::to_string(p.m_bUseTime ? 1 : 0) + "\"";
    out += " UseDayStr =\"" + KLineParamTime(p.m_UseDayStr) + "\"";
    out += " UseTimeStr =\"" + KLineParamTime(p.m_UseTimeStr) + "\"";
    out += " />\r\n";
  }
  out += "</KLine_Param_Item_Group>\r\n";
  out += "</XMLDATA>";
  return out;
}

int ParseKLineBParamFile(const std::string& text, std::vector<CKLineBParam>& out)
{
  TiXmlDocument doc;
  // The result is judged by doc.Error() below. Both error returns come before the item loop, so
  // out is untouched by a damaged text.
  ParseXmlText(doc, text, TIXML_ENCODING_UTF8);
  // An empty text has no root; any other error is a damaged file.
  if (doc.Error()) return doc.ErrorId() == TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY ? 0 : -1;
  const TiXmlElement* root = doc.RootElement();
  if (!root) return 0;
  const TiXmlElement* group = root->FirstChildElement(kKLineParamGroup);
  if (!group) return 1;
  for (const TiXmlElement* e = group->FirstChildElement(kKLineParamItem); e;
       e = e->NextSiblingElement(kKLineParamItem)) {
    // A fresh object per element: an attribute that is missing or unreadable keeps the default
    // rather than the previous element's value.
    CKLineBParam p;
    ReadKLineParamInt(e, "iMarketId", p.m_iMarketId);
    if (const char* code = e->Attribute("MerchCode")) {
      std::wstring wide = platform::Utf8ToWide(code);
      // Cuts an overlong code to its first 255 units instead of rejecting the item.
      if ((int)wide.size() > kKLineParamCodeUnits) wide.resize(kKLineParamCodeUnits);
      p.m_StrMerchCode = CString(wide);
    }
    ReadKLineParamFloat(e, "UseDefYMaxTop", p.m_fUseDefYMaxTop);
    ReadKLineParamFloat(e, "UseDefYMinLow", p.m_fUseDefYMinLow);
    ReadKLineParamFloat(e, "UseDefXRightSpace", p.m_fUseDefXRightSpace);
    ReadKLineParamFloat(e, "UseDefYClip", p.m_fUseDefYClip);
    ReadKLineParamInt(e, "UseMaxTop", p.m_bUseMaxTop);
    ReadKLineParamInt(e, "UseMinLow", p.m_bUseMinLow);
    ReadKLineParamInt(e, "UseRightSpace", p.m_bUseRightSpace);
    ReadKLineParamInt(e, "UseYClip", p.m_bUseYClip);
    ReadKLineParamInt(e, "UseDay", p.m_bUseDay);
    ReadKLineParamInt(e, "UseTime", p.m_bUseTime);
    ReadKLineParamTime(e, "UseDayStr", p.m_UseDayStr);
    ReadKLineParamTime(e, "UseTimeStr", p.m_UseTimeStr);
    // Appends without clearing out, so a caller wanting just this file's items must pass an empty
    // vector.
    out.push_back(p);
  }
  return 1;
}

// ---- CKLineBParamMgr ----------------------------------------------------------------------------------------

CKLineBParamMgr* CKLineBParamMgr::Instance()
{
  // Until a login name is known the path stays empty, and each call tries again. Once set, the
  // path is not looked up anew.
  static CKLineBParamMgr s_manager;
  // The user's folder is known only after the login.
  if (s_manager.m_StrFile.IsEmpty() && !GetLoggedInAccountName().IsEmpty())
    s_manager.m_StrFile = CString(platform::Utf8ToWide(GetUseKLineConfigXmlPath()));
  return &s_manager;
}

int CKLineBParamMgr::Find(int iMarketId, const CString& StrCode) const
{
  // A linear search that returns the first match. Set looks here before appending, so the list
  // holds one entry per merchandise.
  for (size_t i = 0; i < m_aParams.size(); i++)
    if (m_aParams[i].m_iMarketId == iMarketId && m_aParams[i].m_StrMerchCode == StrCode) return (int)i;
  return -1;
}

int CKLineBParamMgr::Get(int iMarketId, const CString& StrCode, CKLineBParam& out) const
{
  const int i = Find(iMarketId, StrCode);
  if (i < 0) {
    // Overwrites settings that out may still hold from another merchandise. As assignment goes
    // through CopyStored, the fields it does not name, such as the overlays and the bar width,
    // keep their values.
    out = CKLineBParam();
    return 0;
  }
  out = m_aParams[i];
  return 1;
}

int CKLineBParamMgr::Set(CKLineBParam param)
{
  m_bModified = true;
  const int i = Find(param.m_iMarketId, param.m_StrMerchCode);
  if (i >= 0) {
    // Replaces in place, so the other entries keep their indexes and their order in the saved
    // file.
    m_aParams[i] = param;
    return i;
  }
  m_aParams.push_back(param);
  return (int)m_aParams.size() - 1;
}

int CKLineBParamMgr::Load()
{
  if (m_StrFile.IsEmpty()) return 0;
  const std::filesystem::path path = KLineParamPath(m_StrFile);
  // Binary mode hands the parser the bytes as they are on disk, without line-end conversion.
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Closed here so that this function no longer holds the file open when its path goes to
  // KeepDamagedFileAside.
  in.close();
  std::vector<CKLineBParam> items;
  const int parsed = ParseKLineBParamFile(text, items);
  if (parsed < 0) {
    // Saving over it would keep only what is set from now on.
    KeepDamagedFileAside(path, nullptr, m_bTellDamaged);
    return 0;
  }
  // Reached only after a successful parse, which is why the items were read into a separate
  // vector: a damaged file leaves the current list alone.
  m_aParams.clear();
  if (parsed == 0) return 0;
  // Going through Set merges repeated merchandise: entries A, B and a second A end as two, with
  // the later A in the first place.
  for (const CKLineBParam& p : items) Set(p);
  m_bLoaded = true;
  return 1;
}

int CKLineBParamMgr::Save()
{
  if (m_StrFile.IsEmpty()) return 0;
  const std::filesystem::path path = KLineParamPath(m_StrFile);
  std::error_code ec;
  // On a first save the folder may not exist yet. The error code form does not report a failure by
  // exception; a folder that is still missing shows up in the result of the write below.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  return platform::ReplaceFileContents(path, FormatKLineBParamFile(m_aParams)) ? 1 : 0;
}

void CKLineBParamMgr::Reset()
{
  // The path and the damaged-file message setting are kept, so a following Load reads the same
  // file again.
  m_aParams.clear();
  m_bLoaded = false;
  m_bModified = false;
}
