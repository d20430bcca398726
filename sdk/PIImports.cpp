// The host tables this plug-in imports and the least version of each (every entry is required), and
// the handles the set-up glue fills: one pointer per table and the plug-in's extension handle.
#include "PISetup.h"

#define KALVET_DEFINE_TABLE_VARIABLE(suffix, hostName, ops) HFT g##suffix##HFT = nullptr;
KALVET_ALL_TABLES(KALVET_DEFINE_TABLE_VARIABLE)
#undef KALVET_DEFINE_TABLE_VARIABLE

ExtensionID gExtensionID = nullptr;

extern "C" const PIImport gPIImports[] = {
    {"AcroSupport", &gAcroSupportHFT, ASCalcVersion(8, 0)},
    {"Core", &gCoreHFT, ASCalcVersion(5, 0)},
    {"Cos", &gCosHFT, ASCalcVersion(6, 0)},
    {"PDModel", &gPDModelHFT, ASCalcVersion(6, 0)},
    {"PDFEditWrite", &gPDFEditWriteHFT, ASCalcVersion(6, 0)},
    {"PDFEditRead", &gPDFEditReadHFT, ASCalcVersion(6, 0)},
    {"PDSysFont", &gPDSysFontHFT, ASCalcVersion(4, 0)},
    {"PagePDEContent", &gPagePDEContentHFT, ASCalcVersion(6, 0)},
    {"AcroView", &gAcroViewHFT, ASCalcVersion(6, 0)},
    {"PDSWrite", &gPDSWriteHFT, ASCalcVersion(6, 0)},
    {"PDSRead", &gPDSReadHFT, ASCalcVersion(6, 0)},
#if defined(KALVET_PLATFORM_WIN)
    {"Win", &gWinHFT, ASCalcVersion(5, 0)},
#else
    {"Macintosh", &gMacintoshHFT, ASCalcVersion(2, 2)},
#endif
    {"ASExtra", &gASExtraHFT, ASCalcVersion(6, 0)},
    {"PDMetadata", &gPDMetadataHFT, ASCalcVersion(6, 0)},
#if defined(KALVET_PLATFORM_MAC)
    {"AcroColorHFT", &gAcroColorHFT, ASCalcVersion(6, 0)},
#endif
    {nullptr, nullptr, 0},
};
