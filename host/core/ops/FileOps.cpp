// The host's file system, as far as a plug-in reads its own files through it, and memory streams.
#include "../Host.h"
#include "../HostOperations.h"
#include "../HostPlatform.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace host {
namespace ops {

namespace {

// The one file system of this host; its handle is never null.
struct DefaultFileSys {};
// Only this object's address matters: it is the one handle accepted as a file system.
DefaultFileSys gDefaultFileSys;

// Any other handle, null included, raises badParameter.
void checkFileSys(ASFileSys fileSys, const char* operation) {
    if (fileSys != reinterpret_cast<ASFileSys>(&gDefaultFileSys))
        throw HostException(HostError::badParameter, std::string(operation) + ": not a file system");
}

// A closed file is refused as well as null, so every read after ASFileClose raises.
HostFile* openFileOf(ASFile file, const char* operation) {
    HostFile* hostFile = reinterpret_cast<HostFile*>(file);
    if (hostFile == nullptr || !hostFile->open)
        throw HostException(HostError::badParameter, std::string(operation) + ": not an open file");
    return hostFile;
}

} // namespace

ASFileSys ASGetDefaultFileSys(void) {
    traceCall("ASGetDefaultFileSys");
    return reinterpret_cast<ASFileSys>(&gDefaultFileSys);
}

ASPathName ASFileSysCreatePathName(ASFileSys fileSys, ASAtom pathSpecType, const void* pathSpec,
                                   const void* mustBeZero) {
    Host& host = Host::current();
    const char* kind = host.atoms().toString(pathSpecType);
    // The kind is traced before it is checked, so an unknown atom shows as "?" in the trace.
    traceCall("ASFileSysCreatePathName", [kind] { return std::string(kind != nullptr ? kind : "?"); });
    checkFileSys(fileSys, "ASFileSysCreatePathName");
    if (kind == nullptr || pathSpec == nullptr || mustBeZero != nullptr)
        throw HostException(HostError::badParameter, "ASFileSysCreatePathName: bad path description");
    std::string path;
    // A description of a kind this platform does not read gives no path name rather than an error;
    // on macOS only "CFURLRef" is read.
    if (!pathFromDescription(kind, pathSpec, path))
        return nullptr;
    return reinterpret_cast<ASPathName>(host.newPathName(path));
}

// Only the arguments are checked; the path name stays with the host.
void ASFileSysReleasePath(ASFileSys fileSys, ASPathName path) {
    traceCall("ASFileSysReleasePath");
    checkFileSys(fileSys, "ASFileSysReleasePath");
    if (path == nullptr)
        throw HostException(HostError::badParameter, "ASFileSysReleasePath: no path");
}

// Only reading is offered. A file that cannot be read gives the error code fileRead and no file.
ASErrorCode ASFileSysOpenFile(ASFileSys fileSys, ASPathName path, ASUns16 mode, ASFile* file) {
    traceCall("ASFileSysOpenFile");
    checkFileSys(fileSys, "ASFileSysOpenFile");
    // The mode must be exactly ASFILE_READ; any other mode raises rather than returning an error
    // code.
    if (path == nullptr || file == nullptr || mode != ASFILE_READ)
        throw HostException(HostError::badParameter, "ASFileSysOpenFile: bad path, mode or result");
    *file = nullptr;
    const std::string& name = reinterpret_cast<HostPathName*>(path)->path;
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return static_cast<ASErrorCode>(HostError::fileRead);
    HostFile* opened = Host::current().newFile();
    opened->path = name;
    // The whole file is read at open; reads, the length and closing work on these bytes only.
    opened->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        // The half-read file stays with the host but is marked closed and never handed out.
        opened->open = false;
        return static_cast<ASErrorCode>(HostError::fileRead);
    }
    *file = reinterpret_cast<ASFile>(opened);
    return 0;
}

ASInt32 ASFileGetEOF(ASFile file) {
    traceCall("ASFileGetEOF");
    HostFile* hostFile = openFileOf(file, "ASFileGetEOF");
    // 0x7FFFFFFF is the largest ASInt32; a larger file raises instead of reporting a wrapped
    // length.
    if (hostFile->bytes.size() > 0x7FFFFFFF)
        throw HostException(HostError::fileRead, "ASFileGetEOF: " + hostFile->path + " is too large");
    return static_cast<ASInt32>(hostFile->bytes.size());
}

ASInt32 ASFileRead(ASFile file, char* buffer, ASInt32 count) {
    traceCall("ASFileRead");
    HostFile* hostFile = openFileOf(file, "ASFileRead");
    if (buffer == nullptr || count < 0)
        throw HostException(HostError::badParameter, "ASFileRead: no buffer");
    // The position only grows by what was copied, so it never passes the size. For 10 bytes at
    // position 8, a count of 5 copies 2, leaves position at 10, and the next read returns 0.
    size_t left = hostFile->bytes.size() - hostFile->position;
    size_t n = std::min(left, static_cast<size_t>(count));
    std::memcpy(buffer, hostFile->bytes.data() + hostFile->position, n);
    hostFile->position += n;
    return static_cast<ASInt32>(n);
}

ASInt32 ASFileClose(ASFile file) {
    traceCall("ASFileClose");
    HostFile* hostFile = openFileOf(file, "ASFileClose");
    hostFile->open = false;
    // Swapping with an empty vector releases the bytes' storage, which clear alone would keep.
    std::vector<char>().swap(hostFile->bytes);
    return 0;
}

ASStm ASMemStmRdOpen(char* data, ASUns32 length) {
    traceCall("ASMemStmRdOpen", [length] { return std::to_string(length) + " bytes"; });
    // A null pointer is accepted for an empty stream.
    if (data == nullptr && length > 0)
        throw HostException(HostError::badParameter, "ASMemStmRdOpen: no data");
    HostStream* stream = Host::current().newStream();
    stream->data = data;
    stream->length = length;
    return reinterpret_cast<ASStm>(stream);
}

} // namespace ops
} // namespace host
