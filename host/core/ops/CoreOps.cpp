// Names, callbacks and host memory.
#include "../Host.h"
#include "../HostOperations.h"

#include <cstdlib>

namespace host {
namespace ops {

ASAtom ASAtomFromString(const char* nameStr) {
    if (nameStr == nullptr)
        throw HostException(HostError::badParameter, "ASAtomFromString: null string");
    return Host::current().atoms().fromString(nameStr);
}

const char* ASAtomGetString(ASAtom atm) {
    const char* text = Host::current().atoms().toString(atm);
    if (text == nullptr)
        throw HostException(HostError::badParameter, "ASAtomGetString: unknown atom");
    return text;
}

// A callback is the procedure itself: this host calls plug-in code directly on its one thread.
ASCallback ASCallbackCreate(ExtensionID extensionID, ASCallback proc) {
    Host& host = Host::current();
    if (extensionID != reinterpret_cast<ExtensionID>(&host.extension()))
        throw HostException(HostError::badParameter, "ASCallbackCreate: unknown extension");
    host.countCallbackCreated();
    return proc;
}

void ASCallbackDestroy(ASCallback) {}

void* ASmalloc(size_t nBytes) {
    return Host::current().allocate(nBytes);
}

// A null block is ignored, as free ignores it.
void ASfree(void* ptr) {
    if (ptr != nullptr)
        Host::current().free(ptr);
}

} // namespace ops
} // namespace host
