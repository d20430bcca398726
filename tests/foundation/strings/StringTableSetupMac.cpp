// The macOS build reads its tables from the Resources folder of the built Kalvet.acroplugin bundle.
#include "StringTableSetup.h"

#include "tests/support/mac/PluginResources.h"

bool useStringTable(ASInt16 language) {
    return usePluginBundle(language);
}
