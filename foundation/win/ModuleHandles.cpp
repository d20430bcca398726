// The handles of foundation/win/ModuleHandles.h, null until the start-up copies them.
#include "foundation/win/ModuleHandles.h"

HWND gHostMainWindow = nullptr;
HINSTANCE gModuleInstance = nullptr;
