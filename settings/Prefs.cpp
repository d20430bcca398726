// The plug-in's one settings store, empty until start-up loads it (setupWithinAppSupport).
#include "settings/CMySettings.h"

CMySettings gPrefs;
