#ifndef ROD_CONSOLE_H
#define ROD_CONSOLE_H

#include <iosfwd>
#include <streambuf>
#include <string>
#include <string_view>

namespace console {

// Standard output, through std::cout, keeping the first write error so
// that it is reported once, after the dialogue has run to its end.
class Stdout : private std::streambuf {
public:
	Stdout();
	~Stdout() override;
	Stdout(const Stdout &) = delete;
	Stdout &operator=(const Stdout &) = delete;

	// Flushes; on an earlier or a final write error tells stderr why and
	// gives 1, the exit status, else 0.
	int close();

private:
	std::streamsize xsputn(const char *s, std::streamsize n) override;
	int_type overflow(int_type c) override;
	int sync() override;
	void check(bool ok);

	std::streambuf *saved_;
	int error_ = 0;
};

// The terminal, if any, that standard input and output belong to.
class Terminal {
public:
	Terminal();

	// A Windows-1251 text as standard output should get it: converted
	// to the user's character set on a terminal that uses another one,
	// byte for byte the same for files, pipes and Windows consoles.
	std::string text(std::string_view cp1251) const;

	// Holds the program until a key is pressed, as Windows' "pause"
	// does, so that a console window opened for the program stays
	// readable.  Off a terminal nothing waits on POSIX.
	void wait_for_key(std::ostream &out) const;

private:
	std::string codeset_;	// empty: Windows-1251 goes out unchanged
};

#ifndef _WIN32
// cp1251 in codeset by iconv; unchanged where iconv cannot convert it.
std::string from_cp1251(std::string_view cp1251, const std::string &codeset);
#endif

} // namespace console

#endif
