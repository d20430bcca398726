// The host interface in one list: every table the plug-in imports and every operation it calls, with
// the operation's signature and selector (its position in the table). Everything else is derived from
// this file: the plug-in's import list (sdk/PIImports.cpp), its call functions (sdk/HostCalls.h), the
// host's declarations and tables (host/core/HostOperations.h, host/core/HostTables.cpp) and the table
// versions a default host offers (host/core/Host.cpp).
//
// Adding an operation is one line in its table's list below, plus its host implementation: a function
// of the same name and signature in namespace host::ops (host/core/ops/). Adding a table is one line in
// KALVET_ALL_TABLES. Nothing else is edited by hand. A selector given to two operations of one table on
// the same platform fails the build (the check at the end of this file).
//
// An operation is X(result, name, (parameters), (arguments), windowsSelector, macSelector). Selectors
// differ between the two platforms, as they do in the real host; every build defines exactly one of
// KALVET_PLATFORM_WIN and KALVET_PLATFORM_MAC and sees only its own. An entry that exists on one
// platform only is wrapped in KALVET_ON_WIN(...) or KALVET_ON_MAC(...).
//
// Example. The entry
//     X(void, AVAppGetVersion, (ASInt16 * major, ASInt16 * minor), (major, minor), 1, 1)
// in KALVET_ACROVIEW_OPS, a table imported as X(AcroView, "AcroView", ..., KALVET_ACROVIEW_OPS), becomes
//     enum AcroViewSelectors { ..., AVAppGetVersionSEL = 1, ... };                   // below
//     typedef void(ACCB1* AVAppGetVersionSELPROTO)(ASInt16* major, ASInt16* minor);   // below
//     static inline void AVAppGetVersion(ASInt16* major, ASInt16* minor) {           // HostCalls.h
//         return reinterpret_cast<AVAppGetVersionSELPROTO>(gAcroViewHFT[AVAppGetVersionSEL])(major, minor);
//     }
//     void ACCB1 host::ops::AVAppGetVersion(ASInt16* major, ASInt16* minor);          // HostOperations.h
//     mTables["AcroView"][AVAppGetVersionSEL] = &host::ops::AVAppGetVersion;          // HostTables.cpp
// so that plug-in code calls AVAppGetVersion(&major, &minor) and lands in the host's function of that
// name through slot 1 of the host's "AcroView" table.
#pragma once

#include "ASTypes.h"

#include <initializer_list>

#if defined(KALVET_PLATFORM_WIN) == defined(KALVET_PLATFORM_MAC)
#error "define exactly one of KALVET_PLATFORM_WIN and KALVET_PLATFORM_MAC"
#endif

// KALVET_ON_WIN(entry) and KALVET_ON_MAC(entry): the entry on its own platform only. KALVET_SEL picks
// this platform's selector of an operation.
#if defined(KALVET_PLATFORM_WIN)
#define KALVET_ON_WIN(...) __VA_ARGS__
#define KALVET_ON_MAC(...)
#define KALVET_SEL(windowsSelector, macSelector) (windowsSelector)
#else
#define KALVET_ON_WIN(...)
#define KALVET_ON_MAC(...) __VA_ARGS__
#define KALVET_SEL(windowsSelector, macSelector) (macSelector)
#endif

// An entry of a table is any function; callers cast it to the operation's own type.
typedef void(ACCB1* HFTEntry)(void);
typedef HFTEntry* HFT;

// Names, interned strings and callbacks.
#define KALVET_CORE_OPS(X)                                                                                   \
    X(ASAtom, ASAtomFromString, (const char* nameStr), (nameStr), 1, 2)                                      \
    X(const char*, ASAtomGetString, (ASAtom atm), (atm), 2, 1)                                               \
    X(ASCallback, ASCallbackCreate, (ExtensionID extensionID, ASCallback proc), (extensionID, proc), 3, 3)   \
    X(void, ASCallbackDestroy, (ASCallback proc), (proc), 4, 4)

// Host memory blocks, the host's file system and memory streams.
#define KALVET_ACROSUPPORT_OPS(X)                                                                            \
    X(void*, ASmalloc, (size_t nBytes), (nBytes), 1, 2)                                                      \
    X(void, ASfree, (void* ptr), (ptr), 2, 1)                                                                \
    X(ASFileSys, ASGetDefaultFileSys, (void), (), 3, 4)                                                      \
    X(ASPathName, ASFileSysCreatePathName,                                                                   \
      (ASFileSys fileSys, ASAtom pathSpecType, const void* pathSpec, const void* mustBeZero),                \
      (fileSys, pathSpecType, pathSpec, mustBeZero), 4, 3)                                                   \
    X(void, ASFileSysReleasePath, (ASFileSys fileSys, ASPathName path), (fileSys, path), 5, 6)               \
    X(ASErrorCode, ASFileSysOpenFile, (ASFileSys fileSys, ASPathName path, ASUns16 mode, ASFile * file),     \
      (fileSys, path, mode, file), 6, 5)                                                                     \
    X(ASInt32, ASFileGetEOF, (ASFile file), (file), 7, 8)                                                    \
    X(ASInt32, ASFileRead, (ASFile file, char* buffer, ASInt32 count), (file, buffer, count), 8, 7)          \
    X(ASInt32, ASFileClose, (ASFile file), (file), 9, 10)                                                    \
    X(ASStm, ASMemStmRdOpen, (char* data, ASUns32 length), (data, length), 10, 9)

// The object layer of a PDF document.
#define KALVET_COS_OPS(X)                                                                                    \
    X(CosType, CosObjGetType, (CosObj obj), (obj), 1, 1)                                                     \
    X(ASBool, CosDictKnown, (CosObj dict, ASAtom key), (dict, key), 2, 3)                                    \
    X(CosObj, CosDictGet, (CosObj dict, ASAtom key), (dict, key), 3, 2)

// Documents and pages.
#define KALVET_PDMODEL_OPS(X)                                                                                \
    X(ASInt32, PDDocGetNumPages, (PDDoc doc), (doc), 1, 1)                                                   \
    X(PDPage, PDDocAcquirePage, (PDDoc doc, ASInt32 pageNum), (doc, pageNum), 2, 2)                          \
    X(void, PDPageRelease, (PDPage page), (page), 3, 4)                                                      \
    X(CosObj, PDPageGetCosObj, (PDPage page), (page), 4, 3)                                                  \
    X(ASBool, PDPageGetBox, (PDPage page, ASAtom boxName, ASFixedRect * box), (page, boxName, box), 5, 7)    \
    X(void, PDPageSetCropBox, (PDPage page, ASFixedRect cropBox), (page, cropBox), 6, 5)                     \
    X(void, PDPageSetMediaBox, (PDPage page, ASFixedRect mediaBox), (page, mediaBox), 7, 6)

// The viewer: application, documents in windows, menus, tool bars and page views. The last entries lend
// the page view's platform drawing surface for one drawing and take it back. Windows: the machine port,
// a record whose second field is the view's device context (HDC). macOS: the view's Core Graphics
// context (CGContextRef), set up as a view's context is: origin at the view's lower left, y upward.
#define KALVET_ACROVIEW_OPS(X)                                                                               \
    X(void, AVAppGetVersion, (ASInt16 * major, ASInt16 * minor), (major, minor), 1, 1)                       \
    X(void, AVAppGetLanguage, (char* buffer), (buffer), 2, 2)                                                \
    X(AVDoc, AVAppGetActiveDoc, (void), (), 3, 4)                                                            \
    X(void*, AVAppGetPreference, (AVPrefsType preference), (preference), 4, 3)                               \
    X(void, AVAppRegisterNotification, (NSelector nsel, ExtensionID owner, void* proc, void* clientData),    \
      (nsel, owner, proc, clientData), 5, 5)                                                                 \
    X(PDDoc, AVDocGetPDDoc, (AVDoc doc), (doc), 6, 7)                                                        \
    X(AVPageView, AVDocGetPageView, (AVDoc doc), (doc), 7, 6)                                                \
    X(PDPage, AVPageViewGetPage, (AVPageView pageView), (pageView), 8, 9)                                    \
    X(void, AVPageViewInvalidateRect, (AVPageView pageView, AVDevRect * area), (pageView, area), 9, 8)       \
    X(AVMenubar, AVAppGetMenubar, (void), (), 10, 10)                                                        \
    X(AVMenu, AVMenubarAcquireMenuByName, (AVMenubar menubar, const char* name), (menubar, name), 11, 12)    \
    X(AVMenu, AVMenuNew, (const char* title, const char* name, ExtensionID owner), (title, name, owner), 12, \
      11)                                                                                                    \
    X(void, AVMenuRelease, (AVMenu menu), (menu), 13, 13)                                                    \
    X(AVMenuItem, AVMenuItemNew,                                                                             \
      (const char* title, const char* name, AVMenu submenu, ASBool longMenusOnly, char shortcut,             \
       ASUns16 flags, AVIcon icon, ExtensionID owner),                                                       \
      (title, name, submenu, longMenusOnly, shortcut, flags, icon, owner), 14, 15)                           \
    X(void, AVMenuAddMenuItem, (AVMenu menu, AVMenuItem item, ASInt32 position), (menu, item, position), 15, \
      14)                                                                                                    \
    X(void, AVMenuItemRelease, (AVMenuItem item), (item), 16, 16)                                            \
    X(void, AVMenuItemSetExecuteProc, (AVMenuItem item, AVExecuteProc proc, void* data), (item, proc, data), \
      17, 18)                                                                                                \
    X(void, AVMenuItemSetComputeEnabledProc, (AVMenuItem item, AVComputeEnabledProc proc, void* data),       \
      (item, proc, data), 18, 17)                                                                            \
    X(void, AVMenuItemSetComputeMarkedProc, (AVMenuItem item, AVComputeMarkedProc proc, void* data),         \
      (item, proc, data), 19, 19)                                                                            \
    X(AVToolButton, AVToolButtonNew, (ASAtom name, AVIcon icon, ASBool longOnly, ASBool isSeparator),        \
      (name, icon, longOnly, isSeparator), 20, 21)                                                           \
    X(void, AVToolButtonSetExecuteProc, (AVToolButton button, AVExecuteProc proc, void* data),               \
      (button, proc, data), 21, 20)                                                                          \
    X(void, AVToolButtonSetHelpText, (AVToolButton button, const char* text), (button, text), 22, 22)        \
    X(void, AVToolButtonSetIcon, (AVToolButton button, AVIcon icon), (button, icon), 23, 24)                 \
    X(AVToolBar, AVAppGetToolBarByName, (const char* name), (name), 24, 23)                                  \
    X(void, AVToolBarAddButton, (AVToolBar toolBar, AVToolButton button, ASBool before, AVToolButton other), \
      (toolBar, button, before, other), 25, 25)                                                              \
    X(void, AVToolBarUpdateButtonStates, (AVToolBar toolBar), (toolBar), 26, 26)                             \
    X(AVIcon, AVAppCreateIconBundle6, (AVIconDataFormat format, AVIconDataRec * dataRecs, ASInt32 count),    \
      (format, dataRecs, count), 27, 28)                                                                     \
    X(void, AVAppRegisterTool, (AVTool tool), (tool), 28, 27)                                                \
    X(ASInt32, AVPageViewGetFirstVisiblePageNum, (AVPageView pageView), (pageView), 29, 30)                  \
    X(ASInt32, AVPageViewGetLastVisiblePageNum, (AVPageView pageView), (pageView), 30, 29)                   \
    X(void, AVPageViewSetPageNum, (AVPageView pageView, ASInt32 pageNum), (pageView, pageNum), 31, 31)       \
    X(void, AVPageViewGetColor, (AVPageView pageView, PDColorValue color), (pageView, color), 32, 33)        \
    X(void, AVPageViewSetColor, (AVPageView pageView, PDColorValue color), (pageView, color), 33, 32)        \
    X(void, AVPageViewRectToDevice, (AVPageView pageView, const ASFixedRect* rect, AVDevRect* devRect),      \
      (pageView, rect, devRect), 34, 35)                                                                     \
    X(void, AVPageViewPointToDevice,                                                                         \
      (AVPageView pageView, const ASFixedPoint* point, AVDevCoord* x, AVDevCoord* y),                        \
      (pageView, point, x, y), 35, 34)                                                                       \
    X(void, AVPageViewDrawRectOutline,                                                                       \
      (AVPageView pageView, const AVDevRect* rect, AVDevSize lineWidth, ASFixed* dashArray,                  \
       ASInt32 arrayLen),                                                                                    \
      (pageView, rect, lineWidth, dashArray, arrayLen), 36, 37)                                              \
    X(void, AVPageViewGetAperture, (AVPageView pageView, AVDevRect * rect), (pageView, rect), 37, 36)        \
    KALVET_ON_WIN(X(void*, AVPageViewAcquireMachinePort, (AVPageView pageView), (pageView), 38, 0))          \
    KALVET_ON_WIN(                                                                                           \
        X(void, AVPageViewReleaseMachinePort, (AVPageView pageView, void* port), (pageView, port), 39, 0))   \
    KALVET_ON_MAC(X(void*, AVPageViewAcquireCGContext, (AVPageView pageView, void* reserved),                \
                    (pageView, reserved), 0, 39))                                                            \
    KALVET_ON_MAC(X(void, AVPageViewReleaseCGContext, (AVPageView pageView, void* reserved, void* context),  \
                    (pageView, reserved, context), 0, 38))

// Tables the plug-in imports but whose operations it does not call yet. They still have to be offered
// at their versions, so they exist with no operations.
#define KALVET_NO_OPS(X)

// Every table, in the order the plug-in imports them: X(variable suffix, host name, least version the
// plug-in needs, version a current host offers, operation list). The variable of a table is
// g<suffix>HFT. The platform tables have their own numbering.
#define KALVET_ALL_TABLES(X)                                                                                 \
    X(AcroSupport, "AcroSupport", ASCalcVersion(8, 0), ASCalcVersion(15, 0), KALVET_ACROSUPPORT_OPS)         \
    X(Core, "Core", ASCalcVersion(5, 0), ASCalcVersion(15, 0), KALVET_CORE_OPS)                              \
    X(Cos, "Cos", ASCalcVersion(6, 0), ASCalcVersion(15, 0), KALVET_COS_OPS)                                 \
    X(PDModel, "PDModel", ASCalcVersion(6, 0), ASCalcVersion(15, 0), KALVET_PDMODEL_OPS)                     \
    X(PDFEditWrite, "PDFEditWrite", ASCalcVersion(6, 0), ASCalcVersion(15, 0), KALVET_NO_OPS)                \
    X(PDFEditRead, "PDFEditRead", ASCalcVersion(6, 0), ASCalcVersion(15, 0), KALVET_NO_OPS)                  \
    X(PDSysFont, "PDSysFont", ASCalcVersion(4, 0), ASCalcVersion(15, 0), KALVET_NO_OPS)                      \
    X(PagePDEContent, "PagePDEContent", ASCalcVersion(6, 0), ASCalcVersion(15, 0), KALVET_NO_OPS)            \
    X(AcroView, "AcroView", ASCalcVersion(6, 0), ASCalcVersion(15, 0), KALVET_ACROVIEW_OPS)                  \
    X(PDSWrite, "PDSWrite", ASCalcVersion(6, 0), ASCalcVersion(15, 0), KALVET_NO_OPS)                        \
    X(PDSRead, "PDSRead", ASCalcVersion(6, 0), ASCalcVersion(15, 0), KALVET_NO_OPS)                          \
    KALVET_ON_WIN(X(Win, "Win", ASCalcVersion(5, 0), ASCalcVersion(5, 0), KALVET_NO_OPS))                    \
    KALVET_ON_MAC(X(Macintosh, "Macintosh", ASCalcVersion(2, 2), ASCalcVersion(2, 2), KALVET_NO_OPS))        \
    X(ASExtra, "ASExtra", ASCalcVersion(6, 0), ASCalcVersion(15, 0), KALVET_NO_OPS)                          \
    X(PDMetadata, "PDMetadata", ASCalcVersion(6, 0), ASCalcVersion(15, 0), KALVET_NO_OPS)                    \
    KALVET_ON_MAC(X(AcroColor, "AcroColorHFT", ASCalcVersion(6, 0), ASCalcVersion(15, 0), KALVET_NO_OPS))

// Selector constants, one per operation: <name>SEL, of one enumeration type per table.
#define KALVET_SELECTOR_ENUM(result, name, params, args, windowsSelector, macSelector)                       \
    name##SEL = KALVET_SEL(windowsSelector, macSelector),
#define KALVET_TABLE_SELECTORS(suffix, hostName, leastVersion, currentVersion, operations)                   \
    enum suffix##Selectors{operations(KALVET_SELECTOR_ENUM) suffix##DummySEL};
KALVET_ALL_TABLES(KALVET_TABLE_SELECTORS)
#undef KALVET_TABLE_SELECTORS

// Function types, one per operation: <name>SELPROTO.
#define KALVET_SELPROTO(result, name, params, args, windowsSelector, macSelector)                            \
    typedef result(ACCB1* name##SELPROTO) params;
#define KALVET_TABLE_SELPROTOS(suffix, hostName, leastVersion, currentVersion, operations)                   \
    operations(KALVET_SELPROTO)
KALVET_ALL_TABLES(KALVET_TABLE_SELPROTOS)
#undef KALVET_TABLE_SELPROTOS

// No two operations of one table share a selector on this platform: the host holds one function per
// slot, so the later of two would take the slot and calls of the other would land in it. Each build
// checks its own platform's selectors.
namespace kalvet_host_tables {
constexpr bool selectorsDiffer(std::initializer_list<int> selectors) {
    for (const int* one = selectors.begin(); one != selectors.end(); ++one)
        for (const int* other = one + 1; other != selectors.end(); ++other)
            if (*one == *other)
                return false;
    return true;
}
} // namespace kalvet_host_tables
#define KALVET_SELECTOR_VALUE(result, name, params, args, windowsSelector, macSelector) name##SEL,
#define KALVET_CHECK_TABLE_SELECTORS(suffix, hostName, leastVersion, currentVersion, operations)             \
    static_assert(kalvet_host_tables::selectorsDiffer({operations(KALVET_SELECTOR_VALUE)}),                  \
                  "two operations of the table \"" hostName "\" have the same selector");
KALVET_ALL_TABLES(KALVET_CHECK_TABLE_SELECTORS)
#undef KALVET_CHECK_TABLE_SELECTORS
#undef KALVET_SELECTOR_VALUE
