#include "tests/support/WhenShown.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QFileDialog>

namespace {

// The dialog waited for never comes: another one runs instead. The wait
// fails the test and ends that run rather than hanging it.
TEST(WhenShown, ADialogThatNeverComesUpFailsTheTestInsteadOfHangingIt)
{
    EXPECT_NONFATAL_FAILURE(
        {
            bool acted = false;
            testsupport::WhenShown<QFileDialog>([&acted](QFileDialog*) { acted = true; }, 100);
            QDialog other;
            EXPECT_EQ(other.exec(), QDialog::Rejected);
            EXPECT_FALSE(acted);
        },
        "no QFileDialog became the active modal window within 100 ms");
}

} // namespace
