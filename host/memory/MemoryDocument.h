// A document held in memory as a small graph of Cos objects, built by code. It stands in where no PDF
// library is available (the Windows host under Wine) and where a test needs a precise fixture or an
// injected fault, such as a page whose loading raises a host exception.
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
    // Loading page `index` raises a host exception with `message` from now on.
    void failPage(int index, const std::string& message) { mFailingPages[index] = message; }

    int pageCount() override;
    void loadPage(int index) override;
    CosObj pageObject(int index) override;
    CosType objectType(CosObj obj) override;
    bool dictKnown(CosObj dict, const char* key) override;
    CosObj dictGet(CosObj dict, const char* key) override;
    BoxEntry findBox(int index, const char* boxName) override;
    void setBox(int index, const char* boxName, const ASFixedRect& rect) override;
    int pageRotation(int index) override;
    // An in-memory document has no file form; saving raises.
    void save(const std::string& path, SaveMode mode) override;

    CosObj cosObjOf(Object* object);

  private:
    Object* newObject(CosType type);
    Object* objectOf(CosObj obj);
    Object* dictionaryOf(CosObj obj, const char* operation);

    std::deque<Object> mObjects;
    Object* mRoot = nullptr;
    std::vector<Object*> mPages;
    std::map<int, std::string> mFailingPages;
};

} // namespace host
