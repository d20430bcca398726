// What each platform half of the plug-in shell supplies to the shared start-up (PluginMain.cpp):
// plugin/win/PluginPlatform.cpp and plugin/mac/PluginPlatform.cpp, which also hold the entry points.
#pragma once

// Start-up step 1: copy the handles the entry point recorded into the process-wide handles that the
// string tables and message boxes read. Windows only; the macOS half does nothing.
void copyEntryHandles();

// Start-up step 3: find the bundle that holds the plug-in's resources. macOS only; the Windows half does
// nothing.
void setupResourceBundle();
