#include "ioview/boards/IoViewBank.h"

IMPLEMENT_DYNCREATE(CIoViewBank, CIoViewInfoPage)

// Row 0 and column 2 stay empty; the rate, date and time have no source and show "-".
CIoViewBank::CIoViewBank()
    : CIoViewInfoPage(100, 5, L"IoViewBank_190_0", L"银行同业拆息",
                      {{1, 0, L"指数名称", L"IoViewBank_206_0"},
                       {1, 1, L"利率", L"IoViewBank_210_0"},
                       {1, 3, L"日期", L"IoViewBank_214_0"},
                       {1, 4, L"时间", L"IoViewBank_218_0"},
                       {2, 0, L"香港优惠利率", L"IoViewBank_222_0"},
                       {2, 1, L"-", nullptr},
                       {2, 3, L"-", nullptr},
                       {2, 4, L"-", nullptr}})
{
}
