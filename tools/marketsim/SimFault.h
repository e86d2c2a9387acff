#pragma once
// The faults the quote and news servers inject for the clients' tests, by flag (--fault quote=silent)
// or by a control command ("fault quote half"):
//
//   silent    read and drop requests, push nothing (the client's silence watch)
//   half      send the first half of a packet, then nothing more on that connection (the client's
//             incomplete-packet watch)
//   badmark   send a packet whose mark is wrong (the client drops the server)
//   unknown   send a well-framed packet of an unknown wire type (the client skips it)
//   malformed send a packet of a known type whose body cannot be decoded (skipped too)
//   corrupt   send a compressed packet whose body does not inflate (the connection is marked broken)
//   kick      send the kick-off notice and close (quote server only)
//   drop      close every connection
//   slow N    delay every answer by N milliseconds
//   hold      keep every answer back until the fault is cleared, then send them in order (quote and
//             authentication servers; lets a client's test see the state between a request and its answer)
//   autherror send the error answer with code 31 (the session is no longer valid; quote server only)
//   noupload  keep what messages 48 and 70 upload but leave their answers out, answering everything else
//             (quote server only; the terminal's upload time-out, without the link's silence watch)
//   none      clear silent, slow and noupload, and send what hold kept back
//   noreply   act on a request and send no reply (trading gateway only: a lost reply)
//   dropafter act on a request, then close the connection before replying (trading gateway only)
//
// Header only; the values are plain data.

#include <string>

enum E_SimFault
{
  ESF_None,
  ESF_Silent,
  ESF_Half,
  ESF_BadMark,
  ESF_UnknownType,
  ESF_Malformed,
  ESF_Corrupt,
  ESF_Kick,
  ESF_Drop,
  ESF_Slow,
  ESF_AuthError,
  ESF_Hold,
  ESF_NoUpload,
  ESF_NoReply,
  ESF_DropAfter,
};

inline bool ParseSimFault(const std::string& text, E_SimFault& fault)
{
  static const struct
  {
    const char* Name;
    E_SimFault Fault;
  } kNames[] = {
    {"none", ESF_None},       {"silent", ESF_Silent}, {"half", ESF_Half},   {"badmark", ESF_BadMark},
    {"unknown", ESF_UnknownType}, {"malformed", ESF_Malformed}, {"corrupt", ESF_Corrupt}, {"kick", ESF_Kick},
    {"drop", ESF_Drop},       {"slow", ESF_Slow},     {"autherror", ESF_AuthError}, {"hold", ESF_Hold}, {"noupload", ESF_NoUpload},
    {"noreply", ESF_NoReply}, {"dropafter", ESF_DropAfter},
  };
  for (const auto& n : kNames)
  {
    if (text == n.Name)
    {
      fault = n.Fault;
      return true;
    }
  }
  return false;
}
