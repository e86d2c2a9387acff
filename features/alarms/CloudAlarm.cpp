/*
 * Builds the XML request that asks the server to watch one instrument alarm. BuildCloudAlarmText
 * writes the document and the user's element around the M element that BuildCloudAlarmItem
 * appends. Each of them works in a local string and hands it over only when complete, so a failure
 * leaves no half-written XML. Names and codes are converted to UTF-8 first and then escaped, and
 * the alarm's non-zero values become flag bits that decide which limits are written.
 */
#include "features/alarms/CloudAlarm.h"

#include <tinyxml.h>

#include <cstdio>

#include "features/alarms/AlarmNotify.h"
#include "hub/ViewData.h"
#include "libs/passgate/ServiceDispose.h"
#include "model/GmtTime.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"

namespace {

// The ValidFlag bits of the four values.
constexpr unsigned kCloudUp = 1, kCloudDown = 2, kCloudRise = 64, kCloudFall = 128;

std::string CloudEscaped(const std::string& text)
{
  std::string out;
  XmlEscape(text, out);
  return out;
}

// An attribute name='value' and a blank.
void CloudAttribute(std::string& out, const char* name, const std::string& value)
{
  out += name;
  out += "='";
  out += value;
  out += "' ";
}

bool CloudUtf8(const CString& text, std::string& out) { return WStringToMultiByte(CP_UTF8, text.GetString(), out); }

// Clears the record before asking, so a failed call leaves no earlier user's data. Success also
// proves that hub is not null, which callers rely on afterwards.
bool CloudUser(CViewData* hub, auth::_UserInfo& user)
{
  user = auth::_UserInfo{};
  return hub && hub->GetUserInfo(&user) != 0;
}

}  // namespace

void XmlEscape(const std::string& text, std::string& out)
{
  TIXML_STRING encoded;
  // TIXML_STRING may be std::string or TinyXML's own class, depending on how the library is built,
  // so the text crosses as C strings and ends at its first null character.
  TiXmlBase::EncodeString(TIXML_STRING(text.c_str()), &encoded);
  out.assign(encoded.c_str());
}

bool FormatAttributeNumber(const char* name, unsigned bit, unsigned flags, double value, std::string& out)
{
  if ((flags & bit) == 0) return false;
  // CString prints numbers in the C locale.
  std::string number = platform::WideToUtf8(CString::Formatted(L"%f", value).Str());
  // Zeros are stripped only behind a decimal point; otherwise 100 would shrink to 1. So
  // 3500.000000 becomes 3500 and 2.500000 becomes 2.5.
  const size_t point = number.find('.');
  if (point != std::string::npos) {
    while (!number.empty() && number.back() == '0') number.pop_back();
    if (!number.empty() && number.back() == '.') number.pop_back();
  }
  CloudAttribute(out, name, number);
  return true;
}

void FormatTm(const struct tm* time, std::string& out)
{
  out.clear();
  if (!time) return;
  char text[64];
  // tm counts years from 1900 and months from 0, hence the two additions.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time->tm_year + 1900, time->tm_mon + 1, time->tm_mday,
                time->tm_hour, time->tm_min, time->tm_sec);
  out = text;
}

void FormatUtcTime(const CGmtTime& time, std::string& out)
{
  struct tm broken {};
  // A time of 0 or below counts as unset and gives an empty text through the null branch of
  // FormatTm.
  FormatTm(time.GetTime() > 0 ? time.GetGmtTm(&broken) : nullptr, out);
}

int BuildCloudAlarmItem(CViewData* hub, const CMerch* merch, const T_AlarmCondition& alarm, std::string& out)
{
  auth::_UserInfo user;
  if (!merch || !CloudUser(hub, user)) return 0;
  std::string code, stCode, name, marketName;
  if (!CloudUtf8(merch->m_StrCode, code) || !CloudUtf8(merch->m_StrText1, stCode) || !CloudUtf8(merch->m_StrName, name) ||
      !CloudUtf8(merch->m_pMarket ? merch->m_pMarket->m_StrName : CString(), marketName))
    return 0;
  // A value of 0 means the limit is not set. An alarm with only m_fUp and m_fChange set gives 1 +
  // 64 = 65, so only MaxP and MaxRR are written below.
  const unsigned flags = (alarm.m_fUp != 0 ? kCloudUp : 0) | (alarm.m_fDown != 0 ? kCloudDown : 0) |
                         (alarm.m_fChange != 0 ? kCloudRise : 0) | (alarm.m_fEtf != 0 ? kCloudFall : 0);
  std::string item = "<M ";
  CloudAttribute(item, "Market", std::to_string((unsigned)merch->m_iMarketId));
  CloudAttribute(item, "Code", CloudEscaped(code));
  CloudAttribute(item, "State", "1");
  CloudAttribute(item, "ValidFlag", std::to_string(flags));
  FormatAttributeNumber("MaxP", kCloudUp, flags, alarm.m_fUp, item);
  FormatAttributeNumber("MinP", kCloudDown, flags, alarm.m_fDown, item);
  FormatAttributeNumber("MaxRR", kCloudRise, flags, alarm.m_fChange, item);
  FormatAttributeNumber("MinRR", kCloudFall, flags, alarm.m_fEtf, item);
  CloudAttribute(item, "MName", CloudEscaped(marketName));
  CloudAttribute(item, "SName", CloudEscaped(name));
  CloudAttribute(item, "STCode", CloudEscaped(stCode));
  CloudAttribute(item, "Dec", std::to_string(merch->m_iSaveDec));
  std::string begin;
  FormatUtcTime(hub->GetServerTime(), begin);
  CloudAttribute(item, "BeginTime", begin);
  CloudAttribute(item, "Day", "15");
  CloudAttribute(item, "Phone", "");
  item += "/>\r\n";
  out += item;
  return 1;
}

int BuildCloudAlarmText(CViewData* hub, const CMerch* merch, const T_AlarmCondition& alarm, std::string& out)
{
  out.clear();
  out.reserve(300);
  auth::_UserInfo user;
  if (!merch || !CloudUser(hub, user)) return 0;
  std::string userName;
  if (!WStringToMultiByte(CP_UTF8, user.LoginName, userName)) return 0;
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n";
  text += "<XMLDATA version=\"1.0\" data=\"MoniterCenter\">\r\n";
  text += "<AddMonitor UserID='" + std::to_string((unsigned)user.ID) + "' UserName='" + CloudEscaped(userName) + "'>\r\n";
  // The item repeats the user check and can also fail on text conversion; out is still empty at
  // this point.
  if (!BuildCloudAlarmItem(hub, merch, alarm, text)) return 0;
  text += "</AddMonitor>\r\n";
  text += "</XMLDATA>";
  out = std::move(text);
  return 1;
}
