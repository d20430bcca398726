// What each platform half of the host supplies to the host core, besides opening the plug-in library
// (PluginModule.h) and the scope of an event (EventScope.h). The halves: host/core/mac/ and
// host/core/win/, each with ToolClick.cpp (a tool button's click), Icons.cpp (icons and path
// descriptions) and RunLoop.cpp (one turn of the event loop).
#pragma once

#include "Host.h"

#include <functional>
#include <string>

namespace host {

// Runs `click` as the click of a tool button: the host's window active and a driver ready to answer a
// pop-up menu through Host::popUpOnScreen.
void runToolButtonClick(Host& host, const std::function<void()>& click);

// Decodes the PNG file in `bytes` into `icon`; false when it is no readable PNG.
bool decodePngIcon(const unsigned char* bytes, size_t length, HostIcon& icon);

// The file-system path a path description of kind `kind` names ("CFURLRef" on macOS); false for a
// kind this host does not know or a description that names no file.
bool pathFromDescription(const std::string& kind, const void* description, std::string& path);

// One turn of the current thread's run loop (macOS flavour) or message queue (Windows), without waiting.
void runEventLoopOnce();

} // namespace host
