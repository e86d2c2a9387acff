#pragma once
// Attribute values of the formula files: texts as UTF-8, numbers printed and read in the C locale whatever
// the process's locale. Stateless; any thread.

#include <string>

#include "platform/core/String.h"

class TiXmlElement;

namespace formulaxml {

std::string ToUtf8(const CString& text);
CString FromUtf8(const char* text);
// The attribute's value; null when it is missing.
const char* Attribute(const TiXmlElement* element, const char* name);
// Present and not empty.
bool HasValue(const char* value);
// As the C library's atoi / atof read it (leading blanks, sign, digits up to the first other character;
// 0 without digits), independent of the locale.
long long ReadInteger(const char* value);
float ReadFloat(const char* value);
// "%f" and "%g" in the C locale.
std::string PrintFixed(double value);
std::string PrintGeneral(double value);

}  // namespace formulaxml
