// A library that exports no factory at all.

extern "C" __attribute__((visibility("default"))) int LoaderNoFactoryMarker()
{
  return 1;
}
