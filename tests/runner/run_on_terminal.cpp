// SPDX-License-Identifier: MIT
// Runs the program on a pseudo-terminal, as a person at a console would,
// and checks what the screen shows:
//
//	run_on_terminal [--stdout FILE | --stdin-pipe | --ends STATUS TEXT |
//	    --relay-log FILE] [NAME=VALUE ...] -- PROGRAM [ARG...]
//
// The program, with the environment given added to this one's, must show
// both questions as readable Russian in UTF-8, take "1" and "0.5" typed as
// answers, show "V = 999.92", then wait for a key, and end with status 0
// once one is pressed.  A console that draws its text with escape
// sequences (Wine's, on a Unix terminal) is read as its screen would be.
//
// With --stdout, the program's standard output is FILE instead (`rod >
// FILE` at a console): the answers typed, it must end of itself with
// status 0, and FILE must hold exactly the bytes the program writes to a
// pipe, with Windows' CR LF line ends.
//
// With --stdin-pipe, the answers come from a pipe instead (`echo 1 0.5 |
// rod` at a console): the screen must show the questions and V as
// readable Russian, and the program must end of itself with status 0.
//
// With --relay-log, the run is as without options, and FILE, Wine's log of
// the calls between modules (WINEDEBUG=+relay) that the program writes,
// must show each question, and the result line, handed to WriteConsoleW
// whole, with its CR LF: a C runtime that converts bytes for the console
// writes one character a call.
//
// With --ends, the answers typed, the program must end of itself with
// STATUS, having shown TEXT and no other message of rod's (`rod > NUL`,
// whose output is nowhere, or rod.exe with an output it cannot write,
// which has nothing to wait over).

#include "texts.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern char **environ;

namespace {

pid_t child = -1;
int terminal = -1;
std::string screen;	// what has been shown, escape sequences replaced

// Control sequences dropped, except cursor-forward, which stands for the
// blanks it leaves, and carriage returns dropped.
void show(const std::string &raw)
{
	static std::string pending;
	pending += raw;
	std::size_t i = 0;
	while (i < pending.size()) {
		char c = pending[i];
		if (c == '\r') {
			i++;
			continue;
		}
		if (c != '\x1b') {
			screen += c;
			i++;
			continue;
		}
		if (i + 1 >= pending.size())
			break;
		if (pending[i + 1] != '[') {
			i += 2;
			continue;
		}
		std::size_t end = i + 2;
		while (end < pending.size()
		    && !(pending[end] >= '@' && pending[end] <= '~'))
			end++;
		if (end == pending.size())
			break;
		if (pending[end] == 'C') {
			int n = std::atoi(pending.substr(i + 2, end - i - 2).c_str());
			screen.append(n > 0 ? n : 1, ' ');
		}
		i = end + 1;
	}
	pending.erase(0, i);
}

bool read_for(int ms)
{
	pollfd p = { terminal, POLLIN, 0 };
	if (poll(&p, 1, ms) <= 0)
		return false;
	char buf[4096];
	ssize_t n = read(terminal, buf, sizeof buf);
	if (n <= 0)
		return false;
	show(std::string(buf, n));
	return true;
}

// Whether time is left until a clock deadline: a poll returns at once
// once the program has hung up the terminal, so counting polls would
// count nothing.
class Deadline {
public:
	explicit Deadline(int ms)
	    : end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)) {}
	explicit operator bool() const { return std::chrono::steady_clock::now() < end_; }

private:
	std::chrono::steady_clock::time_point end_;
};

bool shown(const std::string &text, int seconds)
{
	for (Deadline left(seconds * 1000);
	    screen.find(text) == std::string::npos && left;)
		read_for(100);
	return screen.find(text) != std::string::npos;
}

// As a person types: a moment after the question, by which time a console
// that sets its terminal modes once it is up (Wine's) has done so.
void type(const std::string &keys)
{
	for (Deadline left(1000); left;)
		read_for(100);
	if (write(terminal, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
		std::perror("write");
}

// A console that sets its terminal's modes once it is up (Wine's) is
// ready for keys when the line discipline no longer edits lines.
bool console_ready(int seconds)
{
	struct termios modes;
	for (Deadline left(seconds * 1000); left;) {
		if (tcgetattr(terminal, &modes) == 0 && (modes.c_lflag & ICANON) == 0)
			return true;
		read_for(100);
	}
	return false;
}

// The program's wait status once it has ended, within 10 seconds, or -1.
int exit_status()
{
	int status = -1;
	for (Deadline left(10000); left;) {
		read_for(50);
		if (waitpid(child, &status, WNOHANG) == child)
			return status;
	}
	return -1;
}

// An answer as a console's keys send it: Enter is a CR.
std::string keys_of(const std::string &answer)
{
	std::string keys = answer;
	for (char &c : keys)
		if (c == '\n')
			c = '\r';
	return keys;
}

// Both answers typed once the console is up, and the program must end of
// itself with exit status want: null, or what it did instead.
const char *answer_and_end(int want)
{
	// An emulator's first start can take a while.
	if (!console_ready(60))
		return "the console never took the terminal";
	type(keys_of(rod_answer));
	type(keys_of(bend_answer));
	const int status = exit_status();
	if (status == -1)
		return "waited for a key";
	if (!WIFEXITED(status) || WEXITSTATUS(status) != want) {
		static std::string ended;
		ended = "ended with status " + std::to_string(status)
		    + ", not exit " + std::to_string(want);
		return ended.c_str();
	}
	return nullptr;
}

int fail(const std::string &why)
{
	std::cout << "FAIL  " << why << "\n      screen: \"" << screen << "\"\n";
	if (child > 0)
		kill(child, SIGKILL);
	return 1;
}

// What the command line asks: one mode at most, the environment to add,
// and the program.
struct Options {
	const char *output_file = nullptr;	// --stdout
	bool input_piped = false;		// --stdin-pipe
	const char *end_status = nullptr;	// --ends
	const char *end_text = nullptr;
	const char *relay_log = nullptr;	// --relay-log
	std::vector<std::string> env;
	char **program = nullptr;
};

bool parse(int argc, char **argv, Options &o)
{
	for (char **e = environ; *e != nullptr; e++)
		o.env.emplace_back(*e);
	int i = 1;
	if (i + 1 < argc && std::strcmp(argv[i], "--relay-log") == 0) {
		o.relay_log = argv[i + 1];
		i += 2;
	} else if (i + 1 < argc && std::strcmp(argv[i], "--stdout") == 0) {
		o.output_file = argv[i + 1];
		i += 2;
	} else if (i + 2 < argc && std::strcmp(argv[i], "--ends") == 0) {
		o.end_status = argv[i + 1];
		o.end_text = argv[i + 2];
		i += 3;
	} else if (i < argc && std::strcmp(argv[i], "--stdin-pipe") == 0) {
		o.input_piped = true;
		i++;
	}
	for (; i < argc && std::strcmp(argv[i], "--") != 0; i++)
		o.env.emplace_back(argv[i]);
	if (i + 1 >= argc)
		return false;
	o.program = argv + i + 1;
	return true;
}

// The program on a new pseudo-terminal, its input from answers[0] where
// that is open, its output to the file asked for; false if it could not
// be started.
bool start(const Options &o, const int answers[2])
{
	std::vector<char *> envp;
	for (auto &e : o.env)
		envp.push_back(const_cast<char *>(e.c_str()));
	envp.push_back(nullptr);
	child = forkpty(&terminal, nullptr, nullptr, nullptr);
	if (child < 0) {
		std::perror("forkpty");
		return false;
	}
	if (child == 0) {
		if (answers[0] >= 0) {
			dup2(answers[0], 0);
			close(answers[0]);
			close(answers[1]);
		}
		if (o.output_file != nullptr) {
			int fd = open(o.output_file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
			dup2(fd, 1);
			close(fd);
		}
		execvpe(o.program[0], o.program, envp.data());
		std::perror(o.program[0]);
		_exit(127);
	}
	return true;
}

int pass(const std::string &what)
{
	std::cout << "ok    " << what << "\n1 passed, 0 failed\n";
	return 0;
}

// `rod > FILE` at a console.
int with_output_in_a_file(const char *output_file)
{
	if (const char *why = answer_and_end(0))
		return fail(std::string(why) + ", with its output in a file");
	std::ifstream file(output_file, std::ios::binary);
	const std::string got((std::istreambuf_iterator<char>(file)),
	    std::istreambuf_iterator<char>());
	const std::string want = with_crlf(rod_prompt_cp1251
	    + bend_prompt_cp1251 + result_line);
	if (got != want)
		return fail("the file holds " + std::to_string(got.size())
		    + " bytes that are not the questions and " + result_line);
	return pass("at a console with its output in a file: exact bytes, no wait");
}

// `rod > NUL`, or an output rod cannot write.
int ending_by_itself(const char *end_status, const char *end_text)
{
	if (const char *why = answer_and_end(std::atoi(end_status)))
		return fail(why);
	if (!shown(end_text, 1))
		return fail(std::string("did not say \"") + end_text + "\"");
	const std::string rest = screen.substr(screen.find(end_text)
	    + std::strlen(end_text));
	if (screen.substr(0, screen.find(end_text)).find("rod: ") != std::string::npos
	    || rest.find("rod: ") != std::string::npos)
		return fail("said more of its own");
	return pass(std::string("ended of itself with status ") + end_status
	    + ", saying \"" + end_text + "\"");
}

// `echo 1 0.5 | rod` at a console.
int with_input_from_a_pipe(const int answers[2])
{
	close(answers[0]);
	const std::string typed = with_crlf(both_answers);
	if (write(answers[1], typed.data(), typed.size())
	    != static_cast<ssize_t>(typed.size()))
		std::perror("write");
	// Kept open: a pause would wait on it, not meet its end.
	if (!shown(rod_prompt_text + bend_prompt_text + result_line, 60))
		return fail("not both questions and " + result_line + " in readable Russian");
	const int status = exit_status();
	close(answers[1]);
	if (status == -1)
		return fail("waited for a key with its input from a pipe");
	if (screen.find_first_not_of(" \n", screen.find(result_line) + result_line.size())
	    != std::string::npos)
		return fail("asked for a key with its input from a pipe");
	if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
		return fail("ended with status " + std::to_string(status));
	return pass("at a console with its input from a pipe: readable, no wait");
}

// Each text handed to WriteConsoleW whole, as Wine's relay log shows.
const char *not_written_whole(const char *relay_log)
{
	std::ifstream log(relay_log);
	std::string calls, line;
	while (std::getline(log, line))
		if (line.find("Call KERNEL32.WriteConsoleW(") != std::string::npos)
			calls += line + "\n";
	for (const std::string &text : { rod_prompt_text, bend_prompt_text,
	    result_line }) {
		char units[16];
		std::snprintf(units, sizeof units, ",%08zx,", utf16_units(text));
		if (calls.find(units) == std::string::npos) {
			static std::string why;
			why = "no WriteConsoleW of " + std::string(units + 1, 8)
			    + " UTF-16 units, for \"" + text + "\", among:\n" + calls;
			return why.c_str();
		}
	}
	return nullptr;
}

// A person at the console: both questions, the result and the wait.
int at_the_console(const char *relay_log)
{
	// An emulator's first start can take a while.
	if (!shown(rod_prompt_text, 60))
		return fail("the rod's length is not asked for in readable Russian");
	type(keys_of(rod_answer));
	if (!shown(bend_prompt_text, 20))
		return fail("the bend's length is not asked for in readable Russian");
	type(keys_of(bend_answer));
	const std::string &result = result_line;
	if (!shown(result, 20))
		return fail("no result line");
	const std::size_t result_end = screen.find(result) + result.size();

	// Waiting: something said after the result, and still running a
	// while after that.
	auto asked = [&] {
		return screen.find_first_not_of(" \n", result_end) != std::string::npos;
	};
	bool ended = false;
	for (Deadline left(20000); left && !asked() && !ended;) {
		read_for(100);
		ended = waitpid(child, nullptr, WNOHANG) != 0;
	}
	for (Deadline left(1000); left && !ended;) {
		read_for(100);
		ended = waitpid(child, nullptr, WNOHANG) != 0;
	}
	if (ended)
		return fail("ended without waiting for a key");
	if (!asked())
		return fail("nothing asks for a key");

	type("q");
	const int status = exit_status();
	if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
		return fail("a key did not end it with status 0");
	if (relay_log != nullptr)
		if (const char *why = not_written_whole(relay_log))
			return fail(why);
	return pass("on a terminal: both questions, " + result_line + " and the wait"
	    + (relay_log != nullptr ? ", each line written whole" : ""));
}

} // namespace

int main(int argc, char **argv)
{
	Options o;
	if (!parse(argc, argv, o)) {
		std::cerr << "usage: run_on_terminal [--stdout FILE | --stdin-pipe "
			     "| --ends STATUS TEXT | --relay-log FILE] [NAME=VALUE ...] "
			     "-- PROGRAM [ARG...]\n";
		return 2;
	}
	int answers[2] = { -1, -1 };
	if (o.input_piped && pipe(answers) != 0) {
		std::perror("pipe");
		return 2;
	}
	if (!start(o, answers))
		return 2;
	if (o.output_file != nullptr)
		return with_output_in_a_file(o.output_file);
	if (o.end_status != nullptr)
		return ending_by_itself(o.end_status, o.end_text);
	if (o.input_piped)
		return with_input_from_a_pipe(answers);
	return at_the_console(o.relay_log);
}
