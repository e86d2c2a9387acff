/*
 * Loads the recorder's settings from an XML file, checks them and writes the file back with the
 * accepted request times reset. The root's children are taken by position: connection,
 * merchandise, periods, moving averages, so their order in the file matters and their element
 * names do not. A missing section or bad connection data ends the reading, while a bad entry
 * inside a list is skipped.
 */
#include "features/recorder/RecordConfig.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>

#include "features/recorder/RecordLog.h"
#include "platform/core/CodePage.h"
#include "platform/core/ReplaceFile.h"

namespace {

CString ConfigAttributeText(const TiXmlElement* e, const char* name)
{
  const char* value = e ? e->Attribute(name) : nullptr;
  return value ? CString(platform::Utf8ToWide(value).c_str()) : CString();
}

// A decimal number of the whole text (optional sign); false otherwise.
bool ParseConfigInteger(const CString& text, long long& out)
{
  const std::wstring s = text.GetString();
  if (s.empty()) return false;
  size_t i = (s[0] == L'-' || s[0] == L'+') ? 1 : 0;
  // A lone sign is refused, and the limit of 12 digits keeps the sum below far inside a long long.
  if (i == s.size() || s.size() - i > 12) return false;
  long long v = 0;
  for (size_t k = i; k < s.size(); ++k) {
    if (s[k] < L'0' || s[k] > L'9') return false;
    v = v * 10 + (s[k] - L'0');
  }
  out = s[0] == L'-' ? -v : v;
  return true;
}

// The day range of a month as the time text is checked: 1 to 29 in February, 1 to 31 in the others.
int ConfigLastDayOf(int month) { return month == 2 ? 29 : 31; }

}  // namespace

// out is written only on success, so after a refusal the caller's value stays as it was.
bool ParseRequestTime(const CString& text, CGmtTime serverTime, CGmtTime& out)
{
  if (text == L"0") {
    out = CGmtTime(0);
    return true;
  }
  // Only "-1" empties the table: any other text below "0" (a "+1" typed for "1") would lose its history.
  if (text == L"-1") {
    out = CGmtTime(-1);
    return true;
  }
  if (text.GetLength() != 14) return false;
  int parts[6];
  static const int widths[6] = {4, 2, 2, 2, 2, 2};
  // at runs on through all six fields: the widths 4, 2, 2, 2, 2 and 2 add up to the 14 characters
  // checked above.
  int at = 0;
  for (int p = 0; p < 6; ++p) {
    int v = 0;
    for (int k = 0; k < widths[p]; ++k, ++at) {
      const wchar_t c = text[at];
      if (c < L'0' || c > L'9') return false;
      v = v * 10 + (c - L'0');
    }
    parts[p] = v;
  }
  const int year = parts[0], month = parts[1], day = parts[2];
  if (year < 1 || year > 2999 || month < 1 || month > 12) return false;
  if (day < 1 || day > ConfigLastDayOf(month)) return false;
  if (parts[3] > 23 || parts[4] > 59 || parts[5] > 59) return false;
  // The market's clock as it is (CGmtTime holds market time).
  const CGmtTime t(year, month, day, parts[3], parts[4], parts[5]);
  // The server's own time still passes; only a later one is refused.
  if (t > serverTime) return false;
  out = t;
  return true;
}

bool ReadRecordConfig(const char* path, CGmtTime serverTime, CRecordLog& log, T_RecordConfig& out)
{
  // A reused object must not keep entries of an earlier reading, as the lists below are appended
  // to.
  out = T_RecordConfig();
  log.Write(L"开始读取配置文件");
  TiXmlDocument doc;
  if (!doc.LoadFile(path, TIXML_ENCODING_UTF8) || !doc.RootElement() || !doc.RootElement()->FirstChildElement()) {
    log.Write(L"读取配置文件失败: 文件无法读取");
    return false;
  }
  const TiXmlElement* db = doc.RootElement()->FirstChildElement();
  out.m_StrAddress = ConfigAttributeText(db, "address");
  out.m_StrDatabase = ConfigAttributeText(db, "dbname");
  out.m_StrUser = ConfigAttributeText(db, "username");
  out.m_StrPassword = ConfigAttributeText(db, "password");
  out.m_StrDriver = ConfigAttributeText(db, "driver");
  const CString port = ConfigAttributeText(db, "dbport");
  if (out.m_StrAddress.IsEmpty() || out.m_StrDatabase.IsEmpty() || out.m_StrUser.IsEmpty() ||
      out.m_StrPassword.IsEmpty()) {
    log.Write(L"读取配置文件失败: 数据库连接信息不完整");
    return false;
  }
  log.SetSecret(out.m_StrPassword);
  if (!port.IsEmpty()) {
    // Read as a C conversion reads it: its leading digits, 0 when there are none (the connection then fails
    // and says so). A port beyond 16 bits is refused: cut to 16 bits it would name another server's port and
    // the rows would be written there (corrupted data).
    const long long value = std::wcstoll(port.GetString(), nullptr, 10);
    // wcstoll gives the type's limit for a number too large to hold, so this refuses it as well.
    if (value < 0 || value > 65535) {
      log.Write(L"读取配置文件失败: 端口非法 " + port);
      return false;
    }
    out.m_usPort = (unsigned short)value;
  }

  const TiXmlElement* merchs = db->NextSiblingElement();
  if (!merchs) {
    log.Write(L"读取配置文件失败: 没有商品");
    return false;
  }
  for (const TiXmlElement* e = merchs->FirstChildElement(); e; e = e->NextSiblingElement()) {
    T_RecordConfigMerch m;
    m.m_StrCode = ConfigAttributeText(e, "code");
    long long id = 0;
    // An entry without a code or with an unreadable id is passed over without a log line.
    if (m.m_StrCode.IsEmpty() || !ParseConfigInteger(ConfigAttributeText(e, "id"), id)) continue;
    m.m_iMarketId = (int)id;
    out.m_aMerchs.push_back(m);
  }

  // Not const, because the loop sets an attribute on the child elements; doc itself is not const.
  TiXmlElement* circles = const_cast<TiXmlElement*>(merchs->NextSiblingElement());
  if (!circles) {
    log.Write(L"读取配置文件失败: 没有周期");
    return false;
  }
  for (TiXmlElement* e = circles->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const CString valueText = ConfigAttributeText(e, "value");
    const CString reqText = ConfigAttributeText(e, "reqtime");
    long long value = 0;
    if (valueText.IsEmpty() || reqText.IsEmpty()) continue;
    T_RecordPeriod period;
    E_KLineTypeBase base = EKTBCount;
    // The range test comes first, so GetRecordPeriodInfo is asked only about values from 1 to
    // 4000.
    if (!ParseConfigInteger(valueText, value) || value < 1 || value > 4000 ||
        !GetRecordPeriodInfo((int)value, period.m_iIntervalKind, base, period.m_iMultiple)) {
      log.Write(L"周期非法: " + valueText);
      continue;
    }
    if (!ParseRequestTime(reqText, serverTime, period.m_TimeRequest)) {
      log.Write(L"时间 " + reqText + L" 格式非法");
      continue;
    }
    period.m_iValue = (int)value;
    period.m_iBaseType = (int)base;
    period.m_StrTableName.Format(L"KLine%d", period.m_iValue);
    // The same period may stay twice with different request times; only an entry equal in both is
    // dropped.
    const auto same = [&](const T_RecordPeriod& p) {
      return p.m_iValue == period.m_iValue && p.m_TimeRequest == period.m_TimeRequest;
    };
    if (std::none_of(out.m_aPeriods.begin(), out.m_aPeriods.end(), same)) out.m_aPeriods.push_back(period);
    if (period.m_iValue == 1) out.m_bMinutePeriod = true;
    // Once the file is written back, the next reading finds "0" here, so a request time is not
    // applied again. Refused entries keep their text.
    e->SetAttribute("reqtime", "0");
  }
  std::sort(out.m_aPeriods.begin(), out.m_aPeriods.end());

  const TiXmlElement* ma = circles->NextSiblingElement();
  if (!ma) {
    log.Write(L"读取配置文件失败: 没有均线参数");
    return false;
  }
  int index = 0;
  // index counts unreadable entries too, so a bad second value leaves its own slot as it was and
  // the third still lands in slot 2.
  for (const TiXmlElement* e = ma->FirstChildElement(); e && index < 3; e = e->NextSiblingElement(), ++index) {
    long long value = 0;
    if (!ParseConfigInteger(ConfigAttributeText(e, "value"), value)) continue;
    // 250 becomes 200 and -5 becomes 0.
    out.m_aiMaParams[index] = (int)std::clamp<long long>(value, 0, 200);
  }

  TiXmlPrinter printer;
  doc.Accept(&printer);
  // Reached only after all four sections were found, so an early return leaves the file and its
  // request times untouched. A failed write is logged, and the settings still count as read.
  if (!platform::ReplaceFileContents(path, printer.Str(), true)) log.Write(L"配置文件无法写回");
  return true;
}
