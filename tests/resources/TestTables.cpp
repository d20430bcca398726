#include "TestTables.h"

#include <fstream>
#include <iterator>

std::string tableFile(const char* fileName) {
    std::ifstream file(std::string(KALVET_TEST_TABLES_DIR) + "/" + fileName, std::ios::binary);
    if (!file)
        ADD_FAILURE() << "no fixture " << fileName;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
