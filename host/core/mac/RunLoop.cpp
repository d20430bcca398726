// One turn of the macOS host's run loop: the current thread's Core Foundation run loop in its default
// mode, without waiting, so timers that are due fire. The run loop keeps an autorelease pool per pass.
#include "../Host.h"
#include "../HostPlatform.h"

#include <CoreFoundation/CoreFoundation.h>

namespace host {

void runEventLoopOnce() {
    CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true);
}

} // namespace host
