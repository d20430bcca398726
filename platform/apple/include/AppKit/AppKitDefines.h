// AppKit stand-in: the linkage of AppKit's C functions and variables.
#pragma once

#ifdef __cplusplus
#define APPKIT_EXTERN extern "C"
#else
#define APPKIT_EXTERN extern
#endif
