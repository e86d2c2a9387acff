#pragma once
// Base64 (standard alphabet, with padding) for bytes and XML text that travel inside XML attributes or server
// texts. The *To helpers take the code type of an XML envelope ("codetype"): only 0 means Base64, and any other
// code type makes them refuse at once without touching their outputs. Stateless; any thread.

#include "platform/core/WinTypes.h"

class TiXmlElement;

// Returned by Base64Encode when the output buffer is too small.
#define BASE64_ERR_BUFFER_TOO_SMALL (-16)

// outLen: in, the capacity of out in bytes; out, the length written (NUL excluded), or the needed capacity
// (NUL included) together with BASE64_ERR_BUFFER_TOO_SMALL. An empty input writes nothing and returns 0.
int Base64Encode(char* out, int& outLen, const BYTE* in, int inLen);
bool Base64EncodeTo(const BYTE* in, int inLen, char* out, int& outLen, int codeType);

// Reads at most inLen characters of in (0: up to its terminator); blanks, CR and LF are skipped where a group
// begins. out needs 3 bytes per 4 characters plus one for the NUL written after the bytes. Returns the number
// of bytes written, NUL excluded.
int Base64Decode(BYTE* out, const char* in, int inLen);
bool Base64DecodeTo(const char* in, int inLen, BYTE* out, int& outLen, int codeType);

// The Base64 texts of the printed XML of every child element of node, concatenated; a new[] text that the
// caller deletes with delete[]. Null for a null node, a code type other than 0, or no child element.
char* EncodeChildrenBase64(const TiXmlElement* node, int codeType);
