// Plug-in side of the host interface: one table pointer per imported table (gCoreHFT, gAcroViewHFT, ...)
// and one inline function per host operation, named as the host names it, that calls through the
// operation's selector in its table. Plug-in code calls AVAppGetVersion(&major, &minor) and never
// touches a selector itself.
#pragma once

#include "PISetup.h"

#define KALVET_DECLARE_TABLE_VARIABLE(suffix, hostName, leastVersion, currentVersion, operations)            \
    extern HFT g##suffix##HFT;
KALVET_ALL_TABLES(KALVET_DECLARE_TABLE_VARIABLE)
#undef KALVET_DECLARE_TABLE_VARIABLE

// The table of an operation is found by the type of its selector: each table's selectors are an
// enumeration of their own (HostTables.h).
#define KALVET_TABLE_OF_SELECTORS(suffix, hostName, leastVersion, currentVersion, operations)                \
    static inline HFT hostTableOf(suffix##Selectors) {                                                       \
        return g##suffix##HFT;                                                                               \
    }
KALVET_ALL_TABLES(KALVET_TABLE_OF_SELECTORS)
#undef KALVET_TABLE_OF_SELECTORS

#define KALVET_DEFINE_CALL(result, name, params, args, windowsSelector, macSelector)                         \
    static inline result name params {                                                                       \
        return reinterpret_cast<name##SELPROTO>(hostTableOf(name##SEL)[name##SEL]) args;                     \
    }
#define KALVET_TABLE_CALLS(suffix, hostName, leastVersion, currentVersion, operations)                       \
    operations(KALVET_DEFINE_CALL)
KALVET_ALL_TABLES(KALVET_TABLE_CALLS)
#undef KALVET_TABLE_CALLS
#undef KALVET_DEFINE_CALL

// Wraps a procedure of the plug-in as a host callback owned by this plug-in.
#define ASCallbackCreateProto(procType, proc)                                                                \
    reinterpret_cast<procType>(ASCallbackCreate(gExtensionID, reinterpret_cast<ASCallback>(proc)))
