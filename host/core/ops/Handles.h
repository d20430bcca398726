// The host object behind a handle the plug-in passes to an operation. A handle the host did not hand
// out, or no longer holds, makes the operation raise badParameter naming itself and what it expected,
// as the real host raises for a bad parameter.
#pragma once

#include "../Host.h"

#include <string>

namespace host {
namespace ops {

[[noreturn]] inline void raiseBadHandle(const char* operation, const char* expected) {
    throw HostException(HostError::badParameter, std::string(operation) + ": " + expected);
}

// The object of type Object behind `handle`, which the host must own.
template <class Object, class Handle>
Object* ownedObject(Handle handle, const char* operation, const char* expected) {
    Object* object = reinterpret_cast<Object*>(handle);
    if (!Host::current().owns(object))
        raiseBadHandle(operation, expected);
    return object;
}

inline HostWindow* windowOf(AVDoc doc, const char* operation) {
    return ownedObject<HostWindow>(doc, operation, "not an open document window");
}

inline HostDocument* documentOf(PDDoc doc, const char* operation) {
    return ownedObject<HostDocument>(doc, operation, "not an open document");
}

inline HostPage* pageOf(PDPage page, const char* operation) {
    return ownedObject<HostPage>(page, operation, "not a page the plug-in holds");
}

inline HostPageView* pageViewOf(AVPageView pageView, const char* operation) {
    HostPageView* view = reinterpret_cast<HostPageView*>(pageView);
    if (view == nullptr || !Host::current().owns(view->window))
        raiseBadHandle(operation, "not a page view");
    return view;
}

// Menus, items and tool buttons live as long as the host: any handle but null is taken as one.
inline HostMenu* menuOf(AVMenu menu, const char* operation) {
    if (menu == nullptr)
        raiseBadHandle(operation, "no menu");
    return reinterpret_cast<HostMenu*>(menu);
}

inline HostMenuItem* itemOf(AVMenuItem item, const char* operation) {
    if (item == nullptr)
        raiseBadHandle(operation, "no menu item");
    return reinterpret_cast<HostMenuItem*>(item);
}

inline HostToolButton* buttonOf(AVToolButton button, const char* operation) {
    if (button == nullptr)
        raiseBadHandle(operation, "no tool button");
    return reinterpret_cast<HostToolButton*>(button);
}

} // namespace ops
} // namespace host
