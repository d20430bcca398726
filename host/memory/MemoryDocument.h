// A document held in memory as a small graph of Cos objects, built by code. It stands in where no PDF
// library is available (the Windows host under Wine) and where a test needs a precise fixture or an
// injected fault: any page operation of the host (acquire, get box, set crop box, set media box,
// release) can be made to raise a host exception on a chosen page.
#pragma once

#include "../core/DocumentBackend.h"

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace host {

class MemoryDocument : public DocumentBackend {
  public:
    struct Object {
        CosType type = CosNull;
        double number = 0;                                    // CosInteger, CosFixed
        bool boolean = false;                                 // CosBoolean
        std::string text;                                     // CosName, CosString
        std::vector<Object*> items;                           // CosArray
        std::vector<std::pair<std::string, Object*>> entries; // CosDict, and a CosStream's dictionary
    };

    MemoryDocument();

    // Building blocks. Objects live as long as the document.
    Object* newDict();
    Object* newStream();
    Object* newArray(std::vector<Object*> items = {});
    Object* newInteger(double value);
    Object* newReal(double value);
    Object* newName(const std::string& name);
    Object* newString(const std::string& text);
    Object* newNull();
    Object* newRect(double x0, double y0, double x1, double y1);
    static void put(Object* dict, const std::string& key, Object* value);
    static Object* get(const Object* dict, const std::string& key);

    // The root of the page tree (a /Pages node).
    Object* root() { return mRoot; }
    // A /Pages node under `parent`.
    Object* addPagesNode(Object* parent);
    // A page at the end of the document, under `parent` (the root when null); MediaBox 0 0 612 792 unless
    // `withMediaBox` is false.
    Object* addPage(Object* parent = nullptr, bool withMediaBox = true);
    Object* page(int index) { return mPages.at(static_cast<size_t>(index)); }

    // The page operations a fault can be injected into.
    enum class Operation { acquirePage, getBox, setCropBox, setMediaBox, releasePage };
    // From now on, `operation` on page `index` raises HostException(damagedPage, message).
    void failAt(Operation operation, int index, const std::string& message) {
        mFaults[{operation, index}] = message;
    }

    int pageCount() override;
    void loadPage(int index) override;
    void releasePage(int index) override;
    CosObj pageObject(int index) override;
    CosType objectType(CosObj obj) override;
    bool dictKnown(CosObj dict, const char* key) override;
    CosObj dictGet(CosObj dict, const char* key) override;
    BoxEntry findBox(int index, const char* boxName) override;
    void setBox(int index, const char* boxName, const ASFixedRect& rect) override;
    void removeBox(int index, const char* boxName) override;
    int pageRotation(int index) override;
    // An in-memory document has no file form; saving raises.
    void save(const std::string& path, SaveMode mode) override;

    CosObj cosObjOf(Object* object);

  private:
    Object* newObject(CosType type);
    Object* objectOf(CosObj obj);
    Object* dictionaryOf(CosObj obj, const char* operation);
    // Raises pageOutOfRange for an index outside the document.
    void checkRange(int index);
    // Raises as checkRange does, and the fault injected into `operation` on that page, if any.
    void check(Operation operation, int index);
    // A dictionary's entry `key`; null when it is absent or its value is null, which PDF treats alike.
    static Object* entry(const Object* dict, const std::string& key);

    std::deque<Object> mObjects;
    Object* mRoot = nullptr;
    std::vector<Object*> mPages;
    std::map<std::pair<Operation, int>, std::string> mFaults;
};

} // namespace host
