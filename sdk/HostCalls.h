// Plug-in side of the host interface: one table pointer per imported table (gCoreHFT, gAcroViewHFT, ...)
// and one inline function per host operation, named as the host names it, that calls through the
// operation's selector in its table. Plug-in code calls AVAppGetVersion(&major, &minor) and never
// touches a selector itself.
#pragma once

#include "PISetup.h"

#define KALVET_DECLARE_TABLE_VARIABLE(suffix, hostName, ops) extern HFT g##suffix##HFT;
KALVET_ALL_TABLES(KALVET_DECLARE_TABLE_VARIABLE)
#undef KALVET_DECLARE_TABLE_VARIABLE

#define KALVET_DEFINE_CALL(table, result, name, params, args, windowsSelector, macSelector)                  \
    static inline result name params {                                                                       \
        return reinterpret_cast<name##SELPROTO>(table[name##SEL]) args;                                      \
    }

#define KALVET_CALL_IN_Core(...) KALVET_DEFINE_CALL(gCoreHFT, __VA_ARGS__)
#define KALVET_CALL_IN_AcroSupport(...) KALVET_DEFINE_CALL(gAcroSupportHFT, __VA_ARGS__)
#define KALVET_CALL_IN_Cos(...) KALVET_DEFINE_CALL(gCosHFT, __VA_ARGS__)
#define KALVET_CALL_IN_PDModel(...) KALVET_DEFINE_CALL(gPDModelHFT, __VA_ARGS__)
#define KALVET_CALL_IN_AcroView(...) KALVET_DEFINE_CALL(gAcroViewHFT, __VA_ARGS__)

KALVET_CORE_OPS(KALVET_CALL_IN_Core)
KALVET_ACROSUPPORT_OPS(KALVET_CALL_IN_AcroSupport)
KALVET_COS_OPS(KALVET_CALL_IN_Cos)
KALVET_PDMODEL_OPS(KALVET_CALL_IN_PDModel)
KALVET_ACROVIEW_OPS(KALVET_CALL_IN_AcroView)

// Wraps a procedure of the plug-in as a host callback owned by this plug-in.
#define ASCallbackCreateProto(procType, proc)                                                                \
    reinterpret_cast<procType>(ASCallbackCreate(gExtensionID, reinterpret_cast<ASCallback>(proc)))
