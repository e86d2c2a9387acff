// A tiny run-time library for the loader tests: one exported function and one exported value.

extern "C" {

__attribute__((visibility("default"))) int PlatformTestAdd(int a, int b) { return a + b; }

__attribute__((visibility("default"))) int g_platformTestValue = 4711;

}
