// Loading a plug-in: what the host passes to the entry point and to the set-up procedure, what the
// handshake hands back, and the import list of host tables with their least versions.
//
// Order of a load: entry point (PlugInMain / AcroPluginMain) -> the host calls the set-up procedure the
// entry point handed out (PISetupSDK) -> it imports every table and calls PIHandshake -> the host calls
// the four life-cycle callbacks of the handshake in order; PluginUnload at shut-down.
#pragma once

#include "HostTables.h"

// Handshake version the glue negotiates.
#define HANDSHAKE_V0200 ((ASUns32)0x00020000)

// What the plug-in hands the host at the handshake.
typedef struct _t_PIHandshakeData {
    ASUns32 size;
    ASAtom extensionName;
    ASCallback exportHFTsCallback;
    ASCallback importReplaceAndRegisterCallback;
    ASCallback initCallback;
    ASCallback unloadCallback;
} PIHandshakeData;

// The host's import service: the table of that name at least at that version, or null when the host has
// no such table or offers it only at an older version.
typedef HFT(ACCB1* ASExtensionMgrGetHFTProc)(const char* tableName, ASVersion leastVersion);

// What the host passes to the set-up procedure.
typedef struct _t_PISDKData {
    ASUns32 size;
    ASUns32 handshakeVersion;
    ExtensionID extensionID;
    ASExtensionMgrGetHFTProc getHFT;
    PIHandshakeData* handshakeData;
} PISDKData;

typedef ASBool(ACCB1* PISetupSDKProcType)(ASUns32 handshakeVersion, void* sdkData);

// Entry data of the macOS build: the second and third fields are bundle references (CFBundleRef).
typedef struct _t_PIMacMainData {
    ASUns32 size;
    void* pluginBundle;
    void* appBundle;
} PIMacMainData;

// Entry data of the Windows build: the host's main window (HWND) and the plug-in module (HINSTANCE).
typedef struct _t_PIWindowsData {
    void* hostMainWindow;
    void* moduleInstance;
} PIWindowsData;

// Entry points, the same contract on both platforms.
typedef ASBool(ACCB1* PIEntryPointProc)(ASInt32 appHandshakeVersion, ASInt32* handshakeVersion,
                                        PISetupSDKProcType* setupProc, void* platformData);
#define KALVET_MAC_ENTRY_NAME "AcroPluginMain"
#define KALVET_WIN_ENTRY_NAME "PlugInMain"

// One table the plug-in imports: its host name, where the pointer goes and the least version accepted.
typedef struct _t_PIImport {
    const char* tableName;
    HFT* table;
    ASVersion leastVersion;
} PIImport;

#ifdef __cplusplus
extern "C" {
#endif

// The import list of this build, in import order ("AcroSupport" first), ended by a null name.
extern const PIImport gPIImports[];

// This plug-in's extension handle, stored by the set-up glue.
extern ExtensionID gExtensionID;

// The set-up glue: imports every table of gPIImports and fills the handshake data.
ACCB1 ASBool ACCB2 PISetupSDK(ASUns32 handshakeVersion, void* sdkData);
ACCB1 ASBool ACCB2 PIHandshake(ASUns32 handshakeVersion, void* handshakeData);

// The answer of both builds' entry points once they have kept their platform data: true, with the
// handshake version 2.0 and PISetupSDK handed out, when the host offers at least that version and
// both places to write them to; false, with nothing written, otherwise.
ASBool PIAnswerEntry(ASInt32 appHandshakeVersion, ASInt32* handshakeVersion, PISetupSDKProcType* setupProc);

// Supplied by the plug-in: its extension name and its four life-cycle callbacks.
extern const char gPIExtensionName[];
ACCB1 ASBool ACCB2 PluginExportHFTs(void);
ACCB1 ASBool ACCB2 PluginImportReplaceAndRegister(void);
ACCB1 ASBool ACCB2 PluginInit(void);
ACCB1 ASBool ACCB2 PluginUnload(void);

#ifdef __cplusplus
}
#endif
