#include "libs/weftio/detail/EngineCodes.h"

namespace weftio {

const char* GetEngineErrorText(int code)
{
  static const char* const kTexts[] = {
    "无错误",           "未知错误",        "创建socket错误",      "绑定端口错误",         "侦听错误",
    "绑定完成端口错误", "获取AcceptEx函数错误", "获取ConnectEx函数错误", "WSAAccept函数错误", "解析地址错误",
    "IOCPConnect错误",  "WSASend错误",     "WSASend错误",
  };
  if (code < 0 || code >= (int)(sizeof(kTexts) / sizeof(kTexts[0])))
    return "未定义的错误";
  return kTexts[code];
}

}  // namespace weftio
