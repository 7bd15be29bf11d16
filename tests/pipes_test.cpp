// SPDX-License-Identifier: MIT
// rod driven by other programs over pipes: prompt by prompt, and with
// megabytes of input.

#include "runner/child.h"
#include "runner/pty.h"

#include <algorithm>
#include <string>

namespace {

// A program that drives rod over two pipes, answering each question once
// it has read it, as expect(1) would: a prompt left in rod's buffer while
// rod waits for its answer deadlocks such a driver.
TEST(Driver, ReadsEachPromptBeforeItAnswers)
{
	signal(SIGPIPE, SIG_IGN);
	int in[2], out[2];
	ASSERT_EQ(pipe(in), 0);
	ASSERT_EQ(pipe(out), 0);
	pid_t pid = fork();
	ASSERT_GE(pid, 0);
	if (pid == 0) {
		default_signals();
		dup2(in[0], 0);
		dup2(out[1], 1);
		for (int fd : { in[0], in[1], out[0], out[1] })
			close(fd);
		exec_rod(base_env());
	}
	close(in[0]);
	close(out[1]);
	std::string seen;
	EXPECT_TRUE(read_until(out[0], seen, rod_prompt_cp1251))
	    << "the first question, before its answer";
	EXPECT_EQ(write(in[1], rod_answer.data(), rod_answer.size()),
	    static_cast<ssize_t>(rod_answer.size()));
	EXPECT_TRUE(read_until(out[0], seen, bend_prompt_cp1251))
	    << "the second question, before its answer";
	EXPECT_EQ(write(in[1], bend_answer.data(), bend_answer.size()),
	    static_cast<ssize_t>(bend_answer.size()));
	EXPECT_TRUE(read_until(out[0], seen, result_line))
	    << "the answer, with the input still open";
	close(in[1]);
	int status = -1;
	waitpid(pid, &status, 0);
	close(out[0]);
	EXPECT_EQ(seen, prompts + result_line);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROD_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ROD_SANITIZED 1
#endif

// rod under GNU time, which writes rod's peak memory (KiB) to a file: the
// child's own figure would start from this large test's, as fork copied it.
Child run_measured(const std::string &input, long &peak_kib)
{
	char peak_file[] = "/tmp/rod-peak-XXXXXX";
	close(mkstemp(peak_file));
	Child r = run_child(
	    { "/usr/bin/time", "-f", "%M", "-o", peak_file, ROD_PROGRAM },
	    base_env(), input);
	peak_kib = 0;
	if (FILE *f = std::fopen(peak_file, "r")) {
		if (std::fscanf(f, "%ld", &peak_kib) != 1)
			peak_kib = 0;
		std::fclose(f);
	}
	unlink(peak_file);
	return r;
}

// Huge answers are read whole and still give the right line, in memory
// that does not grow with them: the reader keeps no more than 800 digits.
// Ten times the input may not take a megabyte more at its peak.  Each
// size is measured the same way a few times over, and the least peak
// counts: what a busy machine adds to one run is not rod's.
TEST(LargeInput, MillionsOfCharactersAreReadWithBoundedMemory)
{
	const std::size_t mib = 1 << 20;
	const struct {
		const char *what;
		std::string (*input)(std::size_t size);
		std::string line;
	} cases[] = {
		{ "digits in each length", [](std::size_t n) {
			return std::string(n, '0') + "1 0.5" + std::string(n, '0');
		    }, result_line },
		{ "white space first", [](std::size_t n) {
			return std::string(n, ' ') + std::string(n, '\n') + "1 0.5";
		    }, result_line },
		{ "a number too large for a double", [](std::size_t n) {
			return "1 1" + std::string(2 * n, '0');
		    }, "V = nan\n" },
	};
#ifdef ROD_SANITIZED
	const int runs = 1;
#else
	const int runs = 3;
#endif
	for (auto &c : cases) {
		long least[2] = { 0, 0 };
		for (int big = 0; big < 2; big++) {
			const std::string input = c.input(big ? 5 * mib : mib / 2);
			for (int run = 0; run < runs; run++) {
				long peak = 0;
				Child r = run_measured(input, peak);
				EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0)
				    << c.what << ": status " << r.status;
				EXPECT_EQ(r.out, prompts + c.line) << c.what;
				EXPECT_EQ(r.err, "") << c.what;
				ASSERT_GT(peak, 0) << "GNU time (/usr/bin/time) measures the peak";
				least[big] = run == 0 ? peak : std::min(least[big], peak);
			}
		}
#ifndef ROD_SANITIZED
		EXPECT_LE(least[1], least[0] + 1024)
		    << c.what << ": " << least[1] << " KiB for 10 MiB, "
		    << least[0] << " KiB for 1 MiB";
#endif
		std::printf("%s: peak %ld KiB for 1 MiB, %ld KiB for 10 MiB\n",
		    c.what, least[0], least[1]);
	}
}

} // namespace
