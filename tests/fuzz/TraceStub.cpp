// The fuzz targets are built without the core services: trace texts go nowhere.

#include "common/TraceText.h"

namespace trace_detail {
bool IsTraceOn(bool) { return false; }
void PostTraceLine(CString) {}
}  // namespace trace_detail
