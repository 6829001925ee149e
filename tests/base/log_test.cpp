/*
 * Checks what the log writes to log.txt in the installed log folder. A formatted message gets a
 * CRLF ending and is cut to 2047 characters, while a plain or std::string message is written
 * exactly as given. Trace adds nothing to the file, and nothing logged before a folder is
 * installed reaches it afterwards. It also checks that a string read whose length cannot be
 * allocated is reported in the log.
 */
#include "base/log.h"
#include "files/file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using support::TempFolder;

TEST(Log, NothingIsWrittenWithoutAFolder) {
    TempFolder folder;
    // An empty folder gives an empty log path, so the two Log calls below have nowhere to go.
    VXScopedLogFolder none("");
    EXPECT_EQ(VXLogFilePath(), "");
    Log("early\n");
    Log("early %d", 1);
    // Installing the folder afterwards must not flush the earlier messages, so log.txt is never
    // created.
    VXScopedLogFolder installed(folder.Root() + "/");
    EXPECT_FALSE(folder.Exists("log.txt"));
}

TEST(Log, AppendsPlainAndFormattedMessages) {
    TempFolder folder;
    VXScopedLogFolder installed(folder.Root() + "/");
    EXPECT_EQ(VXLogFilePath(), folder.Path("log.txt"));
    Log("Unable to open sound: Drop.wav\n");
    // Only the formatted call gains the CRLF; the plain calls on either side are written without
    // adding one.
    Log("Board %d of %s", 7, "BoardsFree.mq");
    Trace("traced text goes nowhere");
    Log(std::string("no line end"));
    EXPECT_EQ(folder.Read("log.txt"),
              "Unable to open sound: Drop.wav\nBoard 7 of BoardsFree.mq\r\nno line end");
}

TEST(Log, LongFormattedMessagesAreCut) {
    TempFolder folder;
    VXScopedLogFolder installed(folder.Root() + "/");
    std::string longText(5000, 'x');
    Log("%s", longText.c_str());
    // 5000 characters come back as 2047 plus CRLF.
    EXPECT_EQ(folder.Read("log.txt"), std::string(2047, 'x') + "\r\n");
}

TEST(Log, UnreadableStringLengthIsReported) {
    TempFolder folder;
    VXScopedLogFolder installed(folder.Root() + "/");
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    // The seven bytes are a length word that ReadString cannot allocate for, followed by three
    // text bytes; ReadString gives up with an empty string and logs the length it read.
    std::fwrite("\xFB\xFF\xFF\xFFxyz", 1, 7, stream);
    std::rewind(stream);
    VXFileLE file(stream);
    EXPECT_EQ(file.ReadString(), "");
    std::fclose(stream);
    EXPECT_EQ(folder.Read("log.txt"), "Error Loading String. Unable to Allocated Memory. (Len: -5)\r\n");
}

} // namespace
