#import <Foundation/Foundation.h>

#include "AutoreleasePool.h"

AutoreleasePool::AutoreleasePool() : mPool([[NSAutoreleasePool alloc] init]) {}

AutoreleasePool::~AutoreleasePool() {
    [(NSAutoreleasePool*)mPool release];
}
