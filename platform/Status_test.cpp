#include "platform/Status.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/UniqueFd.h"

namespace {

using platform::Status;
using platform::StatusOr;

TEST(Status, SaysWhetherItFailedWhyAndTheSystemsCode) {
    const Status ok;
    EXPECT_TRUE(ok.Ok());
    EXPECT_EQ(ok.Code(), 0);
    EXPECT_TRUE(ok.Message().empty());

    const Status system = Status::FromErrno(ENOENT);
    EXPECT_FALSE(system.Ok());
    EXPECT_EQ(system.Code(), ENOENT);
    EXPECT_EQ(system.Message(), std::strerror(ENOENT));

    const Status own = Status::Failure("not a regular file but a FIFO");
    EXPECT_FALSE(own.Ok());
    EXPECT_EQ(own.Code(), 0);
    EXPECT_EQ(own.Message(), "not a regular file but a FIFO");
    // A failure without words is still a failure.
    EXPECT_FALSE(Status::Failure("").Ok());
    EXPECT_NE(Status::Failure(""), Status());
}

TEST(StatusOr, HoldsTheValueOrTheReasonNeverBoth) {
    StatusOr<std::string> value(std::string("bytes"));
    ASSERT_TRUE(value.Ok());
    EXPECT_EQ(*value, "bytes");
    EXPECT_EQ(value->size(), 5u);
    EXPECT_TRUE(value.GetStatus().Ok());

    const StatusOr<std::string> failed(Status::FromErrno(EACCES));
    EXPECT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Code(), EACCES);
    EXPECT_EQ(failed.Message(), std::strerror(EACCES));

    // A success Status carries no value: taking it for one would read nothing.
    const StatusOr<int> confused{Status()};
    EXPECT_FALSE(confused.Ok());

    // A value that can only move (an owned descriptor) moves in and out.
    StatusOr<platform::UniqueFd> fd(platform::UniqueFd(-1));
    ASSERT_TRUE(fd.Ok());
    const platform::UniqueFd taken = std::move(fd).Value();
    EXPECT_FALSE(taken.Valid());
}

}  // namespace
