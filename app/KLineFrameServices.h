#pragma once
// What the running program gives the K-line chart besides the hub: the investment diary as the source of the
// notes it marks under its bars, and the colour-K-line dialog as its formula chooser. Installed once the main
// frame exists and taken away before it goes.
//
// UI thread.

void InstallKLineFrameServices();
void RemoveKLineFrameServices();
