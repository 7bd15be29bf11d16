// SPDX-License-Identifier: MIT
// rod with a standard input it cannot read or an output it cannot write:
// what it tells, in which language and character set, and its status.

#include "runner/child.h"
#include "runner/pty.h"

#include <iconv.h>
#include <libintl.h>
#include <locale.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

// Standard input and output as the rows below make them, in the child.
void input_from(const char *path)
{
	int fd = open(path, O_RDONLY);
	dup2(fd, 0);
	close(fd);
}

void output_to(const char *path)
{
	int fd = open(path, O_WRONLY);
	dup2(fd, 1);
	close(fd);
}

// What could not be read or written is told once, at the end, each in one
// line, and makes the status 1; the dialogue runs to its end regardless.
// An input that merely ends, or an output that swallows everything, is no
// failure.
TEST(ReadAndWriteErrors, AreToldOnceWithStatus1)
{
	const struct {
		const char *what;
		void (*setup)();
		std::string out;	// "-" where stdout is not the pipe
		std::string err;
	} cases[] = {
		{ "a full device", [] { output_to("/dev/full"); }, "-",
		    std::string("rod: write error: ") + std::strerror(ENOSPC) + "\n" },
		{ "a closed stdout", [] { close(1); }, "-",
		    std::string("rod: write error: ") + std::strerror(EBADF) + "\n" },
		{ "/dev/null for output", [] { output_to("/dev/null"); }, "-", "" },
		{ "a directory for input", [] { input_from("/"); },
		    prompts + "V = nan\n",
		    std::string("rod: read error: ") + std::strerror(EISDIR) + "\n" },
		{ "a closed stdin", [] { close(0); }, prompts + "V = nan\n",
		    std::string("rod: read error: ") + std::strerror(EBADF) + "\n" },
		{ "/dev/null for input", [] { input_from("/dev/null"); },
		    prompts + "V = nan\n", "" },
		{ "both", [] { input_from("/"); output_to("/dev/full"); }, "-",
		    std::string("rod: read error: ") + std::strerror(EISDIR) + "\n"
		    + "rod: write error: " + std::strerror(ENOSPC) + "\n" },
	};
	for (auto &c : cases) {
		Child r = run_child({ ROD_PROGRAM }, base_env(), both_answers, c.setup);
		if (!WIFEXITED(r.status)) {
			ADD_FAILURE() << c.what << ": ended by signal, status " << r.status;
			continue;
		}
		EXPECT_EQ(WEXITSTATUS(r.status), c.err.empty() ? 0 : 1) << c.what;
		EXPECT_EQ(r.err, c.err) << c.what;
		if (c.out != "-") {
			EXPECT_EQ(r.out, c.out) << c.what;
		}
	}
}

// LANGUAGE set to language, or unset for none.  glibc keeps each
// translation it has looked up, by locale and not by LANGUAGE: setting the
// text domain again makes it forget them.
void set_language(const char *language)
{
	if (language != nullptr)
		setenv("LANGUAGE", language, 1);
	else
		unsetenv("LANGUAGE");
	textdomain(textdomain(nullptr));
}

// The C library's reason for err in a locale, with LANGUAGE set or not:
// the same text rod must put after its own words.
std::string reason(int err, const char *locale, const char *language)
{
	set_language(language);
	locale_t l = newlocale(LC_ALL_MASK, locale, nullptr);
	std::string text = l != nullptr ? strerror_l(err, l) : "no locale " + std::string(locale);
	if (l != nullptr)
		freelocale(l);
	set_language(nullptr);
	return text;
}

std::string to_koi8r(const std::string &utf8)
{
	iconv_t cd = iconv_open("KOI8-R", "UTF-8");
	if (cd == reinterpret_cast<iconv_t>(-1))
		return "no converter";
	std::string in = utf8, out(utf8.size(), '\0');
	char *from = in.data(), *to = out.data();
	std::size_t from_left = in.size(), to_left = out.size();
	iconv(cd, &from, &from_left, &to, &to_left);
	iconv_close(cd);
	out.resize(out.size() - to_left);
	return out;
}

// The installed rod, which has its catalogue, tells both failures in the
// user's language (as gettext orders the variables), in the character set
// of the user's locale rather than of the "Russian" one rod selects.
TEST(Messages, InTheUsersLanguageAndCharacterSet)
{
	if (!ROD_NLS)
		GTEST_SKIP() << "built without native-language support";
	const std::string ru_read = "rod: ошибка чтения: ";
	const std::string ru_write = "rod: ошибка записи: ";
	const std::string in_c = "rod: read error: " + reason(EISDIR, "C", nullptr)
	    + "\nrod: write error: " + reason(ENOSPC, "C", nullptr) + "\n";
	const struct {
		std::vector<std::string> vars;
		std::string err;
	} cases[] = {
		{ {}, in_c },
		{ { "LANG=ru_RU.UTF-8" }, ru_read + reason(EISDIR, "ru_RU.UTF-8", nullptr)
		    + "\n" + ru_write + reason(ENOSPC, "ru_RU.UTF-8", nullptr) + "\n" },
		{ { "LC_ALL=ru_RU.KOI8-R", "LANG=en_US.UTF-8" },
		    to_koi8r(ru_read) + reason(EISDIR, "ru_RU.KOI8-R", nullptr) + "\n"
		    + to_koi8r(ru_write) + reason(ENOSPC, "ru_RU.KOI8-R", nullptr) + "\n" },
		{ { "LC_MESSAGES=ru_RU.UTF-8", "LANG=en_US.UTF-8" },
		    ru_read + reason(EISDIR, "ru_RU.UTF-8", nullptr)
		    + "\n" + ru_write + reason(ENOSPC, "ru_RU.UTF-8", nullptr) + "\n" },
		// LANGUAGE comes first, but only where a locale is chosen.
		{ { "LANGUAGE=ru", "LANG=en_US.UTF-8" },
		    ru_read + reason(EISDIR, "en_US.UTF-8", "ru")
		    + "\n" + ru_write + reason(ENOSPC, "en_US.UTF-8", "ru") + "\n" },
		{ { "LANGUAGE=ru" }, in_c },
		{ { "LANG=en_US.UTF-8" }, in_c },
		// A locale not installed here: the C locale's words, not those
		// of the "Russian" one the dialogue selected, in its KOI8-R.
		{ { "LANG=xx_XX.UTF-8" }, in_c },
	};
	for (auto &c : cases) {
		auto env = base_env();
		env.insert(env.end(), c.vars.begin(), c.vars.end());
		Child r = run_child({ ROD_INSTALLED }, env, both_answers, [] {
			input_from("/");
			output_to("/dev/full");
		});
		const std::string vars = c.vars.empty() ? "-" : c.vars[0];
		if (!WIFEXITED(r.status)) {
			ADD_FAILURE() << vars << ": ended by signal, status " << r.status;
			continue;
		}
		EXPECT_EQ(WEXITSTATUS(r.status), 1) << vars;
		EXPECT_EQ(r.err, c.err) << vars;
	}
}

// The rod the build tree holds, which is the one a newcomer runs, finds
// its catalogue there as the installed one does.
TEST(Messages, FromTheBuildTreeToo)
{
	if (!ROD_NLS)
		GTEST_SKIP() << "built without native-language support";
	auto env = base_env();
	env.push_back("LANG=ru_RU.UTF-8");
	Child r = run_child({ ROD_PROGRAM }, env, "", [] { input_from("/"); });
	ASSERT_TRUE(WIFEXITED(r.status)) << r.status;
	EXPECT_EQ(WEXITSTATUS(r.status), 1);
	EXPECT_EQ(r.err, "rod: ошибка чтения: "
	    + reason(EISDIR, "ru_RU.UTF-8", nullptr) + "\n");
}

} // namespace
