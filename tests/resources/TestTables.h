// The resources a string-table test reads. Each build provides them in its own form: a bundle folder
// made at test time (mac/TestTablesMac.mm) or the modules of the test program and of the plug-in
// (win/TestTablesWin.cpp).
#pragma once

#include "foundation/PluginGlobals.h"
#include "resources/StringTable.h"

#include <gtest/gtest.h>

#include <string>

enum class Tables {
    Test, // the files of tests/resources/tables, among them a suffix-less "MyStrings"
    Real, // the plug-in's own English and German tables
    None, // resources without any table
};

// Points the resource loader at `tables`; false when they cannot be reached.
bool useTables(Tables tables);
// Lets go of whatever useTables reached.
void stopUsingTables();

// The bytes of a file of tests/resources/tables.
std::string tableFile(const char* fileName);

// Leaves no table loaded and the language English when a test ends.
class TablesTest : public ::testing::Test {
  protected:
    void TearDown() override {
        useTables(Tables::None);
        setupMyStrings();
        stopUsingTables();
        gLanguage = 0;
    }
};

template <typename Case>
class TablesCaseTest : public TablesTest, public ::testing::WithParamInterface<Case> {};

// Names each instance of a parameterised test after its case's `name`.
struct CaseName {
    template <typename Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};
