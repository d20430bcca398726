// The message boxes this test program shows. For the whole program every box is answered with its
// button as soon as it shows, and recorded, so that a test can tell which boxes a call showed and no
// box ever waits for a person. macOS build: a desktop driver of the AppKit stand-in; Windows build:
// the real "MsgBox" dialog, compiled into the program, found and answered by a thread timer.
#pragma once

#include <string>
#include <vector>

namespace settings_test {

struct ShownBox {
    std::string title;
    std::string message;
    std::string informative;
};

// The boxes shown since the last call, oldest first.
std::vector<ShownBox> takeShownBoxes();

} // namespace settings_test
