#include "platform/windows/MessageBoxRequest.h"

#include "platform/windows/CentreWindow.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(MessageBoxRequest, FlagsGiveWindowsButtonsDefaultsAndSafestAnswers) {
    struct TCase {
        std::uint32_t Flags;
        std::vector<int> Buttons;
        int Default;
        int Escape;
        int Safest;
    };
    const TCase cases[] = {
        {mb::Ok | mb::IconHand, {id::Ok}, id::Ok, id::Ok, id::Ok},
        {mb::OkCancel | mb::DefButton2, {id::Ok, id::Cancel}, id::Cancel, id::Cancel, id::Cancel},
        {18, {id::Abort, id::Retry, id::Ignore}, id::Abort, 0, id::Abort},
        {35, {id::Yes, id::No, id::Cancel}, id::Yes, id::Cancel, id::Cancel},
        {36, {id::Yes, id::No}, id::Yes, 0, id::No},
        {mb::YesNo | mb::DefButton3, {id::Yes, id::No}, id::Yes, 0, id::No},
        {mb::RetryCancel, {id::Retry, id::Cancel}, id::Retry, id::Cancel, id::Cancel},
        {0xE, {id::Ok}, id::Ok, id::Ok, id::Ok},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ButtonIds(c.Flags), c.Buttons) << c.Flags;
        EXPECT_EQ(DefaultButtonId(c.Flags), c.Default) << c.Flags;
        EXPECT_EQ(EscapeButtonId(c.Flags), c.Escape) << c.Flags;
        EXPECT_EQ(SafestButtonId(c.Flags), c.Safest) << c.Flags;
    }
    EXPECT_EQ(IconOf(36), EMessageBoxIcon::Question);
    EXPECT_EQ(IconOf(18), EMessageBoxIcon::Error);
}

TEST(CentreWindow, CentresOverTheReferenceWithinTheWorkArea) {
    const TRect work{0, 0, 1920, 1040};
    const TRect box{0, 0, 400, 200};
    // Over a large window: centred on it.
    EXPECT_EQ(CentredPosition(box, TRect{100, 100, 1100, 700}, work, true).X, 400);
    EXPECT_EQ(CentredPosition(box, TRect{100, 100, 1100, 700}, work, true).Y, 300);
    // A tiny owner (less than a third of the box) gives way to the work area.
    const auto onWork = CentredPosition(box, TRect{10, 10, 110, 300}, work, true);
    EXPECT_EQ(onWork.X, 760);
    EXPECT_EQ(onWork.Y, 420);
    // Without the rule the tiny owner stays the reference, clipped at 0.
    const auto onTiny = CentredPosition(box, TRect{10, 10, 110, 300}, work, false);
    EXPECT_EQ(onTiny.X, 0);
    EXPECT_EQ(onTiny.Y, 55);
    // Near the bottom-right corner the box is pulled back inside.
    const auto corner = CentredPosition(box, TRect{1700, 900, 2000, 1100}, work, false);
    EXPECT_EQ(corner.X, 1520);
    EXPECT_EQ(corner.Y, 840);
    // Without any reference a message box goes to the middle of the work area.
    EXPECT_EQ(CentredPosition(box, std::nullopt, work, true).X, 760);
}

} // namespace
} // namespace orv
