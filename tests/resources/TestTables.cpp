/*
 * Reads the bytes of a table fixture from KALVET_TEST_TABLES_DIR.
 */
#include "TestTables.h"

#include "tests/support/TestFiles.h"

std::string tableFile(const char* fileName) {
    return kalvet_test::readBytes(kalvet_test::joinPath(KALVET_TEST_TABLES_DIR, fileName));
}
