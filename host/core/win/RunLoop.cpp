// One turn of the Windows host's message loop: every message waiting in the thread's queue is
// dispatched, without waiting for more. A quit request is left in the queue for the loop that ends on it.
#include "../Host.h"
#include "../HostPlatform.h"

#include <windows.h>

namespace host {

void runEventLoopOnce() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace host
