/*
 * Classifies single trades and gives ticks a strict order. A row is filled in steps: SetTick
 * copies the tick and clears what depends on its predecessor, the caller supplies the previous
 * values, and CalcNature then derives the text. TickOrderLess stands apart from the rows and
 * serves sorted searches over tick arrays.
 */
#include "ioview/tradeflow/TimeSaleTick.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "common/Language.h"
#include "platform/core/ByteIO.h"

bool IsSpecialTradeTick(int iTradeType, int iMarketId)
{
  if (iMarketId < 2001 || iMarketId > 2020) return false;
  static constexpr int kStandardTypes[] = {5, 6, 8, 21, 40, 200};
  return std::find(std::begin(kStandardTypes), std::end(kStandardTypes), iTradeType) == std::end(kStandardTypes);
}

T_TimeSaleTick::T_TimeSaleTick() : m_StrNature(L"-") {}

void T_TimeSaleTick::SetTick(const CTick& tick)
{
  m_Tick = tick;
  m_TimePrev = CMsTime();
  m_fHoldPrev = 0;
  m_StrNature = L"-";
}

namespace {

struct T_NatureText
{
  const wchar_t* Key;
  const wchar_t* Default;
};
// Per rule, the active-buy text, then the active-sell text.
constexpr T_NatureText kNatureSame[2] = {{L"IoViewTimeSale_81_0", L"多换"}, {L"IoViewTimeSale_85_0", L"空换"}};
constexpr T_NatureText kNatureBothOpen = {L"IoViewTimeSale_90_0", L"双开"};
constexpr T_NatureText kNatureBothClose = {L"IoViewTimeSale_94_0", L"双平"};
constexpr T_NatureText kNatureOpen[2] = {{L"IoViewTimeSale_102_0", L"多开"}, {L"IoViewTimeSale_106_0", L"空开"}};
constexpr T_NatureText kNatureClose[2] = {{L"IoViewTimeSale_113_0", L"空平"}, {L"IoViewTimeSale_117_0", L"多平"}};

CString NatureText(const T_NatureText& t) { return CLanguage::Instance()->GetText(t.Key, t.Default); }

}  // namespace

void T_TimeSaleTick::CalcNature()
{
  m_StrNature = L"-";
  // Example: open interest goes from 1000 to 1004 on a volume of 10 with trade kind 2. Then d = 4
  // and v = 10, no equality holds, 0 < 4 < 10, and side 0 selects 多开.
  const float d = m_Tick.m_fHold - m_fHoldPrev;
  const float v = m_Tick.m_fVolume;
  // 0 an active buy, 1 an active sell, -1 neither.
  const int side = m_Tick.m_iTradeKind == 2 ? 0 : m_Tick.m_iTradeKind == 1 ? 1 : -1;
  if (d == 0) {
    if (side >= 0) m_StrNature = NatureText(kNatureSame[side]);
  } else if (d == v) {
    m_StrNature = NatureText(kNatureBothOpen);
  } else if (d == -v) {
    m_StrNature = NatureText(kNatureBothClose);
  } else if (d > v) {
    // More opened than traded: no nature.
  } else if (d > 0) {
    if (side >= 0) m_StrNature = NatureText(kNatureOpen[side]);
  } else if (side >= 0) {
    // Reached for any negative d other than -v, so a fall larger than the volume gets a closing
    // text too.
    m_StrNature = NatureText(kNatureClose[side]);
  }
}

namespace {

std::array<uint8_t, CTick::kStoredSize> StoredTickImage(const CTick& tick)
{
  std::vector<uint8_t> bytes;
  bytes.reserve(CTick::kStoredSize);
  platform::ByteWriter w(bytes);
  tick.Encode(w);
  // Zero-filled, so an encoding shorter than the image still compares with defined bytes.
  std::array<uint8_t, CTick::kStoredSize> image{};
  std::memcpy(image.data(), bytes.data(), std::min(bytes.size(), image.size()));
  return image;
}

}  // namespace

bool TickOrderLess(const CTick& a, const CTick& b)
{
  if (a.m_TimeCurrent < b.m_TimeCurrent) return true;
  if (b.m_TimeCurrent < a.m_TimeCurrent) return false;
  // Encoding is costly, so it is left to ticks with equal stamps. The byte comparison need not
  // follow price or volume; it just gives such ticks a repeatable order, which the binary searches
  // depend on.
  const auto ia = StoredTickImage(a), ib = StoredTickImage(b);
  return std::memcmp(ia.data(), ib.data(), ia.size()) < 0;
}
