// SPDX-License-Identifier: MIT
// rod as a job of a shell with job control: Ctrl-Z, fg, bg and `kill %1`
// while it reads a length or waits for its key.

#include "runner/job_shell.h"

#include <sys/ioctl.h>

#include <chrono>
#include <string>

namespace {

// What fg brings back at the wait: the result, which Ctrl-Z may have
// dropped before the terminal showed it, and the wait text.
const std::string result_and_pause = result_utf8 + pause_utf8;

// Ctrl-Z hands the shell the terminal as it was; fg takes the key mode
// again, shows the result and asks again, and what was typed meanwhile
// does not answer the question.  A second and a third Ctrl-Z in the same wait do the same: a
// handler not put back after the first would leave key mode in place.
TEST_F(AsAJob, CtrlZStopsWithModesRestoredAndFgAsksAgain)
{
	answer();
	for (int stop = 1; stop <= 3; stop++) {
		SCOPED_TRACE("Ctrl-Z number " + std::to_string(stop));
		suspend();

		// To the shell, as it were.  The echo is awaited before fg:
		// the terminal handles input apart from the writer, and keys
		// it has not yet seen would meet the key mode instead.
		type("zz");
		EXPECT_EQ(read_until("zz"), "zz") << "echoed while the shell had the terminal";
		tell_shell('f');
		EXPECT_EQ(read_until(pause_utf8), result_and_pause) << "asked again after fg";
		EXPECT_TRUE(in_key_mode()) << "key mode again";
		EXPECT_TRUE(waiting()) << "still waiting after fg";
	}
	expect_a_key_ends_it();
	rod_ = -1;
	EXPECT_EQ(seen_, "\r\n") << "the key is not echoed";
}

// The terminal drops a half-typed answer at Ctrl-Z; after fg the person is
// asked again, and the answers typed then count.  What Ctrl-D sent rod
// before the Ctrl-Z counts no more than what the terminal dropped.
TEST_F(AsAJob, CtrlZWhileALengthIsTypedAsksAgainAfterFg)
{
	const struct {
		std::string typed, echo, answer, question, next;
	} steps[] = {
		{ "12", "12", rod_answer, rod_prompt_utf8, bend_prompt_utf8 },
		{ "0.", "0.", bend_answer, bend_prompt_utf8, result_utf8 + pause_utf8 },
		{ "12\x04", "12", rod_answer, rod_prompt_utf8, bend_prompt_utf8 },
		{ "0.\x04", "0.", bend_answer, bend_prompt_utf8, result_utf8 + pause_utf8 },
	};
	for (auto &s : steps) {
		SCOPED_TRACE(s.question + " after " + s.typed);
		if (&s == &steps[2])
			restart();
		type(s.typed);
		EXPECT_EQ(read_until(s.echo), s.echo);
		EXPECT_TRUE(has_read_all_typed(rod_)) << "rod has read what was sent";
		suspend();
		tell_shell('f');
		const std::string again = read_until(s.question);
		EXPECT_EQ(again.substr(again.size() - std::min(again.size(), s.question.size())),
		    s.question) << "asked again after fg: \"" << again << "\"";
		EXPECT_TRUE(waiting()) << "and waits for the answer";
		type(s.answer);
		const std::string answered = read_until(s.next);
		EXPECT_EQ(answered, s.answer.substr(0, s.answer.size() - 1) + "\r\n" + s.next);
		if (&s == &steps[1] || &s == &steps[3])
			expect_a_key_ends_it();
	}
	rod_ = -1;
}

// Ctrl-Z between an answer and the next question (rod held in the write of
// that question): after fg, that question is asked once, and its answer is
// waited for; the answered one is not asked again.
TEST_F(AsAJob, CtrlZBeforeTheNextQuestionAsksThatOneAfterFg)
{
	const struct {
		std::string before, answer, question, then, next;
	} steps[] = {
		{ "", rod_answer, bend_prompt_utf8, bend_answer, with_crlf(bend_answer) + result_utf8 + pause_utf8 },
		{ rod_answer, bend_answer, result_and_pause, "", "" },
	};
	for (auto &s : steps) {
		SCOPED_TRACE(s.question);
		if (!s.before.empty()) {
			type(s.before);
			read_until(bend_prompt_utf8);
		}
		hold_output_until_rod_writes();
		type(s.answer);
		expect_rod_held_in_a_write();
		suspend();
		// The stop comes before the next text, not after it.
		read_some(200);
		EXPECT_EQ(seen_.find(pause_utf8), std::string::npos)
		    << "the wait text came before the stop";
		drain();
		tell_shell('f');
		EXPECT_EQ(read_until(s.question), s.question) << "asked once after fg";
		EXPECT_TRUE(waiting()) << "and its answer waited for";
		if (!s.then.empty()) {
			type(s.then);
			EXPECT_EQ(read_until(s.next), s.next);
		}
		EXPECT_TRUE(in_key_mode());
		expect_a_key_ends_it();
		restart();
	}
}

// Both answers and Ctrl-Z in one write, as a fast typist or a script sends
// them: wherever the stop lands, the screen shows V above the wait text
// after fg, before any key is pressed, though Ctrl-Z may have dropped the
// first writing of it.
TEST_F(AsAJob, AnswersAndCtrlZInOneWriteStillShowV)
{
	for (int round = 0; round < 20; round++) {
		SCOPED_TRACE("round " + std::to_string(round));
		if (round > 0)
			restart();
		type(both_answers + "\x1a");
		ASSERT_TRUE(within(std::chrono::seconds(5),
		    [&] { return process_state(rod_) == 'T'; })) << "stopped";
		tell_shell('f');
		ASSERT_TRUE(within(std::chrono::seconds(10), [&] {
			read_some(20);
			return seen_.find(pause_utf8) != std::string::npos
			    || seen_.find(rod_prompt_utf8) != std::string::npos;
		})) << "asked again after fg: \"" << seen_ << "\"";
		std::string shown = seen_;
		if (shown.find(pause_utf8) == std::string::npos) {
			// The answers were dropped unread: asked for again.
			seen_.clear();
			type(both_answers);
			shown = read_until(pause_utf8);
		}
		EXPECT_NE(shown.find(result_utf8 + pause_utf8), std::string::npos)
		    << "V above the wait text: \"" << shown << "\"";
		EXPECT_TRUE(in_key_mode());
		expect_a_key_ends_it();
		rod_ = -1;
	}
}

// A second Ctrl-Z while fg's question is being written stops rod again with
// the shell's modes, and the next fg gets the question once and, at the
// wait, one key, unechoed.
TEST_F(AsAJob, SecondCtrlZWhileAskedAgainStopsWithTheShellsModes)
{
	for (bool at_the_wait : { true, false }) {
		SCOPED_TRACE(at_the_wait ? "at the wait" : "at a question");
		const std::string question = at_the_wait ? pause_utf8 : rod_prompt_utf8;
		const std::string shown = at_the_wait ? result_and_pause : rod_prompt_utf8;
		if (at_the_wait)
			answer();
		suspend();
		hold_output_until_rod_writes();
		tell_shell('f');
		expect_rod_held_in_a_write();
		suspend();
		drain();
		tell_shell('f');
		EXPECT_EQ(read_until(question), shown) << "asked once after fg";
		EXPECT_TRUE(waiting());
		if (!at_the_wait)
			answer();
		EXPECT_TRUE(in_key_mode());
		expect_a_key_ends_it();
		EXPECT_EQ(seen_, "\r\n") << "the key is not echoed";
		restart();
	}
}

// A SIGCONT that no shell's fg sent (`kill -CONT`, a debugger) before a
// Ctrl-Z, while rod is stopped, or after fg asks nothing of its own: the
// wait text comes once after each fg, and the wait stays one for a key.
TEST_F(AsAJob, SigcontFromAnotherAsksNothingOfItsOwn)
{
	const char *when[] = { "before the stop", "while stopped", "after fg" };
	for (const char *w : when) {
		SCOPED_TRACE(w);
		const std::string which = w;
		answer();
		if (which == "before the stop")
			kill(rod_, SIGCONT);
		suspend();
		if (which == "while stopped") {
			// Continued in the background: the terminal is the
			// shell's, so rod stops again until fg.
			kill(rod_, SIGCONT);
			usleep(100000);
			EXPECT_TRUE(within(std::chrono::seconds(5),
			    [&] { return process_state(rod_) == 'T'; }));
			expect_modes_restored();
		}
		tell_shell('f');
		EXPECT_EQ(read_until(pause_utf8), result_and_pause) << "asked once after fg";
		if (which == "after fg")
			kill(rod_, SIGCONT);
		EXPECT_TRUE(waiting()) << "nothing more written";
		EXPECT_TRUE(in_key_mode()) << "key mode kept";
		expect_a_key_ends_it();
		restart();
	}
}

// A stop that rod cannot catch (SIGSTOP, a cgroup freezer) at the wait:
// the shell takes the terminal, and after fg either gives it back in its
// own line mode with echo, as bash does, or leaves it as rod had it, as
// dash and busybox sh do, where the person changed it meanwhile (`stty
// -ixon`).  rod sees only the SIGCONT, and must take its key mode again
// and show the wait text again: one key, unechoed, ends the wait, not a
// line ended by Enter.  What it gives back then is the person's line mode
// and echo, with their change kept: never rod's own key mode.
TEST_F(AsAJob, StopItCannotCatchAtTheWaitTakesTheKeyModeAgainAfterFg)
{
	for (bool shell_gives_its_modes : { true, false }) {
		SCOPED_TRACE(shell_gives_its_modes ? "as bash does" : "as dash does");
		answer();
		ASSERT_TRUE(in_key_mode());
		kill(rod_, SIGSTOP);
		ASSERT_TRUE(within(std::chrono::seconds(5),
		    [&] { return process_state(rod_) == 'T'; }));
		ASSERT_TRUE(within(std::chrono::seconds(5),
		    [&] { return tcgetpgrp(master_) == pid_; }))
		    << "the shell took the terminal back";
		struct termios changed = before_;	// the shell's modes
		if (!shell_gives_its_modes) {
			ASSERT_EQ(tcgetattr(terminal_, &changed), 0);
			changed.c_iflag &= ~static_cast<tcflag_t>(IXON);
		}
		ASSERT_EQ(tcsetattr(terminal_, TCSANOW, &changed), 0);
		drain();
		tell_shell('f');
		EXPECT_EQ(read_until(pause_utf8), result_and_pause) << "the wait text again";
		EXPECT_TRUE(in_key_mode()) << "key mode taken again";
		EXPECT_TRUE(waiting());
		if (!shell_gives_its_modes)
			before_.c_iflag &= ~static_cast<tcflag_t>(IXON);
		expect_a_key_ends_it();
		EXPECT_EQ(seen_, "\r\n") << "the key is not echoed";
		rod_ = -1;
		restart();
	}
}

// A Ctrl-Z while the wait takes a key and what comes with it (a paste,
// or the key alone and its gap) is a Ctrl-Z at the wait: rod stops then,
// not after its wait has ended, and after fg shows the result and the
// wait text again and waits for a key.
TEST_F(AsAJob, CtrlZInsideThePasteAfterTheKeyStopsAtTheWait)
{
	std::string lines;
	for (int i = 0; lines.size() < 900; i++)
		lines += "echo pasted " + std::to_string(i) + "\n";
	// Ctrl-Z once rod has read what came before it and waits for more
	// within the gap.
	const struct {
		const char *what;
		std::string before, after;
	} rows[] = {
		{ "a paste with Ctrl-Z inside", lines, lines },
		{ "a key, then Ctrl-Z", "q", "" },
	};
	for (auto &r : rows) {
		SCOPED_TRACE(r.what);
		answer();
		type(r.before);
		ASSERT_TRUE(has_read_all_typed(rod_)) << "rod took what came before";
		type("\x1a" + r.after);
		ASSERT_TRUE(within(std::chrono::seconds(5),
		    [&] { return process_state(rod_) == 'T'; })) << "stopped";
		drain();
		EXPECT_EQ(seen_, "") << "nothing written before the stop";
		tell_shell('f');
		EXPECT_EQ(read_until(pause_utf8), result_and_pause) << "the wait again after fg";
		EXPECT_TRUE(waiting());
		ASSERT_TRUE(in_key_mode());
		expect_a_key_ends_it();
		rod_ = -1;
		restart();
	}
}

// A Ctrl-Z that comes while rod finishes (held in its last write) is not
// lost: once rod has given the signals back, it stops as any program
// does, and ends after fg.
TEST_F(AsAJob, CtrlZWhileRodFinishesStopsIt)
{
	answer();
	hold_output_until_rod_writes();
	type("q");
	expect_rod_held_in_a_write();
	type("\x1a");
	EXPECT_TRUE(within(std::chrono::seconds(5),
	    [&] { return process_state(rod_) == 'T'; })) << "stopped";
	tell_shell('f');
	int status = wait_status();
	ASSERT_TRUE(WIFEXITED(status)) << status;
	EXPECT_EQ(WEXITSTATUS(status), 0);
	rod_ = -1;
	expect_modes_restored();
}

// A Ctrl-Z typed while a shell's line editor still holds the terminal
// raw (zsh, busybox sh, just after `fg⏎`) is a byte, not a signal, and
// waits on the terminal when rod asks again: it must not answer the
// question, which only what is typed after it answers.
TEST_F(AsAJob, CtrlZQueuedAsAByteBeforeFgDoesNotAnswer)
{
	suspend();
	struct termios raw = before_;
	raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | ECHO);
	ASSERT_EQ(tcsetattr(terminal_, TCSANOW, &raw), 0);
	type("\x1a");
	EXPECT_TRUE(within(std::chrono::seconds(5), [&] {
		int queued = 0;
		return ioctl(terminal_, FIONREAD, &queued) == 0 && queued == 1;
	})) << "the byte waits on the terminal";
	ASSERT_EQ(tcsetattr(terminal_, TCSANOW, &before_), 0);
	drain();
	tell_shell('f');
	EXPECT_EQ(read_until(rod_prompt_utf8), rod_prompt_utf8) << "asked again after fg";
	EXPECT_TRUE(waiting());
	answer_afresh();
	expect_a_key_ends_it();
	rod_ = -1;
}

// A job that ignores SIGTTIN (`trap '' TTIN; rod`), put in the background
// by Ctrl-Z and bg: rod cannot stop for the terminal, so it must leave
// the terminal alone, its modes and its screen both.
TEST_F(AsAJob, BgOfAJobIgnoringTtinLeavesTheTerminalAlone)
{
	job_ignores_ttin = true;
	for (bool at_the_wait : { false, true }) {
		SCOPED_TRACE(at_the_wait ? "at the wait" : "at a question");
		restart();
		if (at_the_wait) {
			answer();
		} else {
			type("12");
			read_until("12");
		}
		suspend();
		drain();
		tell_shell('b');
		EXPECT_TRUE(waiting()) << "wrote \"" << seen_ << "\"";
		EXPECT_NE(process_state(rod_), 'T') << "runs on in the background";
		expect_modes_restored();
	}
}

// Answers from a pipe, prompts on the terminal: Ctrl-Z and fg stop and
// continue rod as any program, and nothing is asked again, since no person
// types the answers.
TEST_F(AsAJob, AnswersFromAPipeAreNotAskedForAgainAfterFg)
{
	restart(true);
	suspend();
	drain();
	tell_shell('f');
	EXPECT_TRUE(waiting()) << "wrote \"" << seen_ << "\"";
	answer_through_the_pipe();
	rod_ = -1;
	EXPECT_EQ(seen_, bend_prompt_utf8 + result_utf8) << "and no wait";
}

// Whether user can run rod: the build may lie in a home folder that only
// its owner enters.
bool can_run_rod_as(uid_t user)
{
	const pid_t child = fork();
	if (child == 0)
		_exit(setgid(static_cast<gid_t>(user)) == 0 && setuid(user) == 0
		    && access(ROD_PROGRAM, X_OK) == 0 ? 0 : 1);
	int status = -1;
	waitpid(child, &status, 0);
	return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// rod run as another user on one's own terminal (after su), where the
// terminal's node is not its to open and it reads the terminal through
// /dev/tty instead: a Ctrl-Z between the wait that saw
// the answer and the read that takes it (held back by the shim) stops rod
// at once, and fg asks that question again.  Only root can start a
// program as another user.
TEST_F(AsAJob, AnotherUserOnOnesTerminalStopsAtOnce)
{
	const uid_t nobody = 65534;
	if (geteuid() != 0 || !can_run_rod_as(nobody))
		GTEST_SKIP() << "skipped: needs root, and a build that user " << nobody
		    << " may run";
	job_user = nobody;
	job_env = preloading(utf8_env(), ROD_SLOW_READ);
	job_env.push_back("ROD_SLOW_READ_MS=400");
	restart();
	type(rod_answer);
	ASSERT_TRUE(held_by_shim(rod_)) << "rod in its held read";
	type("\x1a");
	ASSERT_TRUE(within(std::chrono::seconds(5),
	    [&] { return process_state(rod_) == 'T'; })) << "stopped at once";
	drain();
	tell_shell('f');
	EXPECT_EQ(read_until(rod_prompt_utf8), rod_prompt_utf8) << "asked again after fg";
	type(rod_answer);
	EXPECT_EQ(read_until(bend_prompt_utf8), "1\r\n" + bend_prompt_utf8);
	type(bend_answer);
	EXPECT_EQ(read_until(pause_utf8), with_crlf(bend_answer) + result_utf8 + pause_utf8);
	expect_a_key_ends_it();
	rod_ = -1;
}

// bg while a length is read: rod writes nothing into the shell's line, and
// stops again for the terminal until fg asks the question again.
TEST_F(AsAJob, BgAtAQuestionWritesNothingUntilFg)
{
	type("12");
	read_until("12");
	suspend();
	drain();
	ASSERT_NO_FATAL_FAILURE(background());
	EXPECT_TRUE(waiting()) << "wrote \"" << seen_ << "\"";
	expect_modes_restored();
	tell_shell('f');
	EXPECT_EQ(read_until(rod_prompt_utf8), rod_prompt_utf8) << "asked again after fg";
	answer();
	expect_a_key_ends_it();
	rod_ = -1;
}

// `stty -ixon erase ^H` while rod is stopped at the wait: fg takes key mode
// from the modes as they are now, and puts those back after the key.
TEST_F(AsAJob, ModesChangedWhileStoppedSurviveFg)
{
	answer();
	suspend();
	struct termios changed = before_;
	changed.c_iflag &= ~static_cast<tcflag_t>(IXON);
	changed.c_cc[VERASE] = '\b';
	ASSERT_EQ(tcsetattr(terminal_, TCSANOW, &changed), 0);
	before_ = changed;
	tell_shell('f');
	EXPECT_EQ(read_until(pause_utf8), result_and_pause);
	EXPECT_TRUE(in_key_mode());
	expect_a_key_ends_it();
	rod_ = -1;
}

// bg: rod goes on in the background, where the terminal's modes are the
// shell's and must stay so; its read of the terminal stops it again, and
// fg then resumes the wait.
TEST_F(AsAJob, BgLeavesTheTerminalToTheShellUntilFg)
{
	answer();
	suspend();
	ASSERT_NO_FATAL_FAILURE(background());
	expect_modes_restored();
	tell_shell('f');
	EXPECT_EQ(read_until(pause_utf8), result_and_pause) << "asked again after fg";
	EXPECT_TRUE(waiting());
	expect_a_key_ends_it();
	rod_ = -1;
}

// `kill %1` on the stopped wait: SIGTERM, then SIGCONT to wake it for the
// signal.  Continued in the background, rod must neither touch the
// terminal (SIGTTOU would stop it again, for good) nor outlive the signal.
TEST_F(AsAJob, KillOfTheStoppedWaitEndsIt)
{
	answer();
	suspend();
	tell_shell('k');
	int status = wait_status();
	ASSERT_TRUE(WIFEXITED(status)) << "rod still stopped: " << process_state(rod_);
	EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << "died of SIGTERM";
	rod_ = -1;
	expect_modes_restored();
}

} // namespace
