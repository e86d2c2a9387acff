#pragma once
// The pictures of the view tools (the business-view, K-line period and K-line tools bars, and the same tools
// on the custom tool bars): one 16 x 16 picture per tool and a greyed one for the tools that show one when
// disabled, drawn by the program and registered as PNG resources under the numbers the bars load.
//
// UI thread.

namespace controls {

// Registers every picture once per run; calling it again is harmless.
void RegisterViewToolPictures();

}  // namespace controls
