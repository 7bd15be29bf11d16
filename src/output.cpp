// SPDX-License-Identifier: MIT
#include "output.h"

#include <cerrno>

void Output::write(std::string_view text)
{
	// Cleared so that check() cannot take an errno left by earlier calls for this write's.
	errno = 0;
	if (console_ != nullptr)
		check(console_(text));
	else
		check(std::fwrite(text.data(), 1, text.size(), out_) == text.size());
}

void Output::flush()
{
	errno = 0;
	check(std::fflush(out_) == 0);
}

void Output::check(bool ok)
{
	// A first ENOSPC outlasts a later EPIPE; a failure that leaves errno at 0 is kept as EIO.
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
	return error_;
}
