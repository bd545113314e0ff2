// The sprite table's fixed shape.
#include <gtest/gtest.h>

#include "platform/charcode.h"

// Checks that sprite codes from 1 up equal their own table index.
TEST(SpriteTable, NumbersAndSheets) {
  ASSERT_EQ(g_CCodeCount, 154);
  for (int i = 1; i < CHARCODE_NUM; ++i) {
    EXPECT_EQ(g_CharCodeData[i].code, i);
    // Both ends count: 130 and 139 expect sheet 2, 129 sheet 1.
    EXPECT_EQ(g_CharCodeData[i].sheet, (i >= 130 && i <= 139) ? 2 : 1) << i;
  }
  EXPECT_EQ(g_CharCodeData[23].ofs_x2, 120);
  EXPECT_EQ(g_CharCodeData[23].ofs_y2, -13);
}
