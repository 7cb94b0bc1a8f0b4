#include "services/set_aside.hpp"

#include <gtest/gtest.h>

#include "support/temp_folder.hpp"

namespace zv::services {
namespace {

using zv::testing::readFile;
using zv::testing::TempFolder;
using zv::testing::writeFile;

// Each file set aside takes the next free name, its journal and log with it, and
// no earlier copy is ever overwritten.
TEST(SetAside, TakesTheNextFreeNumberedNameAndOverwritesNoCopy) {
    TempFolder folder;
    const auto db = folder / "ZorvelanDB.db";
    writeFile(db.string() + ".damaged-2", "the second copy");
    for (const char* name : {"ZorvelanDB.db.damaged", "ZorvelanDB.db.damaged-3"}) {
        SCOPED_TRACE(name);
        writeFile(db, name);
        writeFile(db.string() + "-journal", std::string(name) + " journal");
        std::string why;
        auto aside = setAside(db, why);
        ASSERT_TRUE(aside) << why;
        EXPECT_EQ(*aside, folder / name);
        EXPECT_EQ(readFile(*aside), name);
        EXPECT_EQ(readFile(aside->string() + "-journal"), std::string(name) + " journal");
        EXPECT_FALSE(std::filesystem::exists(db));
        EXPECT_FALSE(std::filesystem::exists(db.string() + "-journal"));
    }
    EXPECT_EQ(readFile(db.string() + ".damaged-2"), "the second copy");

    std::string why;
    EXPECT_FALSE(setAside(folder / "missing.db", why));
    EXPECT_NE(why, "");
}

}  // namespace
}  // namespace zv::services
