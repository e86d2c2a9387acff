#include "controls/FaceInterface.h"

namespace {

IControlFace* g_storeFace = nullptr;

}  // namespace

IControlFace* GetStoreFace() { return g_storeFace; }

void SetStoreFace(IControlFace* pFace) { g_storeFace = pFace; }
