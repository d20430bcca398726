#import <Foundation/Foundation.h>

#include "../EventScope.h"

namespace host {

EventScope::EventScope() : mPool([[NSAutoreleasePool alloc] init]) {}

EventScope::~EventScope() {
    [static_cast<NSAutoreleasePool*>(mPool) release];
}

} // namespace host
