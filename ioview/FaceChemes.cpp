/*
 * Holds the constant item tables of the seven kinds and the code that turns them into schemes,
 * display names and key lookups. CreateFaceCheme builds a scheme whose class reads its rows back
 * through GetFaceChemeKindInfo, and RowName supplies the name of each item. LookupItem finds the
 * row of a key by walking the order that TestOrder computes once. The row position is also the
 * item's index in the scheme, in the defaults file and in the item lists of FaceScheme.cpp, so
 * inserting or moving a row means changing those too.
 */
#include "ioview/FaceChemes.h"

#include <mutex>
#include <vector>

#include "common/Language.h"
#include "common/StringResources.h"

namespace {

// Colours are COLORREF values (0x00bbggrr): white, light yellow, dark blue, black.
const T_FaceChemeRow kConventional[] = {
    {L"Background", 51447, L"背景", 0, {0xFFFFFF, 0xF0FBFF, 0x800000, 0x000000}},
    {L"Text", 51486, L"图表文字", 0, {0x000000, 0x000000, 0xFFFFFF, 0xC0C0C0}},
    {L"ChartAxisLine", 51461, L"图表边框", 0, {0x0000B0, 0x000000, 0x808080, 0x808080}},
    {L"XCoordinate", 51462, L"X轴坐标", 0, {0x0000B0, 0x000000, 0x00FFFF, 0xC0C0C0}},
    {L"YCoordinate", 51463, L"Y轴坐标", 0, {0x0000B0, 0x000000, 0x00FFFF, 0xC0C0C0}},
    {L"GridLines", 51464, L"网格线", 0, {0x808080, 0x9C9C9C, 0x996666, 0x808080}},
    // The built-in pale yellows; the shipped colours of "ClrSysDefault.xml" replace them on the light palettes.
    {L"Volume", 51540, L"成交量", 0, {0x88F8F0, 0x88F8F0, 0x88F8F0, 0x88F8F0}},
    {L"Amount", 51541, L"成交金额", 0, {0x0AFAFA, 0x0AFAFA, 0x0AFAFA, 0x0AFAFA}},
    {L"GridSelected", 51542, L"表格选择项", 0, {0xEEEEAF, 0xEEEEAF, 0xC09E7D, 0x606060}},
    {L"GridFixedBk", 51543, L"表格固定项", 0, {0xFFFFFF, 0xF0FBFF, 0x800000, 0x000000}},
    {L"GridTitle", 51544, L"表格标题", 0, {0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF}},
    {L"Spliter", 51459, L"分隔线", 0, {0x808080, 0x808080, 0x808080, 0x808080}},
    {L"Volume2", 51546, L"报表成交量", 0, {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF}},
    {L"AcWinFrame", 51547, L"激活窗口标志", 0, {0x0000FF, 0x0000FF, 0x00FFFF, 0x0000FF}},
};

// Each colour reads blue, green, red from the left: 0xF0FBFF is red 255, green 251, blue 240, the
// pale yellow, and 0x800000 is blue 128 alone, the dark blue. Rows 2 to 12 stand for the colours
// 35 to 45 in kTextItems.
const T_FaceChemeRow kText[] = {
    {L"Background", 51447, L"背景", 0, {0xFFFFFF, 0xF0FBFF, 0x800000, 0x000000}},
    {L"Text", 51448, L"文字", 0, {0x000000, 0x000000, 0xFFFFFF, 0xC0C0C0}},
    {L"RealtimeUpdates", 51449, L"即时更新", 0, {0x0000FF, 0x0000FF, 0x0000FF, 0x00FFFF}},
    {L"Stock_Name", 51450, L"股票名称栏位", 0, {0xFF0000, 0xFF0000, 0xFFFF99, 0xFFCC00}},
    {L"PriceField", 51451, L"价位栏位", 0, {0x800000, 0x800000, 0xFFFFFF, 0xC0C0C0}},
    {L"BuyBrokerage", 51452, L"买入经纪栏位", 0, {0x008000, 0x008000, 0xCCFFCC, 0x00C000}},
    {L"SellBrokerage", 51453, L"卖出经纪栏位", 0, {0x0000FF, 0x0000FF, 0x9999FF, 0x0000FF}},
    {L"SpreadsTrading", 51454, L"差价/买卖单位栏位", 0, {0x800080, 0x800080, 0xFFCCCC, 0xFF00FF}},
    {L"News", 51455, L"相关新闻栏位", 0, {0x800080, 0x800080, 0xFFCCCC, 0xFF00FF}},
    {L"RelatedStocks", 51456, L"相关股号栏位", 0, {0x800080, 0x800080, 0xFFCCCC, 0xFF00FF}},
    {L"StockMvPE", 51457, L"市值/市盈率栏位", 0, {0xFF0000, 0xFF0000, 0xFFFF99, 0xFFCC00}},
    {L"OtherFilds", 51458, L"其他栏位", 0, {0x800000, 0x800000, 0xFFFF99, 0xFFCC00}},
    {L"Separator", 51459, L"分隔线", 0, {0x000000, 0x000000, 0xFFFFFF, 0xC0C0C0}},
};

// The sixteen guide lines share text id 51545 and differ in GuideLine, which RowName appends. That
// number is not the row position: guide line n sits in row 12 + n, so row 22 is shown as the text
// followed by 10. Both groups of three run rise, fall, keep, whereas the colour numbers have keep
// before fall; kKLineItems makes up for that.
const T_FaceChemeRow kKLine[] = {
    {L"Background", 51447, L"背景", 0, {0xFFFFFF, 0xF0FBFF, 0x800000, 0x000000}},
    {L"Text", 51486, L"图表文字", 0, {0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF}},
    {L"ChartAxisLine", 51461, L"图表边框", 0, {0x000000, 0x000000, 0x808080, 0x808080}},
    {L"XCoordinate", 51462, L"X轴坐标", 0, {0x000000, 0x000000, 0x00FFFF, 0xC0C0C0}},
    {L"YCoordinate", 51463, L"Y轴坐标", 0, {0x000000, 0x000000, 0x00FFFF, 0xC0C0C0}},
    {L"GridLines", 51464, L"网格线", 0, {0x808080, 0x9C9C9C, 0x996666, 0x808080}},
    {L"MouseCursor", 51465, L"滑鼠游标", 0, {0x000000, 0x000000, 0xCCCCCC, 0xFFFFFF}},
    {L"KLineRise", 51466, L"上涨K线", 0, {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF}},
    {L"KLineFall", 51467, L"下跌K线", 0, {0x008000, 0x008000, 0x66CC99, 0x008000}},
    {L"KLineKeep", 51468, L"平盘K线", 0, {0x800080, 0x800080, 0xFFCCCC, 0x800080}},
    {L"Rise", 51472, L"上涨量图", 0, {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF}},
    {L"Fall", 51473, L"下跌量图", 0, {0x008000, 0x008000, 0x66CC99, 0x008000}},
    {L"Keep", 51474, L"平盘量图", 0, {0x800080, 0x800080, 0xFFCCCC, 0x800080}},
    {L"GuideLine1", 51545, L"指标线", 1, {0x800080, 0x800080, 0xFFFF99, 0xFFFF99}},
    {L"GuideLine2", 51545, L"指标线", 2, {0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFF00FF}},
    {L"GuideLine3", 51545, L"指标线", 3, {0xFF0000, 0xFF0000, 0xFFFFFF, 0xFFFFFF}},
    {L"GuideLine4", 51545, L"指标线", 4, {0x800080, 0x800080, 0xFFFF99, 0xFFFF99}},
    {L"GuideLine5", 51545, L"指标线", 5, {0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFF00FF}},
    {L"GuideLine6", 51545, L"指标线", 6, {0xFF0000, 0xFF0000, 0xFFFFFF, 0xFFFFFF}},
    {L"GuideLine7", 51545, L"指标线", 7, {0xFF00FF, 0xFF00FF, 0xFFFF99, 0xFFFF99}},
    {L"GuideLine8", 51545, L"指标线", 8, {0xFF0000, 0xFF0000, 0xFF00FF, 0xFF00FF}},
    {L"GuideLine9", 51545, L"指标线", 9, {0xFF00FF, 0xFF00FF, 0xFFFF99, 0xFFFF99}},
    {L"GuideLine10", 51545, L"指标线", 10, {0xFF0000, 0xFF0000, 0xFF00FF, 0xFF00FF}},
    {L"GuideLine11", 51545, L"指标线", 11, {0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFFFF99}},
    {L"GuideLine12", 51545, L"指标线", 12, {0xFF0000, 0xFF0000, 0xFFFF99, 0xFF00FF}},
    {L"GuideLine13", 51545, L"指标线", 13, {0x0000FF, 0x0000FF, 0xFF00FF, 0x0000FF}},
    {L"GuideLine14", 51545, L"指标线", 14, {0x008000, 0x008000, 0x0000FF, 0x008000}},
    {L"GuideLine15", 51545, L"指标线", 15, {0xAA1000, 0xAA1000, 0x66CC99, 0xAA1000}},
    {L"GuideLine16", 51545, L"指标线", 16, {0x5050AA, 0x5050AA, 0x5050AA, 0x5050AA}},
};

// Rise, Fall and FlatPlate stand for the same colour numbers as Rise, Fall and Keep of the K-line
// table. "Change" (row 20) is the beginning of "ChangeVolume" (row 21), so the order in which keys
// are tried matters here; see TestOrder.
const T_FaceChemeRow kCommodityQuotations[] = {
    {L"Background", 51447, L"背景", 0, {0xFFFFFF, 0xF0FBFF, 0x800000, 0x000000}},
    {L"Text", 51486, L"图表文字", 0, {0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF}},
    {L"Rise", 51488, L"上涨", 0, {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF}},
    {L"Fall", 51489, L"下跌", 0, {0x008000, 0x008000, 0x66CC99, 0x66CC99}},
    {L"FlatPlate", 51490, L"平盘", 0, {0x800080, 0x800080, 0xFFCCCC, 0xFFCCCC}},
    {L"HighCostAlert", 51491, L"高价警示", 0, {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF}},
    {L"LowCostAlert", 51492, L"低价警示", 0, {0x008000, 0x008000, 0x66CC99, 0x66CC99}},
    {L"Time", 51493, L"时间", 0, {0x000000, 0x000000, 0xE4E4E4, 0x00FFFF}},
    {L"ProductName", 51494, L"商品名称", 0, {0x808080, 0x000000, 0xE4E4E4, 0x00FFFF}},
    {L"ProductCode", 51495, L"商品代码", 0, {0x808080, 0x000000, 0xE4E4E4, 0x00FFFF}},
    {L"LatestPrice", 51496, L"最新价", 0, {0x808000, 0x808000, 0xFFFF00, 0xFFFF00}},
    {L"StockOpening", 51497, L"开盘", 0, {0xFF6633, 0xFF6633, 0xE4E4E4, 0xE4E4E4}},
    {L"Highest", 51498, L"最高", 0, {0x9933FF, 0x9933FF, 0x9933FF, 0x9933FF}},
    {L"Lowest", 51499, L"最低", 0, {0x339933, 0x339933, 0x339933, 0x339933}},
    {L"YesterdayClose", 51500, L"昨日收盘", 0, {0x0099FF, 0x0099FF, 0xFF9999, 0xFF9999}},
    {L"SingleVolume", 51501, L"单量", 0, {0x000080, 0x000080, 0x9999FF, 0x9999FF}},
    {L"Total", 51502, L"总量", 0, {0x000080, 0x000080, 0x9999FF, 0x9999FF}},
    {L"EmptyVolume", 51503, L"空盘量", 0, {0x800000, 0x800000, 0x9933FF, 0x9933FF}},
    {L"BuyVolume", 51504, L"买量", 0, {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF}},
    {L"SellVolume", 51505, L"卖量", 0, {0x008000, 0x008000, 0x66CC99, 0x66CC99}},
    {L"Change", 51506, L"涨跌", 0, {0x0000FF, 0x0000FF, 0x9933FF, 0x9933FF}},
    {L"ChangeVolume", 51507, L"涨跌幅", 0, {0x0000FF, 0x0000FF, 0x9933FF, 0x9933FF}},
    {L"OutsieVolume", 51508, L"外盘量", 0, {0x000080, 0x000080, 0x9999FF, 0x9999FF}},
    {L"InsideVolume", 51509, L"内盘量", 0, {0x000080, 0x000080, 0x9999FF, 0x9999FF}},
    {L"Amplitude", 51510, L"振幅", 0, {0x808000, 0x808000, 0xFFFF00, 0xFFFF00}},
    {L"YesterdayTotal", 51511, L"昨日总量", 0, {0x000080, 0x000080, 0x9999FF, 0x9999FF}},
    {L"AveragePrice", 51512, L"均价", 0, {0x800000, 0x800000, 0xFFFF00, 0xFFFF00}},
    {L"Bank", 51513, L"银行", 0, {0x808080, 0x000000, 0xE4E4E4, 0xE4E4E4}},
    {L"SpotPrice", 51514, L"现货报价", 0, {0x000000, 0x000000, 0x000000, 0x000000}},
};

// PLineRise, PLineFall and PLineKeep have keys of their own, but in kFlashItems they stand for the
// K-line colours 5, 7 and 6. Applying this kind to a colour array therefore replaces the K-line
// colours in it.
const T_FaceChemeRow kFlash[] = {
    {L"Background", 51447, L"背景", 0, {0xFFFFFF, 0xF0FBFF, 0x800000, 0x000000}},
    {L"Text", 51486, L"图表文字", 0, {0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF}},
    {L"ChartAxisLine", 51461, L"图表边框", 0, {0x000000, 0x000000, 0x808080, 0x808080}},
    {L"XCoordinate", 51462, L"X轴坐标", 0, {0x000000, 0x000000, 0x00FFFF, 0xC0C0C0}},
    {L"YCoordinate", 51463, L"Y轴坐标", 0, {0x000000, 0x000000, 0x00FFFF, 0xC0C0C0}},
    {L"GridLines", 51464, L"网格线", 0, {0x808080, 0x9C9C9C, 0x996666, 0x808080}},
    {L"MouseCursor", 51465, L"滑鼠游标", 0, {0x000000, 0x000000, 0xCCCCCC, 0xFFFFFF}},
    {L"PLineRise", 51516, L"上涨价线", 0, {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF}},
    {L"PLineFall", 51517, L"下跌价线", 0, {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF}},
    {L"PLineKeep", 51518, L"平盘价线", 0, {0x800080, 0x800080, 0xFFCCCC, 0x800080}},
    {L"Rise", 51472, L"上涨量图", 0, {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF}},
    {L"Fall", 51473, L"下跌量图", 0, {0x008000, 0x008000, 0x66CC99, 0x008000}},
    {L"Keep", 51474, L"平盘量图", 0, {0x800080, 0x800080, 0xFFCCCC, 0x800080}},
};

const T_FaceChemeRow kTimeScprice[] = {
    {L"Background", 51447, L"背景", 0, {0xFFFFFF, 0xF0FBFF, 0x800000, 0x000000}},
    {L"Text", 51486, L"图表文字", 0, {0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF}},
};

// BuyVolume and SellVolume repeat keys of the quotations table with other text ids and partly
// other colours. A plain key names both items, so the prefix EVC_ or EQC_ is needed to tell them
// apart.
const T_FaceChemeRow kVolumePm[] = {
    {L"Background", 51447, L"背景", 0, {0xFFFFFF, 0xF0FBFF, 0x800000, 0x000000}},
    {L"Text", 51486, L"图表文字", 0, {0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF}},
    {L"ChartAxisLine", 51461, L"图表边框", 0, {0x000000, 0x000000, 0x808080, 0x808080}},
    {L"XCoordinate", 51462, L"X轴坐标", 0, {0x000000, 0x000000, 0x00FFFF, 0xC0C0C0}},
    {L"YCoordinate", 51463, L"Y轴坐标", 0, {0x000000, 0x000000, 0x00FFFF, 0xC0C0C0}},
    {L"GridLines", 51464, L"网格线", 0, {0x808080, 0x9C9C9C, 0x996666, 0x808080}},
    {L"MiddleVolume", 51521, L"中间量", 0, {0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF}},
    {L"BuyVolume", 51522, L"买量", 0, {0x0000FF, 0x0000FF, 0x00FFFF, 0x00FFFF}},
    {L"SellVolume", 51523, L"卖量", 0, {0xFF0000, 0xFF0000, 0xFFFF99, 0xFFCC00}},
};

// Expands to two initialisers, Rows and RowCount, so the count follows the table when rows are
// added.
#define QLNX_ROWS(table) table, (int)(sizeof(table) / sizeof(table[0]))
// Position must equal Kind, because GetFaceChemeKindInfo indexes by kind without comparing. Each
// prefix must keep four characters: CFaceScheme::GetPlainItemKey cuts off exactly that many.
const T_FaceChemeKindInfo kKinds[] = {
    {EFCKConventional, L"Cheme_Conventional", L"EDC_", 51539, L"系统常规颜色", QLNX_ROWS(kConventional)},
    {EFCKText, L"Cheme_TextFace", L"ETC_", 51446, L"文字画面", QLNX_ROWS(kText)},
    {EFCKKLine, L"Cheme_KLineFace", L"EKC_", 51460, L"k线图", QLNX_ROWS(kKLine)},
    {EFCKCommodityQuotations, L"Cheme_CQuotations", L"EQC_", 51487, L"商品报价画面", QLNX_ROWS(kCommodityQuotations)},
    {EFCKFlash, L"Cheme_Flash", L"EFC_", 51515, L"闪电图画面", QLNX_ROWS(kFlash)},
    {EFCKTimeScprice, L"Cheme_Tscp", L"ESC_", 51519, L"分时查价图画面", QLNX_ROWS(kTimeScprice)},
    {EFCKVolumePm, L"Cheme_VolumePm", L"EVC_", 51520, L"量价图画面", QLNX_ROWS(kVolumePm)},
};
#undef QLNX_ROWS

// Texts of the palettes and of the effect ranges, which have no row.
struct T_OtherText
{
  UINT Id;
  const wchar_t* Text;
};
const T_OtherText kOtherTexts[] = {
    {51524, L"白色系"},   {51525, L"浅黄色系"}, {51526, L"深蓝色系"},   {51527, L"黑色系"},
    {51528, L"自定义"},   {51529, L"当前视图"}, {51530, L"同类视图"},   {51531, L"同组视图"},
    {51532, L"同标签视图"}, {51533, L"同子窗口视图"},
};

// A text already found under the id wins over the default, so an id that occurs in several tables,
// such as 51447, can be passed again.
void RegisterIfMissing(UINT id, const wchar_t* text)
{
  CString present;
  if (!LoadStringResource(id, present)) RegisterStringResource(id, text);
}

// Row positions of a kind in the order they are tried: a row whose key begins another row's key of the
// same kind goes after every such row.
const std::vector<int>& TestOrder(const T_FaceChemeKindInfo& info)
{
  static std::vector<int> orders[EFCKCount];
  static std::once_flag once;
  // The orders depend only on constant tables, so they are computed once for all kinds and handed
  // out as references to static vectors.
  std::call_once(once, [] {
    for (const T_FaceChemeKindInfo& kind : kKinds)
    {
      std::vector<int>& order = orders[kind.Kind];
      std::vector<int> later;
      for (int i = 0; i < kind.RowCount; ++i)
      {
        const CString key(kind.Rows[i].Key);
        bool beginsAnother = false;
        // Tests whether another key starts with this one. In the conventional table "Volume" (row
        // 6) starts "Volume2" (row 12), so the order becomes 0 to 5, 7 to 13, 6; in the K-line
        // table row 13, "GuideLine1", goes last for the same reason. "Rise" inside "KLineRise"
        // does not count, since it is not at position 0.
        for (int j = 0; j < kind.RowCount && !beginsAnother; ++j)
          beginsAnother = j != i && CString(kind.Rows[j].Key).Find(key) == 0;
        (beginsAnother ? later : order).push_back(i);
      }
      // Held-back rows keep table order among themselves; with the present tables no kind has more
      // than one.
      order.insert(order.end(), later.begin(), later.end());
    }
  });
  return orders[info.Kind];
}

}  // namespace

const T_FaceChemeKindInfo* GetFaceChemeKindInfo(int kind)
{
  // The kind arrives as a plain int, so EFCKNone (7) must give null instead of a read past the
  // table.
  return kind >= 0 && kind < EFCKCount ? &kKinds[kind] : nullptr;
}

int GetFaceChemeKindItemCount(int kind)
{
  const T_FaceChemeKindInfo* info = GetFaceChemeKindInfo(kind);
  return info ? info->RowCount : 0;
}

void RegisterFaceChemeTexts()
{
  static std::once_flag once;
  // InitInfo calls this for each scheme constructed, because the scheme's name is loaded right
  // after; only the first call does the work.
  std::call_once(once, [] {
    for (const T_FaceChemeKindInfo& kind : kKinds)
    {
      RegisterIfMissing(kind.NameTextId, kind.DefaultName);
      for (int i = 0; i < kind.RowCount; ++i) RegisterIfMissing(kind.Rows[i].TextId, kind.Rows[i].DefaultText);
    }
    for (const T_OtherText& t : kOtherTexts) RegisterIfMissing(t.Id, t.Text);
  });
}

// The name is looked up at the time of the call, so a scheme keeps its old text until its
// OnLanguageChanged fetches it again.
CString LoadFaceChemeText(UINT id) { return CLanguage::Instance()->LoadString(id); }

CViewFaceCheme* CreateFaceCheme(int kind)
{
  CViewFaceCheme* scheme = nullptr;
  switch (kind)
  {
    case EFCKConventional: scheme = new CConventionalFaceCheme(); break;
    case EFCKText: scheme = new CTextFaceCheme(); break;
    case EFCKKLine: scheme = new CKLineFaceCheme(); break;
    case EFCKCommodityQuotations: scheme = new CCommodityQuotationsFaceCheme(); break;
    case EFCKFlash: scheme = new CFlashFaceCheme(); break;
    case EFCKTimeScprice: scheme = new CTimeScpriceFaceCheme(); break;
    case EFCKVolumePm: scheme = new CVolumePmFaceCheme(); break;
    default: return nullptr;
  }
  // The constructor sets only the name, id and key; without this fill the scheme would have no
  // items. Clone returns a scheme in that empty state.
  scheme->InitWhiteCheme();
  return scheme;
}

namespace face_cheme_detail {

CString RowName(const T_FaceChemeRow& row)
{
  const CString text = LoadFaceChemeText(row.TextId);
  return row.GuideLine > 0 ? CString::Formatted(L"%s%d", text, row.GuideLine) : text;
}

// Returns a row position, or RowCount when nothing matches, so callers must compare with the count
// and not with -1. An empty key matches no row.
int LookupItem(const T_FaceChemeKindInfo& info, const CString& key, bool plainKey)
{
  for (int i : TestOrder(info))
  {
    const CString candidate = plainKey ? CString(info.Rows[i].Key) : CString(info.Prefix) + info.Rows[i].Key;
    // A whole key may differ in case, but a longer key must begin with the candidate in exact
    // case: plain "volume2" and "Volume2x" give row 12 of the conventional table, while "volume2x"
    // gives 14, no match. "EKC_GuideLine12" reaches row 24 only because "EKC_GuideLine1", which
    // also begins it, is tried last.
    if (key.CompareNoCase(candidate) == 0 || key.Find(candidate) == 0) return i;
  }
  return info.RowCount;
}

}  // namespace face_cheme_detail
