// Host types shared by the plug-in and the host: numbers, geometry, handles and Cos objects.
// Plain C layout so that both sides of the library boundary agree on every byte.
#pragma once

#include <stddef.h>
#include <stdint.h>

// One calling convention for every host call and callback. On x86-64 Windows there is only one
// convention, so the markers stay empty there as well; they exist so declarations read like the host's.
#define ACCB1
#define ACCB2
#define ACCBPROTO1
#define ACCBPROTO2

typedef int8_t ASInt8;
typedef int16_t ASInt16;
typedef int32_t ASInt32;
typedef int64_t ASInt64;
typedef uint8_t ASUns8;
typedef uint16_t ASUns16;
typedef uint32_t ASUns32;
typedef uint64_t ASUns64;
typedef ASUns16 ASBool;
typedef ASInt32 ASErrorCode;

// Signed 16.16 fixed point: 0x00010000 is 1.0.
typedef ASInt32 ASFixed;
#define fixedOne ((ASFixed)0x00010000)
#define fixedZero ((ASFixed)0)

// A rectangle in PDF user space (y upwards): left, top, right, bottom.
typedef struct _t_ASFixedRect {
    ASFixed left;
    ASFixed top;
    ASFixed right;
    ASFixed bottom;
} ASFixedRect;

typedef struct _t_ASFixedPoint {
    ASFixed h;
    ASFixed v;
} ASFixedPoint;

// A rectangle in device pixels (y downwards).
typedef struct _t_AVDevRect {
    ASInt32 left;
    ASInt32 top;
    ASInt32 right;
    ASInt32 bottom;
} AVDevRect;

// A device coordinate and a line width in device pixels.
typedef ASInt32 AVDevCoord;
typedef ASInt16 AVDevSize;

// Interned string. 0 is never handed out for a real string.
typedef ASUns32 ASAtom;
#define ASAtomNull ((ASAtom)0)

// Table versions: major in the high 16 bits, minor in the low 16 bits (6.0 is 0x00060000).
typedef ASUns32 ASVersion;
#define ASCalcVersion(major, minor) ((ASVersion)(((ASUns32)(major) << 16) | ((ASUns32)(minor)&0xFFFF)))
#define ASVersionMajor(v) ((ASUns16)((v) >> 16))
#define ASVersionMinor(v) ((ASUns16)((v)&0xFFFF))

// Colour space codes of PDColorValueRec.
#define PDDeviceGray 0
#define PDDeviceRGB 1
typedef struct _t_PDColorValueRec {
    ASInt32 space;
    ASFixed value[4];
} PDColorValueRec, *PDColorValue;

// Opaque handles. Only the host knows what they point at.
typedef struct _t_ASExtension* ExtensionID;
typedef struct _t_AVDoc* AVDoc;
typedef struct _t_PDDoc* PDDoc;
typedef struct _t_PDPage* PDPage;
typedef struct _t_AVPageView* AVPageView;
typedef struct _t_AVMenubar* AVMenubar;
typedef struct _t_AVMenu* AVMenu;
typedef struct _t_AVMenuItem* AVMenuItem;
typedef struct _t_AVToolBar* AVToolBar;
typedef struct _t_AVToolButton* AVToolButton;
typedef struct _t_AVIcon* AVIcon;
typedef struct _t_ASFileSys* ASFileSys;
typedef struct _t_ASPathName* ASPathName;
typedef struct _t_ASFile* ASFile;
typedef struct _t_ASStm* ASStm;

// A Cos object, passed and stored by value. The two fields carry the host's own meaning
// (which document, which object); the object whose fields are both zero is the null object.
typedef struct _t_CosObj {
    void* store;
    uintptr_t id;
} CosObj;

typedef ASInt32 CosType;
#define CosNull 0
#define CosInteger 1
#define CosFixed 2
#define CosBoolean 3
#define CosName 4
#define CosString 5
#define CosDict 6
#define CosArray 7
#define CosStream 8

// Any host callback, as handed to ASCallbackCreate; cast back to its real type where it is called.
typedef void(ACCB1* ASCallback)(void);

// Callback types the host calls.
typedef ASBool(ACCB1* PIExportHFTsProcType)(void);
typedef ASBool(ACCB1* PIImportReplaceAndRegisterProcType)(void);
typedef ASBool(ACCB1* PIInitProcType)(void);
typedef ASBool(ACCB1* PIUnloadProcType)(void);
typedef void(ACCB1* AVExecuteProc)(void* clientData);
typedef ASBool(ACCB1* AVComputeEnabledProc)(void* clientData);
typedef ASBool(ACCB1* AVComputeMarkedProc)(void* clientData);
// The page-view did-draw notification: the view just drawn and the client data of the registration.
typedef void(ACCB1* AVPageViewDidDrawProc)(AVPageView pageView, void* clientData);

// Modes of ASFileSysOpenFile.
#define ASFILE_READ ((ASUns16)1)

// One image of an icon made by AVAppCreateIconBundle6: a stream of the image file and the colour
// format of its pixels (ASAtomNull: as the file has them).
typedef ASInt32 AVIconDataFormat;
typedef struct _t_AVIconDataRec {
    ASStm dataStm;
    ASAtom eColorFormat;
} AVIconDataRec;
// The data format of a PNG image: the two hosts number their formats differently.
#if defined(KALVET_PLATFORM_WIN)
#define kAVIconPNGData ((AVIconDataFormat)0)
#else
#define kAVIconPNGData ((AVIconDataFormat)3)
#endif

// A tool the plug-in registers with AVAppRegisterTool. The host reads the record up to `size` bytes;
// a field the host does not know, or a null procedure, is not used. The record is larger on macOS,
// whose host knows more tool procedures.
typedef struct _t_AVToolRec* AVTool;
typedef ASAtom(ACCB1* AVToolGetTypeProc)(AVTool tool);
typedef struct _t_AVToolRec {
    ASUns32 size;
    void* activate;
    void* deactivate;
    void* doClick;
    void* adjustCursor;
    void* doKeyDown;
    AVToolGetTypeProc getType; // the seventh field: the tool's name as an atom
#if defined(KALVET_PLATFORM_WIN)
    void* moreProcs[4];
#else
    void* moreProcs[17];
#endif
} AVToolRec;

// Notification numbers of AVAppRegisterNotification.
typedef ASInt32 NSelector;
#define AVPageViewDidDrawNSEL ((NSelector)13)

// Preference numbers of AVAppGetPreference.
typedef ASInt32 AVPrefsType;
#define avpPageUnits ((AVPrefsType)39)

// AVMenuAddMenuItem position meaning "after the last item".
#define APPEND_MENUITEM 9999
