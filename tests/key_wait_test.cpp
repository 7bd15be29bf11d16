// SPDX-License-Identifier: MIT
// The wait for a key at a person's terminal, as bytes come: how long the
// bytes of one key and of a paste may come apart, how much a paste may
// hold, and that what belongs to the key never reaches the shell while
// what comes after it does.

#include "runner/pty.h"

#include <pty.h>
#include <sys/ioctl.h>

#include <string>
#include <vector>

namespace {

class KeyWait : public OnTerminal {
protected:
	// rod waiting for its key, with the worked example answered.
	void at_the_wait(const std::vector<std::string> &env = utf8_env())
	{
		start(env);
		type(both_answers);
		read_until(pause_utf8);
		ASSERT_TRUE(in_key_mode());
		ASSERT_TRUE(waiting());
	}

	void expect_ended()
	{
		const int status = wait_status();
		ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
	}
};

// A paste that comes in pieces, as a slow link or a terminal emulator
// sends it, each well within the gap a key's bytes may have: all of it
// ends the wait, and none of it reaches the shell.
TEST_F(KeyWait, PasteInPiecesIsTakenWhole)
{
	at_the_wait();
	for (int i = 0; i < 6; i++) {
		type("echo piece " + std::to_string(i) + "\n");
		usleep(30000);
	}
	expect_ended();
	EXPECT_EQ(left_for_the_shell(), "\n") << "a piece of the paste left for the shell";
}

// A key ends the wait a gap after its last byte: a line typed well after
// it is the shell's.
TEST_F(KeyWait, WhatIsTypedAfterTheGapIsTheShells)
{
	at_the_wait();
	type("q");
	usleep(400000);
	type("echo after");
	expect_ended();
	EXPECT_EQ(left_for_the_shell(), "echo after\n") << "the wait took what came after it";
}

// Bytes that cannot go on with the key end it at once, and the key typed
// next, after the gap, is the shell's: a final byte of an escape sequence
// ('@' is the lowest), a byte that begins no UTF-8 letter, and a lead byte
// followed by one that does not continue it.
TEST_F(KeyWait, KeyEndsAtTheFirstByteThatCannotContinueIt)
{
	const struct {
		const char *what, *key;
	} keys[] = {
		{ "ESC [ @", "\x1b[@" },
		{ "the byte 0xFF", "\xff" },
		{ "a lead byte of three and a letter", "\xe2" "a" },
	};
	for (auto &k : keys) {
		SCOPED_TRACE(k.what);
		at_the_wait();
		type(k.key);
		usleep(150000);
		type("x");
		expect_ended();
		EXPECT_EQ(left_for_the_shell(), "x\n") << "the next key was eaten";
		restart();
	}
}

// Input with no pause at all (a key held down on a fast link, a program
// writing without end) ends the wait once a megabyte has come, while it
// is still coming.
TEST_F(KeyWait, InputWithoutPauseEndsTheWaitAtItsBound)
{
	at_the_wait();
	// A key held down: the same bytes again as long as rod reads them.
	const std::string chunk(4096, 'y');
	std::size_t sent = 0;
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	while (!has_ended() && std::chrono::steady_clock::now() < deadline)
		sent += type_held(chunk);
	EXPECT_TRUE(has_ended()) << "still waiting after " << sent << " bytes";
	EXPECT_GE(sent, std::size_t{ 1 } << 20);
}

// At the bound, what the terminal already holds past it goes with the
// key, not to the shell: the change back to the person's modes flushes it.
// Each read is held a moment, so that the terminal is full when rod reads
// and it reads the bound exactly, and the change of modes is held, so that
// the rest is in the terminal before it.
TEST_F(KeyWait, BytesPastTheBoundAreNotTheShells)
{
	auto env = preloading(utf8_env(), ROD_SLOW_READ);
	env.push_back("ROD_SLOW_READ_MS=1");
	env.push_back("ROD_SLOW_MODES_MS=300");
	start(env);
	type(both_answers);
	read_until(pause_utf8);
	ASSERT_TRUE(in_key_mode());
	const std::string paste((std::size_t{ 1 } << 20) + 4000, 'y');
	const std::size_t sent = type_held(paste, std::chrono::seconds(20));
	expect_ended();
	EXPECT_EQ(sent, paste.size()) << "the paste went in whole";
	int left = -1;
	ASSERT_EQ(ioctl(terminal_, FIONREAD, &left), 0);
	EXPECT_EQ(left, 0) << "bytes past the bound left for the shell";
}

// Where rod reads standard input as it is (neither /dev/tty nor /proc
// open), Esc alone still ends the wait: the byte after it is waited for,
// never read blindly.
TEST_F(KeyWait, EscAloneEndsItWhereStandardInputIsReadAsItIs)
{
	auto env = preloading(utf8_env(), ROD_NO_REOPEN);
	env.push_back("ROD_NO_PROC=1");
	at_the_wait(env);
	type("\x1b");
	expect_ended();
	expect_modes_restored();
}

// Esc alone: the byte after it is compared only once it has come.  The
// program's own bytes, as valgrind's memcheck sees them, hold no value
// that was never set.
TEST_F(KeyWait, EscAloneComparesNoByteThatDidNotCome)
{
#if defined(__SANITIZE_ADDRESS__)
	GTEST_SKIP() << "skipped: valgrind cannot run a program built with the address sanitizer";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
	GTEST_SKIP() << "skipped: valgrind cannot run a program built with the address sanitizer";
#endif
#endif
	if (access("/usr/bin/valgrind", X_OK) != 0)
		GTEST_SKIP() << "skipped: valgrind is not installed";
	wrapper_ = { "/usr/bin/valgrind", "-q", "--error-exitcode=99" };
	at_the_wait();
	type("\x1b");
	const int status = wait_status();
	ASSERT_TRUE(WIFEXITED(status)) << status;
	EXPECT_EQ(WEXITSTATUS(status), 0) << "memcheck found an error: " << seen_;
}

} // namespace
