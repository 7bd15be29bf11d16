// SPDX-License-Identifier: MIT
// The character set a POSIX terminal shows, and the prompts converted to
// it.
#include "posix/charset.h"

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

// codeset's bytes for text, by iconv; false where it cannot write them.
bool convert(const std::string &text, const char *from, const std::string &codeset,
    std::string &out)
{
	iconv_t cd = iconv_open(codeset.c_str(), from);
	if (cd == reinterpret_cast<iconv_t>(-1))
		return false;
	std::string in(text);
	char *p = in.data();
	std::size_t in_left = in.size();
	out.assign(text.size() * 8 + 16, '\0');
	char *to = out.data();
	std::size_t to_left = out.size();
	const auto failed = static_cast<std::size_t>(-1);
	const bool ok = iconv(cd, &p, &in_left, &to, &to_left) != failed
	    && iconv(cd, nullptr, nullptr, &to, &to_left) != failed;
	iconv_close(cd);
	out.resize(out.size() - to_left);
	return ok;
}

// Where the environment names nothing a terminal shows text in: today's
// terminals are UTF-8, and language runtimes that coerce the C locale
// take it too.
const std::string fallback_codeset = "UTF-8";

} // namespace

bool shows_text(const std::string &codeset)
{
	std::string ascii;
	for (char c = ' '; c <= '~'; c++)
		ascii += c;
	ascii += '\n';
	std::string out;
	if (!convert(ascii, "ASCII", codeset, out) || out != ascii)
		return false;

	// А to я, Ё and ё.  A set without them (Latin-1) still shows text;
	// the prompts then go out as stored.
	std::string cyrillic = "\xA8\xB8";
	for (int c = 0xC0; c <= 0xFF; c++)
		cyrillic += static_cast<char>(c);
	if (convert(cyrillic, "CP1251", codeset, out))
		for (unsigned char b : out)
			if (b < 0x80)
				return false;
	return true;
}

bool is_utf8(const std::string &codeset)
{
	return plain_name(codeset) == "UTF8";
}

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
		return fallback_codeset;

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
		else
			codeset = name;
	}
	// A misspelt name ("ru_RU.bogus") would leave the prompts in
	// Windows-1251, and UCS-4 would fill the screen with NULs.
	if (codeset.empty() || !shows_text(codeset))
		return fallback_codeset;
	return codeset;
}

std::string from_cp1251(std::string_view cp1251, const std::string &codeset)
{
	std::string converted;
	if (codeset.empty() || !convert(std::string(cp1251), "CP1251", codeset, converted))
		return std::string(cp1251);
	return converted;
}
