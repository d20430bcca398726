/*
 * Holds a document's Cos objects in memory for the host: each object is created in mObjects and
 * addressed by its pointer, which also serves as the id in CosObj handles. The constructor makes a
 * root Pages node; pages are added under it or under extra Pages nodes, and mPages lists them in
 * the order they were added, which gives their indexes. Box and rotation lookups walk a page's
 * Parent chain with a visited set against cycles, while setBox writes the page's own entry. Faults
 * registered in mFaults per operation and page index make check throw damagedPage, and saving
 * always throws.
 */
#include "MemoryDocument.h"

#include "../core/HostException.h"

#include <algorithm>
#include <set>

namespace host {

MemoryDocument::MemoryDocument() {
    mRoot = newDict();
    put(mRoot, "Type", newName("Pages"));
}

// Other objects and CosObj ids keep the returned pointer, so it must stay valid while more objects
// are added.
MemoryDocument::Object* MemoryDocument::newObject(CosType type) {
    mObjects.emplace_back();
    mObjects.back().type = type;
    return &mObjects.back();
}

MemoryDocument::Object* MemoryDocument::newDict() {
    return newObject(CosDict);
}
MemoryDocument::Object* MemoryDocument::newStream() {
    return newObject(CosStream);
}

MemoryDocument::Object* MemoryDocument::newArray(std::vector<Object*> items) {
    Object* array = newObject(CosArray);
    array->items = std::move(items);
    return array;
}

MemoryDocument::Object* MemoryDocument::newInteger(double value) {
    Object* number = newObject(CosInteger);
    number->number = value;
    return number;
}

MemoryDocument::Object* MemoryDocument::newReal(double value) {
    Object* number = newObject(CosFixed);
    number->number = value;
    return number;
}

MemoryDocument::Object* MemoryDocument::newName(const std::string& name) {
    Object* object = newObject(CosName);
    object->text = name;
    return object;
}

MemoryDocument::Object* MemoryDocument::newString(const std::string& text) {
    Object* object = newObject(CosString);
    object->text = text;
    return object;
}

MemoryDocument::Object* MemoryDocument::newNull() {
    return newObject(CosNull);
}

// Four reals in the order given; addPage uses it for a 612 by 792 media box.
MemoryDocument::Object* MemoryDocument::newRect(double x0, double y0, double x1, double y1) {
    return newArray({newReal(x0), newReal(y0), newReal(x1), newReal(y1)});
}

// An existing key keeps its place and gets the new value; a new key is appended, so a dictionary
// never holds a key twice and keeps insertion order.
void MemoryDocument::put(Object* dict, const std::string& key, Object* value) {
    for (auto& entry : dict->entries)
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    dict->entries.emplace_back(key, value);
}

// Returns a stored Null object as it is; entry() is the lookup that treats Null as absent.
MemoryDocument::Object* MemoryDocument::get(const Object* dict, const std::string& key) {
    for (const auto& entry : dict->entries)
        if (entry.first == key)
            return entry.second;
    return nullptr;
}

// Kids is created on first use; a Pages node is never added to mPages, so only pages count towards
// pageCount.
MemoryDocument::Object* MemoryDocument::addPagesNode(Object* parent) {
    Object* node = newDict();
    put(node, "Type", newName("Pages"));
    put(node, "Parent", parent);
    Object* kids = get(parent, "Kids");
    if (kids == nullptr) {
        kids = newArray();
        put(parent, "Kids", kids);
    }
    kids->items.push_back(node);
    return node;
}

// A null parent means the root. The page goes into both its parent's Kids and mPages, so its index
// is the order of addPage calls, not its position in the tree: a page added under a node and then
// one added to the root get indexes 0 and 1.
MemoryDocument::Object* MemoryDocument::addPage(Object* parent, bool withMediaBox) {
    if (parent == nullptr)
        parent = mRoot;
    Object* page = newDict();
    put(page, "Type", newName("Page"));
    put(page, "Parent", parent);
    if (withMediaBox)
        put(page, "MediaBox", newRect(0, 0, 612, 792));
    Object* kids = get(parent, "Kids");
    if (kids == nullptr) {
        kids = newArray();
        put(parent, "Kids", kids);
    }
    kids->items.push_back(page);
    mPages.push_back(page);
    return page;
}

int MemoryDocument::pageCount() {
    return static_cast<int>(mPages.size());
}

void MemoryDocument::checkRange(int index) {
    if (index < 0 || index >= pageCount())
        throw HostException(HostError::pageOutOfRange, "page index " + std::to_string(index) +
                                                           " is out of range (" +
                                                           std::to_string(pageCount()) + " pages)");
}

// The range is checked before faults, so a registered fault for a missing page is never reached; a
// fault is looked up by operation and page index.
void MemoryDocument::check(Operation operation, int index) {
    checkRange(index);
    auto fault = mFaults.find({operation, index});
    if (fault != mFaults.end())
        throw HostException(HostError::damagedPage, fault->second);
}

void MemoryDocument::loadPage(int index) {
    check(Operation::acquirePage, index);
}

void MemoryDocument::releasePage(int index) {
    check(Operation::releasePage, index);
}

// A key whose value is an explicit Null counts as missing here.
MemoryDocument::Object* MemoryDocument::entry(const Object* dict, const std::string& key) {
    Object* value = get(dict, key);
    return value != nullptr && value->type != CosNull ? value : nullptr;
}

// A null object gives the handle {nullptr, 0}.
CosObj MemoryDocument::cosObjOf(Object* object) {
    if (object == nullptr)
        return CosObj{nullptr, 0};
    return CosObj{static_cast<DocumentBackend*>(this), reinterpret_cast<uintptr_t>(object)};
}

CosObj MemoryDocument::pageObject(int index) {
    checkRange(index);
    return cosObjOf(mPages[static_cast<size_t>(index)]);
}

// Only the store is checked; the id is turned back into the object pointer that cosObjOf made.
MemoryDocument::Object* MemoryDocument::objectOf(CosObj obj) {
    if (obj.store != static_cast<DocumentBackend*>(this))
        throw HostException(HostError::badParameter, "a Cos object of another document");
    return reinterpret_cast<Object*>(obj.id);
}

MemoryDocument::Object* MemoryDocument::dictionaryOf(CosObj obj, const char* operation) {
    Object* object = objectOf(obj);
    if (object->type != CosDict && object->type != CosStream)
        throw HostException(HostError::badParameter, std::string(operation) + ": not a dictionary or stream");
    return object;
}

CosType MemoryDocument::objectType(CosObj obj) {
    return objectOf(obj)->type;
}

bool MemoryDocument::dictKnown(CosObj dict, const char* key) {
    return entry(dictionaryOf(dict, "CosDictKnown"), key) != nullptr;
}

CosObj MemoryDocument::dictGet(CosObj dict, const char* key) {
    return cosObjOf(entry(dictionaryOf(dict, "CosDictGet"), key));
}

// The first node on the chain with the entry decides: own on the page, inherited on an ancestor. A
// non-dictionary Parent or a node met twice ends the walk, and with no entry the default BoxEntry
// comes back. A malformed entry keeps its source and a problem text, e.g. [0 0 612] gives "3
// elements, not 4".
BoxEntry MemoryDocument::findBox(int index, const char* boxName) {
    check(Operation::getBox, index);
    BoxEntry found;
    std::set<const Object*> visited;
    const Object* node = mPages[static_cast<size_t>(index)];
    for (bool own = true; node != nullptr && node->type == CosDict && visited.insert(node).second;
         own = false) {
        if (const Object* box = entry(node, boxName)) {
            found.source = own ? BoxEntry::Source::own : BoxEntry::Source::inherited;
            if (box->type != CosArray)
                found.problem = "not an array";
            else if (box->items.size() != 4)
                found.problem = std::to_string(box->items.size()) + " elements, not 4";
            // Items are checked only while no problem has been found, so a non-array or
            // wrong-length entry is never indexed.
            for (size_t i = 0; found.problem.empty() && i < 4; ++i) {
                const Object* item = box->items[i];
                if (item == nullptr || (item->type != CosInteger && item->type != CosFixed))
                    found.problem = "element " + std::to_string(i + 1) + " is not a number";
            }
            found.malformed = !found.problem.empty();
            if (!found.malformed) {
                found.x0 = box->items[0]->number;
                found.y0 = box->items[1]->number;
                found.x1 = box->items[2]->number;
                found.y1 = box->items[3]->number;
            }
            return found;
        }
        node = entry(node, "Parent");
    }
    return found;
}

// This walk uses get rather than entry, so a Null or other non-number Rotate stops it with 0; a
// number is truncated, e.g. 90.0 becomes 90.
int MemoryDocument::pageRotation(int index) {
    loadPage(index);
    std::set<const Object*> visited;
    for (const Object* node = mPages[static_cast<size_t>(index)];
         node != nullptr && node->type == CosDict && visited.insert(node).second;
         node = get(node, "Parent")) {
        if (const Object* rotate = get(node, "Rotate"))
            return rotate->type == CosInteger || rotate->type == CosFixed ? static_cast<int>(rotate->number)
                                                                          : 0;
    }
    return 0;
}

void MemoryDocument::setBox(int index, const char* boxName, const ASFixedRect& rect) {
    const std::string name = boxName;
    if (name == "CropBox")
        check(Operation::setCropBox, index);
    else if (name == "MediaBox")
        check(Operation::setMediaBox, index);
    else
        checkRange(index);
    // ASFixed is 16.16 fixed point: 612 × 65536 has no remainder and becomes the integer 612,
    // while 32768 becomes the real 0.5. The array order is left, bottom, right, top.
    auto number = [this](ASFixed value) {
        return value % 65536 == 0 ? newInteger(value / 65536) : newReal(value / 65536.0);
    };
    put(mPages[static_cast<size_t>(index)], boxName,
        newArray({number(rect.left), number(rect.bottom), number(rect.right), number(rect.top)}));
}

// Only the page's own entry is removed; a box inherited from a parent stays in effect.
void MemoryDocument::removeBox(int index, const char* boxName) {
    checkRange(index);
    auto& entries = mPages[static_cast<size_t>(index)]->entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [boxName](const auto& entry) { return entry.first == boxName; }),
                  entries.end());
}

// Always throws fileWrite, whatever the mode.
void MemoryDocument::save(const std::string& path, SaveMode) {
    throw HostException(HostError::fileWrite, "an in-memory document cannot be saved to " + path);
}

} // namespace host
