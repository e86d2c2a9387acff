#pragma once
// The view element of the report-style information views ("IoView" with the view's type, its merchandise key,
// its own attributes and the colours and fonts that differ from the face store), written through TinyXML so
// that every value, a merchandise code from the server among them, is escaped as XML wants. UI thread.

#include <utility>
#include <vector>

#include "platform/core/String.h"

class TiXmlElement;

using T_InfoXmlAttrs = std::vector<std::pair<const char*, CString>>;

// One "IoView" element with the attributes in the given order, followed by those of StrFaceAttrs (the text
// SaveColorsToXml and SaveFontsToXml give: ` name="value"` pairs); a face text that does not parse adds nothing.
CString WriteInfoViewElement(const T_InfoXmlAttrs& aAttrs, const CString& StrFaceAttrs);

// A comma list of integers ("10,20,," gives 10, 20): empty items dropped, each item read as atoi reads it.
std::vector<long> SplitInfoNumberList(const char* pszList);
CString JoinInfoNumberList(const std::vector<long>& aValues);
