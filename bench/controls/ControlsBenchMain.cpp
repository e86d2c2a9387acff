// The controls benchmarks share one application, made in main.

#include "bench/common/GuiBenchMain.h"

int main(int argc, char** argv) { return benchgui::Main(argc, argv); }
