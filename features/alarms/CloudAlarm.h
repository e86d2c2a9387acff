#pragma once
// The text of a cloud alarm: an instrument alarm the server watches too and reports to the user's phone.
// Sent by the alarm centre in a monitor request (2030, operation 1) when an alarm with its cloud flag is
// added. Every attribute value is escaped with TinyXML's entities, so a code or a name holding a quote or an
// ampersand cannot break the element. UI thread.

#include <ctime>
#include <string>

class CGmtTime;
class CMerch;
class CViewData;
struct T_AlarmCondition;

// Builds the whole six-line text for merch under hub's user; 1, or 0 (out empty) when the instrument, the
// hub or its user record is missing or a text does not convert.
int BuildCloudAlarmText(CViewData* hub, const CMerch* merch, const T_AlarmCondition& alarm, std::string& out);
// Appends the M element of merch (its line end included); 1, or 0 with out unchanged.
int BuildCloudAlarmItem(CViewData* hub, const CMerch* merch, const T_AlarmCondition& alarm, std::string& out);
// Appends name='value' and a blank when bit is set in flags: the value printed with "%f" in the C locale,
// trailing zeros and a bare point removed. Whether it appended.
bool FormatAttributeNumber(const char* name, unsigned bit, unsigned flags, double value, std::string& out);
// "%04d-%02d-%02d %02d:%02d:%02d" of a UTC time; empty for a time that does not break down.
void FormatUtcTime(const CGmtTime& time, std::string& out);
void FormatTm(const struct tm* time, std::string& out);
// TinyXML's entity encoding of a UTF-8 text.
void XmlEscape(const std::string& text, std::string& out);
