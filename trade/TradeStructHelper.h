#pragma once
// TradeStructHelper: the free functions the trading window shares at the boundary of the trading API
// library, whose records carry text as fixed-width, NUL-terminated UTF-8 byte fields: conversion between
// those bytes and wide text, a bounded copy into a fixed field, the market suffix of a stock code, clearing
// records before they are filled, two tests on reply rows, and the multi-line summaries of an order that
// the confirmation and result boxes show.
//
// Stateless; any thread (the labels of the summaries come from the language table, read on the UI thread).

#include <cstddef>

#include "libs/ordrixapi/OrdrixApi.h"
#include "libs/ordrixapi/OrdrixSpi.h"
#include "platform/core/CodePage.h"
#include "platform/core/String.h"

// out := the text of the bytes in the code page (byteCount -1: up to the NUL). Empty when nothing converts.
void MultiByteToText(UINT codePage, const char* bytes, int byteCount, CString& out);
// Writes the converted bytes and a terminator into the buffer; when they do not fit, the first size-1
// bytes and a terminator (which may cut a multibyte character). charCount -1: up to the NUL.
void TextToMultiByte(UINT codePage, const wchar_t* text, int charCount, char* buffer, int bufferSize);
// Copies at most size-1 bytes of the source, then a terminator; returns the bytes written with the
// terminator. A null buffer writes nothing and returns 0; a null source writes an empty string.
int CopyTextBounded(char* buffer, int size, const char* source);

// Fixed field forms of the two conversions above (the width is the field's).
template <size_t N>
void TextToField(char (&field)[N], const CString& text, UINT codePage = CP_UTF8)
{
  TextToMultiByte(codePage, text.GetString(), -1, field, (int)N);
}
template <size_t N>
CString FieldToText(const char (&field)[N], UINT codePage = CP_UTF8)
{
  size_t n = 0;
  while (n < N && field[n])
    ++n;
  CString out;
  MultiByteToText(codePage, field, (int)n, out);
  return out;
}
template <size_t N>
void CopyField(char (&field)[N], const char* source)
{
  CopyTextBounded(field, (int)N, source);
}

// out := the code cut before the first ".HK" (else ".hk"); the whole code when the suffix is absent or
// stands at position 0. Returns out's length.
int StripMarketSuffix(const CString& code, CString& out);
// Bounded copy of the code, then cut at the first ".HK" (else ".hk") inside the buffer; a suffix at
// position 0 leaves an empty string. Returns the buffer.
char* StripMarketSuffixA(const char* code, char* buffer, int size);

// Empty every text field and zero every number.
void InitEntrustRequest(T_OrdrixEntrustReq& req);
void InitCancelEntrustRequest(T_OrdrixCancelEntrustReq& req);
void InitQueryFundRequest(T_OrdrixQueryFundReq& req);
void InitQueryFundInfoRequest(T_OrdrixQueryFundInfoReq& req);
void InitQueryEntrustsRequest(T_OrdrixQueryEntrustsReq& req);
void InitQueryDealsRequest(T_OrdrixQueryDealsReq& req);
void InitQueryPositionsRequest(T_OrdrixQueryPositionsReq& req);
void InitLoginInfo(T_OrdrixLoginInfo& info);
void InitPositionRow(T_OrdrixPositionRow& row);
void InitEntrustRow(T_OrdrixEntrustRow& row);

// enable_amount, cut toward zero, is above 0.
bool PositionHasEnableAmount(const T_OrdrixPositionRow& row);
// entrust_bs is "B".
bool IsBuyEntrustRow(const T_OrdrixEntrustRow& row);

// Summaries, CRLF-separated lines (account, code, command, price, amount).
void FormatEntrustText(const T_OrdrixEntrustReq& req, CString& out);
void FormatCancelEntrustText(const T_OrdrixCancelEntrustReq& req, CString& out);
void FormatEntrustRowText(const T_OrdrixEntrustRow& row, CString& out);
