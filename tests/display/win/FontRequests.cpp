/*
 * Patches the import table of a loaded module so that its calls to gdi32's CreateFontIndirectA go
 * through recordingCreateFontIndirect, which copies each LOGFONTA into the shared fontRequests
 * list and then calls the saved original. recordFontRequests walks the PE import descriptors to
 * gdi32.dll and steps through the parallel arrays of names and address slots, skipping imports by
 * ordinal. It rewrites the one matching slot while its page is made writable for the moment. The
 * original pointer is kept in gCreateFontIndirect, so recordFontRequests must succeed before any
 * call reaches the recorder.
 */
#include "FontRequests.h"

#include <cstring>

namespace kalvet_test {

namespace {

using CreateFontIndirectProc = HFONT(WINAPI*)(const LOGFONTA*);
CreateFontIndirectProc gCreateFontIndirect = nullptr;

HFONT WINAPI recordingCreateFontIndirect(const LOGFONTA* description) {
    // A null description is passed on to GDI but not recorded, as there is nothing to copy.
    if (description != nullptr)
        fontRequests().push_back(*description);
    return gCreateFontIndirect(description);
}

} // namespace

std::vector<LOGFONTA>& fontRequests() {
    static std::vector<LOGFONTA> requests;
    return requests;
}

bool recordFontRequests(HMODULE module) {
    if (module == nullptr)
        return false;
    BYTE* base = reinterpret_cast<BYTE*>(module);
    const IMAGE_NT_HEADERS* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0)
        return false;
    for (const IMAGE_IMPORT_DESCRIPTOR* library =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         library->Name != 0; ++library) {
        if (_stricmp(reinterpret_cast<const char*>(base + library->Name), "gdi32.dll") != 0)
            continue;
        const IMAGE_THUNK_DATA* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(
            base + (library->OriginalFirstThunk != 0 ? library->OriginalFirstThunk : library->FirstThunk));
        IMAGE_THUNK_DATA* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const IMAGE_IMPORT_BY_NAME* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), "CreateFontIndirectA") != 0)
                continue;
            DWORD protection = 0;
            if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection))
                return false;
            // A second call finds the recorder already in the slot and leaves gCreateFontIndirect
            // as it is, so the saved original is never replaced by the recorder.
            if (slots->u1.Function != reinterpret_cast<ULONG_PTR>(&recordingCreateFontIndirect)) {
                gCreateFontIndirect = reinterpret_cast<CreateFontIndirectProc>(slots->u1.Function);
                slots->u1.Function = reinterpret_cast<ULONG_PTR>(&recordingCreateFontIndirect);
            }
            // The earlier protection is put back before returning true.
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
            return true;
        }
    }
    return false;
}

} // namespace kalvet_test
