// SPDX-License-Identifier: MIT
// The real program at a person's terminal (a pseudo-terminal whose
// session it leads, as under `xterm -e rod`): the questions before each
// read, the character set, the wait for a key, and the terminal's modes
// whatever ends the wait.

#include "runner/pty.h"

#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

TEST_F(OnTerminal, EachPromptComesBeforeItsReadWaits)
{
	start(utf8_env());
	EXPECT_EQ(read_until(rod_prompt_utf8), rod_prompt_utf8);
	EXPECT_TRUE(waiting()) << "the rod's length is asked for";
	type(rod_answer);
	EXPECT_EQ(read_until(bend_prompt_utf8), "1\r\n" + bend_prompt_utf8);
	EXPECT_TRUE(waiting()) << "the bend's length is asked for";
	type(bend_answer);
	EXPECT_EQ(read_until(pause_utf8), with_crlf(bend_answer) + result_utf8 + pause_utf8);
	EXPECT_TRUE(waiting()) << "a key is waited for";
	expect_a_key_ends_it();
	EXPECT_EQ(seen_, "\r\n") << "the key is not echoed";
}

void no_core_file()
{
	struct rlimit none = { 0, 0 };
	setrlimit(RLIMIT_CORE, &none);
}

// A signal that ends rod, sent at the wait (rod's key mode on the terminal)
// or while a length is read (the person's modes on it).
struct Fatal {
	const char *name;
	int sig;
	const char *key;	// typed, or null: sent with kill
	bool at_the_wait = true;
};

void PrintTo(const Fatal &row, std::ostream *os)
{
	*os << row.name;
}

std::vector<Fatal> fatal_signals()
{
	std::vector<Fatal> rows = {
		{ "INT_typed", SIGINT, "\x03" }, { "QUIT_typed", SIGQUIT, "\x1c" },
		{ "HUP", SIGHUP, nullptr }, { "INT", SIGINT, nullptr },
		{ "QUIT", SIGQUIT, nullptr }, { "TERM", SIGTERM, nullptr },
		{ "USR1", SIGUSR1, nullptr }, { "USR2", SIGUSR2, nullptr },
		{ "ALRM", SIGALRM, nullptr }, { "VTALRM", SIGVTALRM, nullptr },
		{ "PROF", SIGPROF, nullptr }, { "XCPU", SIGXCPU, nullptr },
		{ "XFSZ", SIGXFSZ, nullptr }, { "PIPE", SIGPIPE, nullptr },
		{ "POLL", SIGPOLL, nullptr }, { "PWR", SIGPWR, nullptr },
		{ "STKFLT", SIGSTKFLT, nullptr },
		{ "RTMIN", SIGRTMIN, nullptr }, { "RTMAX", SIGRTMAX, nullptr },
		// With a core dump, where the limit allows one.
		{ "ABRT", SIGABRT, nullptr }, { "SEGV", SIGSEGV, nullptr },
		{ "BUS", SIGBUS, nullptr }, { "FPE", SIGFPE, nullptr },
		{ "ILL", SIGILL, nullptr }, { "SYS", SIGSYS, nullptr },
		{ "TRAP", SIGTRAP, nullptr },
	};
	// The person's modes are on the terminal: nothing is put back.
	for (const Fatal &row : { Fatal { "TERM_at_a_question", SIGTERM, nullptr, false },
	    Fatal { "HUP_at_a_question", SIGHUP, nullptr, false },
	    Fatal { "INT_typed_at_a_question", SIGINT, "\x03", false } })
		rows.push_back(row);
	return rows;
}

class FatalSignal : public OnTerminal, public ::testing::WithParamInterface<Fatal> {
};

// Whatever ends rod, the terminal gets its modes back, and the signal
// then ends the program as it would have: every signal whose default
// action is to end it, those that dump a core among them.  Shells such as
// dash repair nothing after a job.
TEST_P(FatalSignal, EndsRodWithTheModesAsTheyWere)
{
	const Fatal &row = GetParam();
	start(utf8_env(), false, no_core_file);
	if (row.at_the_wait) {
		type(both_answers);
		read_until(pause_utf8);
		ASSERT_TRUE(in_key_mode());
	} else {
		read_until(rod_prompt_utf8);
	}
	ASSERT_TRUE(waiting());
	if (row.key != nullptr)
		type(row.key);
	else
		kill(pid_, row.sig);
	int status = wait_status();
	ASSERT_TRUE(WIFSIGNALED(status)) << status;
	EXPECT_EQ(WTERMSIG(status), row.sig);
	expect_modes_restored();
}

INSTANTIATE_TEST_SUITE_P(EachSignal, FatalSignal,
    ::testing::ValuesIn(fatal_signals()),
    [](const ::testing::TestParamInfo<Fatal> &info) {
	    return std::string(info.param.name);
    });

// Under nohup the wait must not turn an ignored hangup into a fatal one.
TEST_F(OnTerminal, IgnoredSignalsStayIgnoredDuringTheWait)
{
	start(utf8_env(), false, [] { signal(SIGHUP, SIG_IGN); });
	type(both_answers);
	read_until(pause_utf8);
	ASSERT_TRUE(waiting());
	kill(pid_, SIGHUP);
	EXPECT_TRUE(waiting()) << "still waiting for the key";
	expect_a_key_ends_it();
}

// With no shell above it, rod's process group is orphaned and the kernel
// discards the stop that Ctrl-Z asks for: the wait must still be one for
// a single key, unechoed, not a line ended by Enter; and since Ctrl-Z drops
// what the terminal has not shown yet, the result and the wait text come
// again below.
TEST_F(OnTerminal, CtrlZWithoutAShellKeepsTheWait)
{
	start(utf8_env());
	type(both_answers);
	read_until(pause_utf8);
	ASSERT_TRUE(in_key_mode());
	type("\x1a");
	EXPECT_EQ(read_until(pause_utf8), "\r\n" + result_utf8 + pause_utf8);
	EXPECT_TRUE(waiting()) << "neither stopped nor ended";
	EXPECT_EQ(process_state(pid_), 'S');
	EXPECT_TRUE(in_key_mode()) << "key mode kept";
	expect_a_key_ends_it();
	EXPECT_EQ(seen_, "\r\n") << "the key is not echoed";
}

// Ctrl-Z drops the output that the terminal has not taken yet, and on a
// slow line the result and the wait text are among it.  Here the screen
// reads nothing while lines typed ahead fill the terminal's buffer with
// their echo, so that what rod writes after them waits there.  With no
// shell to continue rod, the stop is discarded: the screen must still show
// V and the wait text below it once it reads on.
TEST_F(OnTerminal, CtrlZWithoutAShellShowsTheResultItDropped)
{
	start(utf8_env());
	type(std::string(3000, '\n') + both_answers);
	ASSERT_TRUE(in_key_mode());
	ASSERT_TRUE(within(std::chrono::seconds(5),
	    [&] { return in_system_call(pid_, SYS_pselect6); }));
	type("\x1a");
	for (std::size_t size = std::string::npos; size != seen_.size();) {
		size = seen_.size();
		read_some(300);
	}
	const std::size_t at = seen_.rfind(result_utf8 + pause_utf8);
	EXPECT_TRUE(at != std::string::npos
	    && at + result_utf8.size() + pause_utf8.size() == seen_.size())
	    << "the result line and the wait text, last on the screen: "
	    << seen_.substr(seen_.size() > 200 ? seen_.size() - 200 : 0);
	seen_.clear();
	EXPECT_TRUE(in_key_mode());
	expect_a_key_ends_it();
}

// With no shell above it, Ctrl-Z while a length is typed stops nothing,
// but the terminal drops what was typed of the answer: the person is asked
// again, on a line of its own, and only what is typed then is read.  Ctrl-D
// has already handed rod "12"; it must not become part of the answer.
// Started with Ctrl-Z blocked (`env --block-signal=TSTP rod`), the same.
TEST_F(OnTerminal, CtrlZWithoutAShellWhileALengthIsTypedAsksAgain)
{
	const struct {
		const char *what, *typed, *echo;
		bool blocked;
	} cases[] = {
		{ "typed", "12", "12", false },
		{ "sent with Ctrl-D", "12\x04", "12", false },
		{ "nothing typed", "", "", false },
		{ "typed, Ctrl-Z blocked", "12", "12", true },
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.what);
		void (*block_tstp)() = [] {
			sigset_t tstp;
			sigemptyset(&tstp);
			sigaddset(&tstp, SIGTSTP);
			sigprocmask(SIG_BLOCK, &tstp, nullptr);
		};
		start(utf8_env(), false, c.blocked ? block_tstp : nullptr);
		read_until(rod_prompt_utf8);
		// The terminal's Ctrl-Z also drops echoes not yet shown.
		type(c.typed);
		EXPECT_EQ(read_until(c.echo), c.echo);
		// What Ctrl-D sent is rod's once it has read it.
		EXPECT_TRUE(has_read_all_typed(pid_)) << "rod has read what was sent";
		type("\x1a");
		EXPECT_EQ(read_until(rod_prompt_utf8), "^Z\r\n" + rod_prompt_utf8);
		EXPECT_TRUE(waiting()) << "waits for the answer afresh";
		answer_afresh();
		expect_a_key_ends_it();
		restart();
	}
}

// Whether the open file on standard input of pid is non-blocking, as
// /proc/PID/fdinfo/0 gives its flags (in octal).
bool nonblocking_input(pid_t pid)
{
	const std::string path = "/proc/" + std::to_string(pid) + "/fdinfo/0";
	unsigned flags = 0;
	FILE *f = std::fopen(path.c_str(), "r");
	if (f == nullptr)
		return false;
	char line[128];
	while (std::fgets(line, sizeof line, f) != nullptr)
		if (std::sscanf(line, "flags: %o", &flags) == 1)
			break;
	std::fclose(f);
	return (flags & O_NONBLOCK) != 0;
}

// A Ctrl-Z between the wait that saw the answer and the read that takes it
// (each read held back by a preloaded shim): the terminal drops the
// answer, and rod must not then block in a read with the stop held off;
// also where it cannot open its terminal again by a name (after su, or
// with the terminal's node hidden) and reads it through /proc, and where
// /proc is missing but /dev/tty is its terminal.
TEST_F(OnTerminal, CtrlZBetweenTheWaitAndTheReadIsActedOn)
{
	const struct {
		const char *what, *shims;
		std::vector<std::string> more;
	} rows[] = {
		{ "by /dev/tty", ROD_SLOW_READ, {} },
		{ "by /proc, no name opening", ROD_SLOW_READ ":" ROD_NO_REOPEN, {} },
		{ "by /dev/tty, shown to be the same, with no /proc",
		    ROD_SLOW_READ ":" ROD_NO_REOPEN, { "ROD_KEEP_TTY=1", "ROD_NO_PROC=1" } },
	};
	for (auto &row : rows) {
		SCOPED_TRACE(row.what);
		auto env = preloading(utf8_env(), row.shims);
		env.push_back("ROD_SLOW_READ_MS=400");
		env.insert(env.end(), row.more.begin(), row.more.end());
		start(env);
		read_until(rod_prompt_utf8);
		type("12\x04");
		EXPECT_EQ(read_until("12"), "12");
		ASSERT_TRUE(held_by_shim(pid_)) << "rod in its held read";
		type("\x1a");
		EXPECT_EQ(read_until(rod_prompt_utf8), "^Z\r\n" + rod_prompt_utf8)
		    << "asked again at once, not after the next line";
		answer_afresh();
		// And at the wait: the key that Ctrl-Z dropped does not end it.
		ASSERT_TRUE(in_key_mode());
		EXPECT_FALSE(nonblocking_input(pid_))
		    << "standard input, which the shell shares, left non-blocking";
		type("q");
		ASSERT_TRUE(held_by_shim(pid_)) << "rod in its held read";
		type("\x1a");
		EXPECT_EQ(read_until(pause_utf8),
		    "\r\n" + with_crlf(other_result_line) + pause_utf8);
		EXPECT_TRUE(waiting()) << "the dropped key ended the wait";
		expect_a_key_ends_it();
		restart();
	}
}

// A stop that no terminal sent (`kill -TSTP`), with no shell to continue
// rod: the kernel discards it and rod asks again, but the terminal dropped
// nothing.  What was typed above the question asked again must not count:
// only "3" answers it, whatever was on the line before.  Pairs of such
// stops and `kill -CONT` at the wait write the result and the wait text
// again, each on lines of their own, and never run the wait text
// together; the wait goes on.
TEST_F(OnTerminal, StopSentByKillWithoutAShellAsksAgainAfresh)
{
	start(utf8_env());
	read_until(rod_prompt_utf8);
	type("12");
	EXPECT_EQ(read_until("12"), "12");
	kill(pid_, SIGTSTP);
	EXPECT_EQ(read_until(rod_prompt_utf8), "\r\n" + rod_prompt_utf8);
	EXPECT_TRUE(waiting());
	answer_afresh();
	ASSERT_TRUE(in_key_mode());
	for (int i = 0; i < 100; i++) {
		kill(pid_, SIGTSTP);
		kill(pid_, SIGCONT);
	}
	const std::string again = "\r\n" + with_crlf(other_result_line) + pause_utf8;
	// Until the terminal has been quiet for a while.
	for (std::size_t size = std::string::npos; size != seen_.size();) {
		size = seen_.size();
		read_some(300);
	}
	std::string rest = seen_;
	while (rest.rfind(again, 0) == 0)
		rest.erase(0, again.size());
	EXPECT_EQ(rest, "") << "wrote \"" << seen_ << "\"";
	seen_.clear();
	expect_a_key_ends_it();
}

// A stop between the two questions, where no shell could continue rod,
// asks nothing again: no question shows, and the second answer, typed
// ahead with the first and already read, still answers the second.
// (The read is held, and the stop sent by kill, which drops nothing
// typed.)
TEST_F(OnTerminal, StopBetweenTheQuestionsKeepsTheAnswerTypedAhead)
{
	auto env = preloading(utf8_env(), ROD_SLOW_READ);
	env.push_back("ROD_SLOW_READ_MS=400");
	start(env);
	read_until(rod_prompt_utf8);
	type(rod_answer + bend_answer);
	ASSERT_TRUE(held_by_shim(pid_)) << "rod in its held read";
	kill(pid_, SIGTSTP);
	EXPECT_EQ(read_until(pause_utf8), with_crlf(rod_answer + bend_answer)
	    + bend_prompt_utf8 + result_utf8 + pause_utf8)
	    << "the bend's answer typed ahead was dropped";
	ASSERT_TRUE(in_key_mode());
	expect_a_key_ends_it();
}

// Where rod reads standard input as it is, Ctrl-Z at a question is acted
// on at once all the same: rod waits for the line in pselect, with the
// stop let in, not in a read that holds it off.
TEST_F(OnTerminal, CtrlZAtAQuestionIsActedOnWhereStandardInputIsReadAsItIs)
{
	auto env = preloading(utf8_env(), ROD_NO_REOPEN);
	env.push_back("ROD_NO_PROC=1");
	start(env);
	read_until(rod_prompt_utf8);
	type("12");
	EXPECT_EQ(read_until("12"), "12");
	type("\x1a");
	EXPECT_EQ(read_until(rod_prompt_utf8), "^Z\r\n" + rod_prompt_utf8)
	    << "asked again at once, not at Enter";
	answer_afresh();
	expect_a_key_ends_it();
}

// A stop sent by kill where no shell could continue rod, and a SIGCONT
// that comes after the stop was discarded and before rod judges it (held
// there by the shim): rod did not stop, so it asks again below the line
// typed so far, as after any discarded stop.
TEST_F(OnTerminal, ContinueAfterADiscardedStopIsNoContinue)
{
	auto env = preloading(utf8_env(), ROD_SLOW_READ);
	env.push_back("ROD_SLOW_RUSAGE_MS=600");
	start(env);
	read_until(rod_prompt_utf8);
	type("12");
	EXPECT_EQ(read_until("12"), "12");
	kill(pid_, SIGTSTP);
	ASSERT_TRUE(held_by_shim(pid_)) << "rod held after its second count";
	kill(pid_, SIGCONT);
	EXPECT_EQ(read_until(rod_prompt_utf8), "\r\n" + rod_prompt_utf8)
	    << "the question again, on a line of its own";
	answer_afresh();
	expect_a_key_ends_it();
}

// SIGCONT from anyone but a shell resuming a Ctrl-Z (`kill -CONT`, a
// debugger) asks nothing again, and the read or the wait goes on.
TEST_F(OnTerminal, ContinuedWithoutAStopAsksNothing)
{
	for (bool at_the_wait : { false, true }) {
		SCOPED_TRACE(at_the_wait ? "at the wait" : "at a question");
		start(utf8_env());
		if (at_the_wait) {
			type(both_answers);
			read_until(pause_utf8);
		} else {
			read_until(rod_prompt_utf8);
		}
		EXPECT_TRUE(waiting());
		for (int i = 0; i < 3; i++)
			kill(pid_, SIGCONT);
		EXPECT_TRUE(waiting()) << "wrote \"" << seen_ << "\"";
		if (!at_the_wait) {
			type(both_answers);
			EXPECT_EQ(read_until(pause_utf8), with_crlf(both_answers) + bend_prompt_utf8
			    + result_utf8 + pause_utf8);
		}
		EXPECT_TRUE(in_key_mode());
		expect_a_key_ends_it();
		restart();
	}
}

// At the wait, someone changes the terminal's modes (`stty -F` from
// elsewhere) and continues rod.  rod takes its key mode again, but what it
// gives back after the key is the person's modes: a change to a setting
// of rod's own key mode (VMIN) is not kept, any other is.
TEST_F(OnTerminal, ModesChangedWhileWaitingGiveBackThePersonsModes)
{
	const struct {
		const char *what;
		void (*change)(struct termios &);
		bool kept;
	} changes[] = {
		{ "-isig", [](struct termios &t) { t.c_lflag &= ~static_cast<tcflag_t>(ISIG); }, true },
		{ "-ixon", [](struct termios &t) { t.c_iflag &= ~static_cast<tcflag_t>(IXON); }, true },
		{ "min 5", [](struct termios &t) { t.c_cc[VMIN] = 5; }, false },
	};
	for (auto &c : changes) {
		SCOPED_TRACE(c.what);
		start(utf8_env());
		type(both_answers);
		read_until(pause_utf8);
		ASSERT_TRUE(in_key_mode());
		struct termios now;
		ASSERT_EQ(tcgetattr(terminal_, &now), 0);
		c.change(now);
		ASSERT_EQ(tcsetattr(terminal_, TCSANOW, &now), 0);
		kill(pid_, SIGCONT);
		EXPECT_EQ(read_until(pause_utf8), with_crlf(result_line) + pause_utf8)
		    << "the wait again";
		ASSERT_TRUE(in_key_mode());
		if (c.kept)
			c.change(before_);
		expect_a_key_ends_it();
		restart();
	}
}

// `setsid -w rod`, or rod on a terminal of another session: there is no
// job control there, but the wait is still one key, unechoed, and keys
// typed before it do not answer it.
TEST_F(OnTerminal, NotItsControllingTerminalStillGetsTheKeyWait)
{
	start(utf8_env(), false, [] {
		signal(SIGHUP, SIG_IGN);
		ioctl(STDIN_FILENO, TIOCNOTTY);
		signal(SIGHUP, SIG_DFL);
	});
	type(both_answers + "zz\ny");
	read_until(pause_utf8);
	EXPECT_TRUE(in_key_mode());
	EXPECT_TRUE(waiting()) << "typed-ahead keys do not count";
	expect_a_key_ends_it();
	EXPECT_EQ(seen_, "\r\n") << "the key is not echoed";
}

// Standard input and output on terminals other than the one that /dev/tty
// opens: rod reads the answers where they are typed, on standard input's.
//  - Both on terminal B, typed on A, rod's controlling terminal
//    (`rod </dev/pts/B >/dev/pts/B`): /dev/tty is A.
//  - Input on A, output on B, neither the controlling one
//    (`setsid rod </dev/pts/A >/dev/pts/B`): rod reads A by /proc.
TEST(OnOtherTerminals, AnswersAreReadFromStandardInputs)
{
	const struct {
		const char *what;
		bool a_controls;
		int input;	// 0 for A, 1 for B
	} rows[] = {
		{ "both on B, A controlling", true, 1 },
		{ "input on A, output on B, neither controlling", false, 0 },
	};
	for (auto &row : rows) {
		SCOPED_TRACE(row.what);
		int master[2], slave[2];
		for (int t : { 0, 1 })
			ASSERT_EQ(openpty(&master[t], &slave[t], nullptr, nullptr, nullptr), 0);
		const pid_t pid = fork();
		ASSERT_GE(pid, 0);
		if (pid == 0) {
			default_signals();
			setsid();
			if (row.a_controls)
				ioctl(slave[0], TIOCSCTTY, 0);
			dup2(slave[row.input], 0);
			dup2(slave[1], 1);
			dup2(slave[1], 2);
			for (int t : { 0, 1 }) {
				close(master[t]);
				close(slave[t]);
			}
			exec_rod(utf8_env());
		}
		close(slave[1]);
		std::string seen;
		EXPECT_TRUE(read_until(master[1], seen, rod_prompt_utf8));
		ASSERT_EQ(write(master[row.input], both_answers.data(), both_answers.size()),
		    static_cast<ssize_t>(both_answers.size()));
		EXPECT_TRUE(read_until(master[1], seen, result_utf8 + pause_utf8))
		    << "the answers typed on standard input's terminal: " << seen;
		ASSERT_EQ(write(master[row.input], "q", 1), 1);
		int status = -1;
		EXPECT_TRUE(within(std::chrono::seconds(10),
		    [&] { return waitpid(pid, &status, WNOHANG) == pid; }));
		if (status == -1) {
			kill(pid, SIGKILL);
			waitpid(pid, &status, 0);
		}
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
		for (int fd : { master[0], slave[0], master[1] })
			close(fd);
	}
}

// Where rod has no other way to its terminal (neither /dev/tty nor the
// terminal's own file opens), it reads standard input as it is: the open
// file's flags are the shell's too, and rod never changes them, also
// while it is inside a read (held there by the shim).
TEST_F(OnTerminal, WithNoOtherWayToItsTerminalLeavesTheSharedFlagsAlone)
{
	auto env = preloading(utf8_env(), ROD_SLOW_READ ":" ROD_NO_REOPEN);
	env.push_back("ROD_SLOW_READ_MS=400");
	env.push_back("ROD_NO_PROC=1");
	start(env);
	read_until(rod_prompt_utf8);
	for (const std::string &answer : { rod_answer, bend_answer }) {
		type(answer);
		ASSERT_TRUE(held_by_shim(pid_)) << "rod in its held read";
		EXPECT_FALSE(nonblocking_input(pid_))
		    << "standard input, which the shell shares, made non-blocking";
		read_some(600);
	}
	EXPECT_NE(read_until(result_utf8 + pause_utf8).find(pause_utf8), std::string::npos);
	ASSERT_TRUE(in_key_mode());
	expect_a_key_ends_it();
}

// A paste at the wait ends it as one key, and none of it is left for the
// shell's next command line: all that came with no pause longer than a
// key's is taken.
TEST_F(OnTerminal, PasteAtTheWaitEndsItWhole)
{
	start(utf8_env());
	type(both_answers);
	read_until(pause_utf8);
	ASSERT_TRUE(in_key_mode());
	std::string paste;
	for (int i = 0; paste.size() < 10 * 1024; i++)
		paste += "echo pasted line " + std::to_string(i) + "\n";
	const std::size_t sent = type_held(paste);
	const int status = wait_status();
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
	EXPECT_EQ(sent, paste.size()) << "the paste went in whole";
	int left = -1;
	ASSERT_EQ(ioctl(terminal_, FIONREAD, &left), 0);
	EXPECT_EQ(left, 0) << "bytes of the paste left for the shell";
	expect_modes_restored();
}

// Lines typed ahead of the wait, written by a program that the terminal's
// flow control holds (a terminal emulator's paste): what the terminal
// holds when the wait begins, about 4 KB, is dropped, and the wait goes
// on; what the writer sends after that is the key, and ends it.  Where
// all of it fits, rod's read of the answers is held until the terminal
// has taken every byte, which it hands on in its own time.
TEST_F(OnTerminal, TypedAheadBeyondWhatTheTerminalHoldsEndsTheWait)
{
	for (std::size_t ahead : { 3000, 12000 }) {
		SCOPED_TRACE(std::to_string(ahead) + " bytes after the answers");
		const bool fits = ahead < 4000;
		auto env = utf8_env();
		if (fits) {
			env = preloading(env, ROD_SLOW_READ);
			env.push_back("ROD_SLOW_READ_MS=1000");
		}
		start(env);
		read_until(rod_prompt_utf8);
		std::string typed = both_answers;
		for (int i = 0; typed.size() < both_answers.size() + ahead; i++)
			typed += "typed ahead " + std::to_string(i) + "\n";
		typed.resize(both_answers.size() + ahead);
		typed.back() = '\n';
		type_held(typed);
		if (fits) {
			EXPECT_TRUE(within(std::chrono::milliseconds(900), [&] {
				int queued = -1;
				read_some(0);
				return ioctl(terminal_, FIONREAD, &queued) == 0
				    && queued == static_cast<int>(typed.size());
			})) << "the terminal took every byte before rod read";
			EXPECT_NE(read_until(pause_utf8).find(pause_utf8), std::string::npos);
			EXPECT_TRUE(waiting()) << "what the terminal held is dropped";
			expect_a_key_ends_it();
		} else {
			const int status = wait_status();
			EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
			    << "what came after the terminal's 4 KB ended the wait: " << status;
			expect_modes_restored();
		}
		restart();
	}
}

// On a terminal that is not rod's controlling one, asking whose it is
// fails (ENOTTY), and that must not make an end of input (Ctrl-D) a read
// error: no length is read, V is nan, and rod still waits for its key.
TEST_F(OnTerminal, EndOfInputOnAnotherTerminalIsNoError)
{
	start(utf8_env(), false, [] {
		signal(SIGHUP, SIG_IGN);
		ioctl(STDIN_FILENO, TIOCNOTTY);
		signal(SIGHUP, SIG_DFL);
	});
	read_until(rod_prompt_utf8);
	type("\x04");
	EXPECT_EQ(read_until(pause_utf8), bend_prompt_utf8 + "V = nan\r\n" + pause_utf8);
	EXPECT_TRUE(in_key_mode());
	expect_a_key_ends_it();
}

TEST_F(OnTerminal, KeysTypedBeforeTheQuestionDoNotAnswerIt)
{
	start(utf8_env());
	type(rod_answer + bend_answer + "zz\ny");
	read_until(pause_utf8);
	EXPECT_TRUE(waiting());
	expect_a_key_ends_it(" ");
}

// A key that sends several bytes ends the wait whole, also where its bytes
// come apart (a serial line, a slow link): what is left behind would reach
// the shell's next command line.  Esc alone ends the wait too.
TEST_F(OnTerminal, RestOfAMultiByteKeyIsDiscarded)
{
	const struct {
		const char *what, *key;
	} keys[] = {
		{ "Up", "\x1b[A" },
		{ "F1", "\x1bOP" },
		{ "F5", "\x1b[15~" },
		{ "Linux console F1", "\x1b[[A" },
		{ "Alt-x", "\x1bx" },
		{ "Cyrillic d in UTF-8", "\xd0\xb4" },
		{ "a letter of four bytes", "\xf0\x9f\x99\x82" },
		{ "Esc alone", "\x1b" },
	};
	for (auto &k : keys)
		for (int apart_ms : { 0, 1, 30 }) {
			SCOPED_TRACE(std::string(k.what) + ", bytes "
			    + std::to_string(apart_ms) + " ms apart");
			start(utf8_env());
			type(both_answers);
			read_until(pause_utf8);
			ASSERT_TRUE(waiting());
			const std::string key = k.key;
			if (apart_ms > 0) {
				for (char c : key) {
					type(std::string(1, c));
					usleep(static_cast<useconds_t>(apart_ms) * 1000);
				}
			} else {
				type(key);
			}
			int status = wait_status();
			ASSERT_TRUE(WIFEXITED(status)) << status;
			EXPECT_EQ(left_for_the_shell(), "\n") << "left for the shell";
			restart();
		}
}

// The terminal's character set is the one the environment names, also
// where that locale is not installed (a remote login carries the
// client's); where none is named, or none a terminal can show, UTF-8.
TEST_F(OnTerminal, CharacterSetComesFromTheEnvironment)
{
	const std::string koi8r =
	    "\xF7\xD7\xC5\xC4\xC9\xD4\xC5 \xC4\xCC\xC9\xCE\xD5 "
	    "\xD3\xD4\xC5\xD2\xD6\xCE\xD1\r\n";
	const struct {
		std::vector<std::string> vars;
		std::string rod_prompt;
	} cases[] = {
		{ { "LANG=C.UTF-8" }, rod_prompt_utf8 },
		{ { "LANG=ru_RU.UTF-8" }, rod_prompt_utf8 },
		{ { "LC_CTYPE=C.UTF-8", "LANG=ru_RU.KOI8-R" }, rod_prompt_utf8 },
		{ { "LC_ALL=ru_RU.KOI8-R", "LC_CTYPE=C.UTF-8" }, koi8r },
		{ { "LANG=de_DE.UTF-8" }, rod_prompt_utf8 },
		{ { "LC_CTYPE=UTF-8" }, rod_prompt_utf8 },
		{ { "LANG=xx_XX.KOI8-R@euro" }, koi8r },
		{ { "LC_ALL=C" }, rod_prompt_utf8 },
		{ { "LANG=POSIX" }, rod_prompt_utf8 },
		{ { "TZ=UTC" }, rod_prompt_utf8 },
		// A character set that iconv does not know, and ones whose
		// letters carry NUL bytes.
		{ { "LANG=ru_RU.bogus" }, rod_prompt_utf8 },
		{ { "LANG=en_GB.NOSUCHSET" }, rod_prompt_utf8 },
		{ { "LANG=ru_RU.UTF-16" }, rod_prompt_utf8 },
		{ { "LC_ALL=ru_RU.UCS-4" }, rod_prompt_utf8 },
		// And others that no terminal shows, whatever they are called.
		{ { "LANG=ru_RU.CSUCS4" }, rod_prompt_utf8 },
		{ { "LANG=ru_RU.UTF-7" }, rod_prompt_utf8 },
		{ { "LANG=ru_RU.EBCDIC-CYRILLIC" }, rod_prompt_utf8 },
		{ { "LANG=ru_RU.ISO-10646/UCS2" }, rod_prompt_utf8 },
		// Latin-1 cannot hold the prompt: the stored bytes go out.
		{ { "LANG=de_DE.ISO-8859-1" }, with_crlf(rod_prompt_cp1251) },
	};
	for (auto &c : cases) {
		auto env = base_env();
		env.insert(env.end(), c.vars.begin(), c.vars.end());
		start(env);
		EXPECT_EQ(read_until(c.rod_prompt), c.rod_prompt) << c.vars[0];
		type(both_answers);
		read_until(". . . ");
		type("q");
		EXPECT_TRUE(WIFEXITED(wait_status())) << c.vars[0];
		restart();
	}
}

const char *output_file = nullptr;

// `rod > out.txt` at a terminal: the file gets the stored bytes and the
// result, and nothing waits for a key that nobody is asked for.
TEST_F(OnTerminal, OutputToAFileNeitherWaitsNorConverts)
{
	char path[] = "/tmp/rod-out-XXXXXX";
	close(mkstemp(path));
	output_file = path;
	start(utf8_env(), false, [] {
		int fd = open(output_file, O_WRONLY | O_TRUNC);
		dup2(fd, 1);
		close(fd);
	});
	type(both_answers);
	int status = wait_status();
	ASSERT_TRUE(WIFEXITED(status)) << "rod waited: " << status;
	EXPECT_EQ(WEXITSTATUS(status), 0);
	std::string written;
	if (FILE *f = std::fopen(path, "rb")) {
		char buf[4096];
		for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
			written.append(buf, n);
		std::fclose(f);
	}
	unlink(path);
	EXPECT_EQ(written, prompts + result_line);
}

// Standard output a terminal that rod cannot write (opened for reading
// only): the write error is told at once, with status 1, and no wait holds
// rod for a key that nothing asked for.
TEST_F(OnTerminal, UnwritableTerminalDoesNotWait)
{
	start(utf8_env(), false, [] {
		int fd = open(ttyname(0), O_RDONLY | O_NOCTTY);
		dup2(fd, 1);
		close(fd);
	});
	type(both_answers);
	int status = wait_status();
	ASSERT_TRUE(WIFEXITED(status)) << "rod waited: " << status;
	EXPECT_EQ(WEXITSTATUS(status), 1);
	EXPECT_EQ(seen_, with_crlf(both_answers) + "rod: write error: " + std::string(std::strerror(EBADF))
	    + "\r\n");
}

// A terminal that another program left non-blocking cannot be read: that
// is told, and no wait pretends to hold for a key.
TEST_F(OnTerminal, NonBlockingTerminalIsAReadError)
{
	start(utf8_env(), false, [] {
		fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
	});
	int status = wait_status();
	ASSERT_TRUE(WIFEXITED(status)) << "rod waited: " << status;
	EXPECT_EQ(WEXITSTATUS(status), 1);
	EXPECT_EQ(seen_, rod_prompt_utf8 + bend_prompt_utf8 + "V = nan\r\n"
	    + "rod: read error: " + std::strerror(EAGAIN) + "\r\n");
}

// The same terminal with both answers typed before rod reads them: the
// reads succeed, and the wait still holds until a key comes.
TEST_F(OnTerminal, NonBlockingTerminalWithAnswersTypedAheadStillWaits)
{
	start(utf8_env(), false, [] {
		fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
		pollfd typed = { 0, POLLIN, 0 };
		poll(&typed, 1, 10000);
	});
	type(both_answers);
	EXPECT_EQ(read_until(pause_utf8), with_crlf(both_answers) + rod_prompt_utf8
	    + bend_prompt_utf8 + result_utf8 + pause_utf8);
	EXPECT_TRUE(waiting()) << "a key is waited for";
	expect_a_key_ends_it();
}

// A script that feeds rod a pipe gets its answer without being held, even
// when the output is on a terminal.
TEST_F(OnTerminal, NoWaitWhenInputIsNotATerminal)
{
	start(utf8_env(), true);
	answer_through_the_pipe();
	EXPECT_EQ(seen_, rod_prompt_utf8 + bend_prompt_utf8 + result_utf8);
}

} // namespace
