// What the Core Foundation stand-in shares between its files.
#pragma once

// Core Foundation does not check for NULL where its documentation asks for an object: CFRetain(NULL),
// CFRelease(NULL) and CFStringGetLength(NULL) crash a Mac program. The stand-in does the same, with
// the message Core Foundation prints, so that code which passes NULL fails here as it would there.
[[noreturn]] void kalvetCrashOnNull(const char* function);
