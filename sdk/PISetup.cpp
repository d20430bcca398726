// The set-up and handshake glue: negotiates the handshake version, imports the host tables by name
// and least version, and hands the host the plug-in's name and life-cycle callbacks; and the answer
// both entry points give the host.
#include "PISetup.h"
#include "HostCalls.h"

extern "C" ACCB1 ASBool ACCB2 PISetupSDK(ASUns32 handshakeVersion, void* sdkData) {
    PISDKData* data = static_cast<PISDKData*>(sdkData);
    if (handshakeVersion != HANDSHAKE_V0200 || data == nullptr || data->getHFT == nullptr)
        return false;
    gExtensionID = data->extensionID;
    // gPIImports lists "AcroSupport" first; a table the host cannot give at its least version fails the
    // whole set-up, and the host then does not load the plug-in.
    for (const PIImport* import = gPIImports; import->tableName != nullptr; ++import) {
        *import->table = data->getHFT(import->tableName, import->leastVersion);
        if (*import->table == nullptr)
            return false;
    }
    return PIHandshake(handshakeVersion, data->handshakeData);
}

extern "C" ACCB1 ASBool ACCB2 PIHandshake(ASUns32 handshakeVersion, void* handshakeData) {
    if (handshakeVersion != HANDSHAKE_V0200 || handshakeData == nullptr)
        return false;
    PIHandshakeData* hsData = static_cast<PIHandshakeData*>(handshakeData);
    hsData->extensionName = ASAtomFromString(gPIExtensionName);
    hsData->exportHFTsCallback = ASCallbackCreateProto(ASCallback, &PluginExportHFTs);
    hsData->importReplaceAndRegisterCallback =
        ASCallbackCreateProto(ASCallback, &PluginImportReplaceAndRegister);
    hsData->initCallback = ASCallbackCreateProto(ASCallback, &PluginInit);
    hsData->unloadCallback = ASCallbackCreateProto(ASCallback, &PluginUnload);
    return true;
}

ASBool PIAnswerEntry(ASInt32 appHandshakeVersion, ASInt32* handshakeVersion, PISetupSDKProcType* setupProc) {
    if (static_cast<ASUns32>(appHandshakeVersion) < HANDSHAKE_V0200 || handshakeVersion == nullptr ||
        setupProc == nullptr)
        return false;
    *handshakeVersion = static_cast<ASInt32>(HANDSHAKE_V0200);
    *setupProc = &PISetupSDK;
    return true;
}
