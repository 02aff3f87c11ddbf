// The error manager's procedure stack and the per-thread error status.
#include "platform/error_manager.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

using namespace platform;

// init empties the stack; currentProcedure is the last name pushed, or empty when nothing is
// pushed.
TEST(ErrorManagerTest, ProcedureStackNamesTheInnermostProcedure) {
    ErrorManager errors;
    errors.init();
    EXPECT_EQ(errors.currentProcedure(), "");
    errors.popProcedure(); // popping an empty stack is harmless
    errors.pushProcedure("MainWindow");
    errors.pushProcedure("RTFEditor");
    EXPECT_EQ(errors.currentProcedure(), "RTFEditor");
    EXPECT_EQ(errors.depth(), 2u);
    errors.popProcedure();
    EXPECT_EQ(errors.currentProcedure(), "MainWindow");
    errors.init();
    EXPECT_EQ(errors.depth(), 0u);
}

TEST(ErrorManagerTest, ErrorStatusBelongsToItsThread) {
    // The message reads back as the given text, a colon, then strerror of the errno value.
    setSystemError(kFileSystemError, "Cannot open file", ENOENT);
    EXPECT_EQ(errorCode(), 97);
    EXPECT_EQ(errorMessage(), std::string("Cannot open file:") + std::strerror(ENOENT));

    int otherCode = -1;
    std::string otherMessage = "unset";
    // A new thread starts with code 0 and an empty message. Its own setError leaves this thread's
    // status unchanged.
    std::thread([&] {
        otherCode = errorCode();
        otherMessage = errorMessage();
        setError(5, "other thread");
    }).join();
    EXPECT_EQ(otherCode, 0);
    EXPECT_EQ(otherMessage, "");
    EXPECT_EQ(errorCode(), 97); // untouched by the other thread

    // clearError resets the code to 0 and empties the message.
    clearError();
    EXPECT_EQ(errorCode(), 0);
    EXPECT_EQ(errorMessage(), "");
}
