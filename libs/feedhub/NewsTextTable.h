#pragma once
// The text table of news packet bodies (layout in NewsWireTypes.h): the field-name sets, the number
// reader, the writer of request tables and the reader that classifies an answer by the InfoType and
// DataType of its first row. Reentrant; any thread.

#include <string>
#include <vector>

// Membership in the head-name set (InfoIndex, BeginPos, TotalCount, Market, Code) and in the column-name
// set (those five and ParentIndex, DataType, InfoType, ChildDataType, Title, Content, UpdateTime, CRC32,
// Author, Category, ConLen). False for null.
bool IsNewsHeadField(const wchar_t* name);
bool IsNewsColumnField(const wchar_t* name);

// The value of a text of decimal digits only; -1 for null, an empty text, any other character or a value
// above INT_MAX.
int NewsTextToInt(const wchar_t* text);

// Reads the table far enough to take InfoType and DataType from its first row (each left as it was when
// the table has no row or no such column; DataType also when its value is not a number). -1 when the
// table is malformed: a count that is not a number, a name outside its set, an InfoIndex head value or
// an InfoType value that is not a number, or a field without its U+0001 before the text ends. Else 1.
// Fields are read into buffers of 1024 units; longer fields are cut.
int ParseNewsInfoType(const wchar_t* text, long& infoType, long& dataType);

// A request table: the counts, names and values, each field followed by U+0001 (the two closing U+0000
// units are added when the table becomes bytes). False when a field holds U+0001 or U+0000, which would
// shift every field after it.
bool BuildNewsTable(const std::vector<std::wstring>& headNames, const std::vector<std::wstring>& columnNames,
                    const std::vector<std::wstring>& headValues,
                    const std::vector<std::vector<std::wstring>>& rows, std::wstring& table);
