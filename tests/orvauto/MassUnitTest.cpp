/*
 * Checks that MassUnitText picks the Russian plural of "тонна" after rounding the mass: 0.6 takes
 * "тонна", 2.4 and 2.5 take "тонны", and 11 to 14 take "тонн" despite their last digits.
 */
#include "orvauto/export/MassUnit.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(MassUnit, FollowsTheRussianPluralOfTheRoundedMass) {
    const struct {
        long double Mass;
        std::string_view Unit;
    } cases[] = {
        {1, "тонна"},    {21, "тонна"},   {101, "тонна"},  {0, "тонн"},  {11, "тонн"},
        {12, "тонн"},    {5, "тонн"},     {20, "тонн"},    {3, "тонны"}, {22, "тонны"},
        {2.4L, "тонны"}, {0.6L, "тонна"}, {2.5L, "тонны"}, {14, "тонн"}, {1000, "тонн"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MassUnitText(c.Mass), c.Unit) << static_cast<double>(c.Mass);
}

} // namespace
} // namespace orv
