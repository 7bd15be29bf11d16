// SPDX-License-Identifier: MIT
// The character set a POSIX terminal shows, and the prompts converted to
// it.
#include "terminal.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

namespace {

// The name in capitals, without the dashes and underscores that spellings
// of one character set differ by ("utf-8", "UTF8", "ucs_4").
std::string plain_name(const std::string &codeset)
{
	std::string name;
	for (char c : codeset)
		if (c >= 'a' && c <= 'z')
			name += static_cast<char>(c - 'a' + 'A');
		else if (c != '-' && c != '_')
			name += c;
	return name;
}

bool iconv_knows(const std::string &codeset)
{
	iconv_t cd = iconv_open(codeset.c_str(), "CP1251");
	if (cd == reinterpret_cast<iconv_t>(-1))
		return false;
	iconv_close(cd);
	return true;
}

// Wide character sets: every ASCII letter of them carries NUL bytes, which
// no terminal shows as text.
bool is_wide(const std::string &codeset)
{
	const std::string name = plain_name(codeset);
	for (const char *wide : { "UTF16", "UTF32", "UCS2", "UCS4", "UNICODE", "WCHART" })
		if (name.compare(0, std::char_traits<char>::length(wide), wide) == 0)
			return true;
	return false;
}

// Today's terminals are UTF-8: the guess that language runtimes make when
// they coerce the C locale, and where the environment says nothing usable.
const std::string guess = "UTF-8";

} // namespace

bool is_cp1251(const std::string &codeset)
{
	const std::string name = plain_name(codeset);
	return name == "CP1251" || name == "WINDOWS1251";
}

std::string terminal_codeset(const char *lc_all, const char *lc_ctype,
    const char *lang)
{
	// The variable that decides LC_CTYPE, as the C library picks it.
	std::string name;
	for (const char *value : { lc_all, lc_ctype, lang })
		if (value != nullptr && *value != '\0') {
			name = value;
			break;
		}
	if (name.empty() || name == "C" || name == "POSIX")
		return guess;

	std::string codeset;
	if (locale_t user = newlocale(LC_CTYPE_MASK, name.c_str(), nullptr)) {
		codeset = nl_langinfo_l(CODESET, user);
		freelocale(user);
	} else {
		// A locale that is not installed here (a remote login carries
		// the client's) still names the terminal's character set:
		// language_TERRITORY.CODESET@modifier, or a bare "UTF-8".  A
		// name without one ("en_US", "ru_RU") says nothing of it.
		name = name.substr(0, name.find('@'));
		const auto dot = name.find('.');
		if (dot != std::string::npos)
			codeset = name.substr(dot + 1);
		else if (iconv_knows(name))
			codeset = name;
	}
	// A misspelt name ("ru_RU.bogus") would leave the prompts in
	// Windows-1251, and a wide one would fill the screen with NULs.
	if (codeset.empty() || is_wide(codeset) || !iconv_knows(codeset))
		return guess;
	return codeset;
}

std::string from_cp1251(std::string_view cp1251, const std::string &codeset)
{
	std::string unchanged(cp1251);
	if (codeset.empty())
		return unchanged;
	iconv_t cd = iconv_open(codeset.c_str(), "CP1251");
	if (cd == reinterpret_cast<iconv_t>(-1))
		return unchanged;

	std::string out(cp1251.size() * 4 + 16, '\0');
	char *in = unchanged.data();
	std::size_t in_left = unchanged.size();
	char *to = out.data();
	std::size_t to_left = out.size();
	const auto failed = static_cast<std::size_t>(-1);
	bool ok = iconv(cd, &in, &in_left, &to, &to_left) != failed
	    && iconv(cd, nullptr, nullptr, &to, &to_left) != failed;
	iconv_close(cd);
	if (!ok)
		return unchanged;
	out.resize(out.size() - to_left);
	return out;
}
