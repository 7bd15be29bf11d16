// SPDX-License-Identifier: MIT
// Runs the table of dialogues (dialogue.cases) against a program named by
// its command line, natively or through an emulator:
//
//	run_dialogue [--crlf] [--no-locale-cases] CASES -- PROGRAM [ARG...]
//
// Each case gives the program its standard input and environment and
// demands the whole of its standard output, byte for byte, an empty
// standard error and exit status 0.  --crlf expects every line end as CR LF
// (Windows' text mode).
// --no-locale-cases skips the cases that set LC_ALL, LC_CTYPE or LANG:
// under Wine those choose Wine's own locale, and Wine says so on stderr.

#include "child.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include "texts.h"

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

struct Case {
	int line;
	std::string name;
	std::vector<std::string> env;
	std::string input;
	std::string value;
	std::string windows_value;	// where rod.exe prints another
};

std::string trim(const std::string &s)
{
	auto b = s.find_first_not_of(" \t");
	if (b == std::string::npos)
		return {};
	return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

int hex_digit(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

bool unescape(const std::string &s, std::string &out)
{
	out.clear();
	for (std::size_t i = 0; i < s.size(); i++) {
		if (s[i] != '\\') {
			out += s[i];
			continue;
		}
		if (++i == s.size())
			return false;
		switch (s[i]) {
		case 'n': out += '\n'; break;
		case 'r': out += '\r'; break;
		case 't': out += '\t'; break;
		case 'v': out += '\v'; break;
		case 'f': out += '\f'; break;
		case '0': out += '\0'; break;
		case 's': out += ' '; break;
		case '\\': out += '\\'; break;
		case '|': out += '|'; break;
		case '{': {
			// \{N:c}: N copies of c, for inputs of megabytes.
			auto colon = s.find(':', i);
			auto close = colon == std::string::npos ? colon : colon + 2;
			if (close >= s.size() || s[close] != '}' || colon == i + 1)
				return false;
			std::size_t n = 0;
			for (std::size_t k = i + 1; k < colon; k++) {
				if (s[k] < '0' || s[k] > '9')
					return false;
				n = n * 10 + static_cast<std::size_t>(s[k] - '0');
			}
			out.append(n, s[colon + 1]);
			i = close;
			break;
		}
		case 'x': {
			int hi = i + 1 < s.size() ? hex_digit(s[i + 1]) : -1;
			int lo = i + 2 < s.size() ? hex_digit(s[i + 2]) : -1;
			if (hi < 0 || lo < 0)
				return false;
			out += static_cast<char>(hi * 16 + lo);
			i += 2;
			break;
		}
		default:
			return false;
		}
	}
	return true;
}

// name | NAME=VALUE ... or - | standard input, escaped | the text of V
bool parse(const std::string &path, std::vector<Case> &cases)
{
	std::ifstream file(path);
	if (!file) {
		std::cerr << path << ": cannot open\n";
		return false;
	}
	std::string line;
	for (int n = 1; std::getline(file, line); n++) {
		if (trim(line).empty() || trim(line)[0] == '#')
			continue;
		std::vector<std::string> f;
		std::size_t from = 0, bar;
		while ((bar = line.find(" | ", from)) != std::string::npos) {
			f.push_back(trim(line.substr(from, bar - from)));
			from = bar + 3;
		}
		f.push_back(trim(line.substr(from)));
		Case c;
		c.line = n;
		if ((f.size() != 4 && f.size() != 5) || !unescape(f[2], c.input)) {
			std::cerr << path << ":" << n << ": malformed case\n";
			return false;
		}
		c.name = f[0];
		c.value = f[3];
		c.windows_value = f.size() == 5 ? f[4] : f[3];
		if (f[1] != "-") {
			std::istringstream words(f[1]);
			for (std::string w; words >> w;)
				c.env.push_back(w);
		}
		cases.push_back(c);
	}
	return true;
}

// The program's environment: this one's, without anything that would
// change the result unless a case sets it.
std::vector<std::string> environment_for(const Case &c)
{
	std::vector<std::string> env;
	for (char **e = environ; *e != nullptr; e++)
		if (std::strncmp(*e, "PRINTF_EXPONENT_DIGITS=", 23) != 0)
			env.emplace_back(*e);
	env.insert(env.end(), c.env.begin(), c.env.end());
	return env;
}

bool sets_locale(const Case &c)
{
	for (const std::string &e : c.env)
		for (const char *name : { "LC_ALL=", "LC_CTYPE=", "LANG=" })
			if (e.compare(0, std::strlen(name), name) == 0)
				return true;
	return false;
}

std::string shown(const std::string &s)
{
	std::string o;
	char buf[8];
	for (unsigned char c : s) {
		if (c == '\n')
			o += "\\n";
		else if (c == '\r')
			o += "\\r";
		else if (c == '\\')
			o += "\\\\";
		else if (c >= 0x20 && c < 0x7F)
			o += static_cast<char>(c);
		else {
			std::snprintf(buf, sizeof buf, "\\x%02X", c);
			o += buf;
		}
	}
	return o;
}

} // namespace

// The table again, each case's V as the program now prints it: the
// printer of the table, for a change of the formula.  Every other byte of
// the file, the alignment of the last column's bar among them, stays.
int print_table(const char *path, const std::vector<Case> &cases,
    const std::vector<std::string> &program)
{
	std::ifstream file(path);
	std::vector<std::string> lines;
	for (std::string line; std::getline(file, line);)
		lines.push_back(line);
	for (const Case &c : cases) {
		Child r = run_child(program, environment_for(c), c.input, nullptr, 20);
		auto at = r.out.rfind("V = ");
		auto end = r.out.find_first_of("\r\n", at);
		if (at == std::string::npos || end == std::string::npos) {
			std::cerr << path << ":" << c.line << ": no result line from "
				  << c.name << "\n";
			return 1;
		}
		// The fourth field, as parse() splits the line; a fifth, rod.exe's
		// own value, stays.
		std::string &line = lines[static_cast<std::size_t>(c.line - 1)];
		std::size_t from = 0;
		for (int bars = 0; bars < 3; bars++)
			from = line.find(" | ", from) + 3;
		const std::size_t to = line.find(" | ", from);
		std::string value = r.out.substr(at + 4, end - at - 4);
		if (to != std::string::npos) {
			const std::size_t width = to - from;
			if (value.size() < width)
				value.resize(width, ' ');
			line = line.substr(0, from) + value + line.substr(to);
		} else {
			line = line.substr(0, from) + value;
		}
	}
	for (const std::string &line : lines)
		std::cout << line << "\n";
	return 0;
}

int main(int argc, char **argv)
{
	bool crlf = false, no_locale_cases = false, print = false, windows = false;
	int i = 1;
	for (; i < argc && argv[i][0] == '-' && std::strcmp(argv[i], "--") != 0; i++) {
		if (std::strcmp(argv[i], "--crlf") == 0)
			crlf = true;
		else if (std::strcmp(argv[i], "--no-locale-cases") == 0)
			no_locale_cases = true;
		else if (std::strcmp(argv[i], "--print") == 0)
			print = true;
		else if (std::strcmp(argv[i], "--windows") == 0)
			windows = true;
		else
			break;
	}
	if (i + 2 >= argc || std::strcmp(argv[i + 1], "--") != 0) {
		std::cerr << "usage: run_dialogue [--crlf] [--no-locale-cases] [--windows] "
			     "CASES -- PROGRAM [ARG...]\n"
			     "       run_dialogue --print CASES -- PROGRAM [ARG...]\n";
		return 2;
	}
	std::vector<Case> cases;
	if (!parse(argv[i], cases))
		return 2;
	const std::vector<std::string> program(argv + i + 2, argv + argc);

	// An emulator's first start (Wine making its prefix on a new machine)
	// can take longer than a case is given; it is not what the cases
	// measure.
	run_child(program, environment_for(Case{}), "", nullptr, 120);
	if (print)
		return print_table(argv[i], cases, program);

	int passed = 0, failed = 0, skipped = 0;
	for (const Case &c : cases) {
		if (no_locale_cases && sets_locale(c)) {
			skipped++;
			std::cout << "skip  " << c.name << "\n";
			continue;
		}
		std::string want = rod_prompt_cp1251 + bend_prompt_cp1251 + "V = "
		    + (windows ? c.windows_value : c.value) + "\n";
		if (crlf)
			want = with_crlf(want);
		// Ample for a start under an emulator; a reader that is not
		// linear in its input takes far longer on the megabyte cases.
		Child r = run_child(program, environment_for(c), c.input, nullptr, 20);

		std::vector<std::string> faults;
		if (r.out != want)
			faults.push_back("stdout: want \"" + shown(want) + "\"\n"
			    "          got  \"" + shown(r.out) + "\"");
		if (!r.err.empty())
			faults.push_back("stderr: \"" + shown(r.err) + "\"");
		if (r.timed_out)
			faults.push_back("timed out");
		else if (!WIFEXITED(r.status) || WEXITSTATUS(r.status) != 0)
			faults.push_back("exit status: " + std::to_string(
			    WIFEXITED(r.status) ? WEXITSTATUS(r.status)
						: 128 + WTERMSIG(r.status)));

		if (faults.empty()) {
			passed++;
			std::cout << "ok    " << c.name << "\n";
		} else {
			failed++;
			std::cout << "FAIL  " << c.name << " (line " << c.line << ")\n";
			for (auto &f : faults)
				std::cout << "      " << f << "\n";
		}
	}
	std::cout << passed << " passed, " << failed << " failed";
	if (skipped > 0)
		std::cout << ", " << skipped << " skipped";
	std::cout << "\n";
	return failed == 0 && passed > 0 ? 0 : 1;
}
