// The bundle of foundation/mac/ResourceBundle.h, null until the start-up sets it.
#include "foundation/mac/ResourceBundle.h"

CFBundleRef gBundleRef = nullptr;
