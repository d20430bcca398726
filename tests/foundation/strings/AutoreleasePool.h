// An autorelease pool for the length of a scope, for tests of functions that hand out autoreleased
// objects (the host's event loop provides one in the plug-in).
#pragma once

class AutoreleasePool {
  public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

  private:
    void* mPool;
};
