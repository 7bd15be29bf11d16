// SPDX-License-Identifier: MIT
#include "output.h"

#include <cerrno>
#include <cstring>
#include <string>

#ifndef _WIN32
#include <locale.h>
#endif

namespace {

// In the language of the user's environment, not in that of the locale
// the program selected for itself.
std::string reason(int error)
{
#ifndef _WIN32
	locale_t user = newlocale(LC_ALL_MASK, "", nullptr);
	if (user == nullptr)
		user = newlocale(LC_ALL_MASK, "C", nullptr);
	if (user != nullptr) {
		std::string text = strerror_l(error, user);
		freelocale(user);
		return text;
	}
#endif
	return std::strerror(error);
}

} // namespace

void Output::write(std::string_view text)
{
	errno = 0;
	check(std::fwrite(text.data(), 1, text.size(), out_) == text.size());
}

void Output::flush()
{
	errno = 0;
	check(std::fflush(out_) == 0);
}

void Output::check(bool ok)
{
	if (!ok && error_ == 0)
		error_ = errno != 0 ? errno : EIO;
}

int Output::close()
{
	flush();
	if (std::ferror(out_))
		check(false);
	errno = 0;
	check(std::fclose(out_) == 0);
	if (error_ == 0)
		return 0;
	std::fprintf(stderr, "rod: write error: %s\n", reason(error_).c_str());
	return 1;
}
