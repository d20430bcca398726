// The object layer: each Cos object names its document store, which answers for it.
#include "../Host.h"
#include "../HostOperations.h"

namespace host {
namespace ops {

namespace {

// The object's store field points at the backend that answers for it; a null store is how the null
// object is told apart.
DocumentBackend* storeOf(CosObj obj) {
    return static_cast<DocumentBackend*>(obj.store);
}

// The atom must be known to the host's table; an unknown atom raises badParameter instead of being
// looked up as a missing key.
const char* keyText(ASAtom key) {
    const char* text = Host::current().atoms().toString(key);
    if (text == nullptr)
        throw HostException(HostError::badParameter, "unknown atom used as a dictionary key");
    return text;
}

// Any object without a store is the null object, which cannot be a dictionary.
DocumentBackend& dictionaryStore(CosObj dict, const char* operation) {
    DocumentBackend* store = storeOf(dict);
    if (store == nullptr)
        throw HostException(HostError::badParameter,
                            std::string(operation) + ": the null object is no dictionary");
    return *store;
}

} // namespace

// Answers CosNull for the null object without asking any backend.
CosType CosObjGetType(CosObj obj) {
    traceCall("CosObjGetType");
    DocumentBackend* store = storeOf(obj);
    return store == nullptr ? CosNull : store->objectType(obj);
}

// The key is turned into text before tracing, so an unknown atom raises before the call appears in
// the trace.
ASBool CosDictKnown(CosObj dict, ASAtom key) {
    const char* name = keyText(key);
    traceCall("CosDictKnown", [name] { return std::string(name); });
    return dictionaryStore(dict, "CosDictKnown").dictKnown(dict, name);
}

CosObj CosDictGet(CosObj dict, ASAtom key) {
    const char* name = keyText(key);
    traceCall("CosDictGet", [name] { return std::string(name); });
    return dictionaryStore(dict, "CosDictGet").dictGet(dict, name);
}

} // namespace ops
} // namespace host
