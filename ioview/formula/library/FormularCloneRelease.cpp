// The release of an indicator's formula copy, for holders that do not include the library's header.
#include "ioview/IndexParam.h"
#include "ioview/formula/library/FormularLib.h"

void ReleaseFormularClone(long lId)
{
  if (CFormularLib* lib = CFormularLib::Existing()) lib->ReleaseClone(lId);
}
