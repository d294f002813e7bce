#include "platform/json/JSONKeyTable.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// "abcde" and "axcye" agree in length and in the bytes the hash reads, so they share a bucket
// and only the comparison tells them apart; "" and a one-byte key are the shortest keys.
TEST(JSONKeyTableTest, FindsEachKeyAtItsSlotAndNothingElse) {
    const std::vector<std::string> keys = {"abcde", "axcye", "", "a", "showId", "showTitle"};
    const JSONKeyTable table(keys);
    for (std::size_t slot = 0; slot < keys.size(); ++slot) {
        EXPECT_EQ(table.slotOfKey(keys[slot]), slot) << keys[slot];
    }
    for (const char* missing : {"abzde", "b", "showid", "showTitle ", "abcd"}) {
        EXPECT_EQ(table.slotOfKey(missing), std::nullopt) << missing;
    }
}

TEST(JSONKeyTableTest, AnEmptyTableFindsNothing) {
    EXPECT_EQ(JSONKeyTable().slotOfKey("a"), std::nullopt);
    EXPECT_EQ(JSONKeyTable(std::vector<std::string>{}).slotOfKey(""), std::nullopt);
}

}  // namespace
