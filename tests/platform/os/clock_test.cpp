#include "platform/os/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vz::os {
namespace {

class ClockTest : public ::testing::Test {
protected:
    ~ClockTest() override { clock::useRealTime(); }
};

// Milliseconds between the clock and the real time shifted by `offsetMs`.
qint64 distanceFromReal(qint64 offsetMs)
{
    return std::llabs(QDateTime::currentDateTime().addMSecs(offsetMs).msecsTo(clock::now()));
}

TEST_F(ClockTest, FixedTimeStaysPut)
{
    const QDateTime moment(QDate(2016, 2, 29), QTime(23, 59, 58, 500));
    clock::setFixed(moment);
    EXPECT_EQ(clock::now(), moment);
    EXPECT_EQ(clock::now(), moment);
    EXPECT_EQ(clock::today(), QDate(2016, 2, 29));
}

TEST_F(ClockTest, OffsetShiftsTheRealTime)
{
    const qint64 tenDays = 10LL * 24 * 3600 * 1000;
    clock::setOffset(-tenDays);
    EXPECT_LT(distanceFromReal(-tenDays), 5000);
    EXPECT_GT(distanceFromReal(0), tenDays - 5000);
}

TEST_F(ClockTest, EachSettingReplacesThePreviousOneAndRealTimeComesBack)
{
    clock::setFixed(QDateTime(QDate(1999, 12, 31), QTime(12, 0)));
    clock::setOffset(3600 * 1000);
    EXPECT_LT(distanceFromReal(3600 * 1000), 5000); // the fixed moment is gone
    clock::setOffset(0);
    clock::setFixed(QDateTime(QDate(1999, 12, 31), QTime(12, 0)));
    clock::useRealTime();
    EXPECT_LT(distanceFromReal(0), 5000);
}

} // namespace
} // namespace vz::os
