#pragma once
// Base64 for the user and organisation data of the authentication reply: a strict decoder (a text that
// is not Base64 decodes to nothing) and the RFC 2045 form of the encoder (lines of 76 characters
// separated by CR LF). Functions only; any thread.

#include <string>
#include <string_view>

namespace passgate {

// Standard Base64 (RFC 4648) without line breaks.
std::string Base64EncodeText(std::string_view bytes);
// The same, cut into lines of 76 characters separated by CR LF, no break at the end.
std::string Base64EncodeMime(std::string_view bytes);
// Decodes, skipping white space; false (out empty) for characters outside the alphabet, misplaced
// padding or a length that is not a whole number of groups.
bool Base64DecodeStrict(std::string_view text, std::string& out);

}  // namespace passgate
