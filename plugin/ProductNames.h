// Names of the product and its maker, as they appear in folders, files and boxes.
#pragma once

constexpr char kProductName[] = "Kalvet";
constexpr char kMakerFolderName[] = "Brenholt";
constexpr char kProductVersion[] = "1.60";
